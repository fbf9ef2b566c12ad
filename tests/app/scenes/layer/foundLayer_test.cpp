// The world map on a live main scene over the scripted area server, with stand-in pages: the cities
// of the reply and their looks, the press and the slide-off, and where a choice leaves the player,
// opened from the hall (the fight view becomes the page) or from the fight view (the map only closes).
#include "app/scenes/layer/foundLayer.h"

#include <string>
#include <vector>

#include "../MainFixture.h"
#include "app/common/cmd.h"
#include "app/common/constants.h"
#include "app/common/screenFactory.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace {

using maintest::MainFixture;
using maintest::Msg;
using maintest::standInPage;

class FoundTest : public MainFixture {
 protected:
  void SetUp() override {
    MainFixture::SetUp();
    standInPages();
    ASSERT_NE(enterMain(), nullptr);
    for (int i = 0; i < 12; ++i) step(0.1);  // the scene's fade, so that touches reach it
  }
  // The map opened on the current page with `flag`, its request read off.
  foundLayer* open(const Value& flag) {
    auto* map = dynamic_cast<foundLayer*>(openScreen("foundLayer", main->prelayer.get(), flag));
    EXPECT_NE(map, nullptr);
    step(0);
    EXPECT_EQ(sent(), (std::vector<Msg>{{CMD_WORLD_MAP, "{}"}}));
    return map;
  }
  static engine::Text* label(engine::Button* city) {
    return city ? dynamic_cast<engine::Text*>(city->getChildren().at(0).get()) : nullptr;
  }
  void release(engine::Button* city) {
    app().tapNode(city);
    step(0);
  }

  static constexpr const char* CITIES =
      "{{long='扬州',short='yangzhou',x=200,y=300,enable=1},{long='洛阳',short='luoyang',x=500,y=300,enable=0},"
      "far={long='塞外大漠边陲极远之地无名荒城',short='far',x=600,y=120,enable=1},"
      "{long='无处',short='nowhere',enable=1},{long='无名',x=700,y=400,enable=1}}";
};

TEST_F(FoundTest, TheCitiesOfTheReplyStandWhereTheServerPutsThemOpenWhiteAndClosedGrey) {
  foundLayer* map = open(Value(true));
  EXPECT_EQ(map->getParent(), main->prelayer.get());
  EXPECT_FALSE(map->isModal());
  EXPECT_EQ(map->getMask(), nullptr);
  EXPECT_NE(std::find(guideLog.begin(), guideLog.end(), "layer foundLayer"), guideLog.end());
  const std::size_t before = map->getMap()->getChildren().size();
  deliver(CMD_WORLD_MAP, CITIES);
  // The city without a place is left off; the one without an identifier is drawn but takes no touch.
  ASSERT_EQ(map->getMap()->getChildren().size(), before + 4);
  EXPECT_EQ(map->cityButton("nowhere"), nullptr);

  engine::Button* open = map->cityButton("yangzhou");
  ASSERT_NE(open, nullptr);
  EXPECT_EQ(open->getPosition(), engine::Vec2(200, 300));
  EXPECT_TRUE(open->isEnabled());
  EXPECT_EQ(label(open)->getString(), "扬州");
  EXPECT_EQ(label(open)->getTextColor(), COLOR_WHITE_4B);
  EXPECT_EQ(open->getContentSize(), label(open)->getContentSize());

  engine::Button* closed = map->cityButton("luoyang");
  ASSERT_NE(closed, nullptr);
  EXPECT_FALSE(closed->isEnabled());
  EXPECT_EQ(label(closed)->getTextColor(), COLOR_GRAY_4B);
  release(closed);
  EXPECT_EQ(sent(), std::vector<Msg>{});

  // A long name wraps at 300 and its button grows with it.
  engine::Button* far = map->cityButton("far");
  ASSERT_NE(far, nullptr);
  EXPECT_GT(label(far)->getLineCount(), 1u);
  EXPECT_LE(far->getContentSize().width, foundLayer::CITY_WRAP);
  EXPECT_GT(far->getContentSize().height, open->getContentSize().height);

  // A later reply adds its cities; one already on the map takes the old one's place.
  deliver(CMD_WORLD_MAP, "{{long='扬州城',short='yangzhou',x=250,y=310,enable=0},{long='苏州',short='suzhou',"
                         "x=300,y=200,enable=1}}");
  EXPECT_EQ(map->getMap()->getChildren().size(), before + 5);
  EXPECT_EQ(map->cityButton("yangzhou")->getPosition(), engine::Vec2(250, 310));
  EXPECT_EQ(label(map->cityButton("yangzhou"))->getString(), "扬州城");
  EXPECT_FALSE(map->cityButton("yangzhou")->isEnabled());
  // A reply without cities or one that is no record leaves the map as it is.
  deliver(CMD_WORLD_MAP, "{}");
  deliver(CMD_WORLD_MAP, "{{");
  EXPECT_EQ(map->getMap()->getChildren().size(), before + 5);
}

TEST_F(FoundTest, APressTurnsTheNameRedAndSlidingOffSendsNothing) {
  foundLayer* map = open(Value(true));
  deliver(CMD_WORLD_MAP, CITIES);
  engine::Button* city = map->cityButton("yangzhou");
  const engine::Vec2 centre = city->convertToWorldSpace(engine::Vec2(city->getContentSize().width / 2,
                                                                      city->getContentSize().height / 2));
  app().touchDown(centre);
  step(0);
  EXPECT_EQ(label(city)->getTextColor(), COLOR_RED_4B);
  app().touchMove(centre + engine::Vec2(0, 200));
  app().touchUp(centre + engine::Vec2(0, 200));
  step(0);
  EXPECT_EQ(label(city)->getTextColor(), COLOR_WHITE_4B);
  EXPECT_EQ(sent(), std::vector<Msg>{});
  EXPECT_NE(map->getParent(), nullptr);
}

TEST_F(FoundTest, ACityChosenFromTheHallLeavesThePlayerOnTheFightView) {
  ASSERT_EQ(page()->module, "hallLayer");
  engine::WeakRef<foundLayer> map(open(Value(true)));
  deliver(CMD_WORLD_MAP, "{{long='扬州',short='yang\"zhou',x=200,y=300,enable=1}}");
  engine::Button* city = map.get()->cityButton("yang\"zhou");
  release(city);
  EXPECT_EQ(sent(), (std::vector<Msg>{{CMD_ENTER_CITY, "{city=\"yang\\\"zhou\"}"}}));
  ASSERT_NE(page(), nullptr);
  EXPECT_EQ(page()->module, "fightLayer");
  EXPECT_EQ(main->pretag, TAG_FIGHT);
  EXPECT_EQ(map.get(), nullptr);
}

TEST_F(FoundTest, ACityChosenFromTheFightViewOnlyClosesTheMap) {
  main->openTab(TAG_FIGHT);
  step(0);
  standInPage* fight = page();
  ASSERT_NE(fight, nullptr);
  ASSERT_EQ(fight->module, "fightLayer");
  engine::WeakRef<foundLayer> map(open(Value()));
  deliver(CMD_WORLD_MAP, CITIES);
  release(map.get()->cityButton("yangzhou"));
  EXPECT_EQ(sent(), (std::vector<Msg>{{CMD_ENTER_CITY, "{city=\"yangzhou\"}"}}));
  EXPECT_EQ(map.get(), nullptr);
  EXPECT_EQ(page(), fight);
}

TEST_F(FoundTest, TheCloseButtonClosesTheMapAndAnOutsideTouchDoesNot) {
  engine::WeakRef<foundLayer> map(open(Value(true)));
  app().touchAt(engine::Vec2(5, 5));
  step(0);
  ASSERT_NE(map.get(), nullptr);
  tap(map.get(), foundLayer::TAG_CLOSE);
  EXPECT_EQ(map.get(), nullptr);
  EXPECT_EQ(page()->module, "hallLayer");
}

}  // namespace
