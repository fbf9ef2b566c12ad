// The map view over a real connection: the picture and its title, the marker's walk and the
// scrolling that keeps it in the middle, the exits and what they send, and the places it ignores.
#include "app/scenes/layer/fight/mapViewLayer.h"

#include <gtest/gtest.h>

#include <cmath>

#include "../../../ScreenFixture.h"
#include "app/common/ParseScriptData.h"
#include "app/common/cmd.h"
#include "app/data/playerData.h"
#include "engine/res/SpriteFrameCache.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/ScrollView.h"

namespace {

using screentest::Msg;

// The town's picture is 1400 by 1000, the view 420 by 250: the content may stand from (-980, -750)
// to (0, 0), and the middle of the view is (210, 125).
constexpr float VIEW_W = 420, VIEW_H = 250, PIC_W = 1400, PIC_H = 1000;

class MapViewTest : public screentest::ScreenFixture {
 protected:
  void SetUp() override {
    ScreenFixture::SetUp();
    // The title frames are in the sheet the main scene loads.
    ASSERT_TRUE(engine::SpriteFrameCache::shared().addSpriteFramesWithFile("png_resource/cityPlist.plist"));
    enterStage();
    connect();
  }
  // The place as the fight view stores it, then the panel's redraw.
  void place(const std::string& body) {
    playerData::getInstance().setSceneList(*ParseScriptData(body));
    if (map) map->onUpdateMap();
  }
  mapViewLayer* openAt(const std::string& body) {
    place(body);
    map = open<mapViewLayer>();
    return map;
  }
  engine::Vec2 content() const { return map->getScroll()->getInnerContainerPosition(); }
  engine::Vec2 marker() const { return map->getMarker()->getPosition(); }
  // Where a point of the picture is shown in the view.
  engine::Vec2 shown(engine::Vec2 p) const { return content() + p; }
  static std::string town(int x, int y, const std::string& more = "") {
    return "{short='扬州',minimap='yangzhou',x=" + std::to_string(x) + ",y=" + std::to_string(y) + more + "}";
  }

  void TearDown() override {
    engine::SpriteFrameCache::shared().removeSpriteFrames();
    ScreenFixture::TearDown();
  }

  mapViewLayer* map = nullptr;
};

void expectNear(engine::Vec2 a, engine::Vec2 b) {
  EXPECT_NEAR(a.x, b.x, 0.01) << "x";
  EXPECT_NEAR(a.y, b.y, 0.01) << "y";
}

TEST_F(MapViewTest, TheFirstPlaceShowsItsPictureTitleMarkerAndExits) {
  openAt(town(700, 500,
              ",Button3={caption='三',cmd=108,value=3},Button1={caption='一',cmd=108,value='east_gate'},"
              "Button2={caption='二',cmd=108,value=2},Button4={caption='四',cmd='108',value=4}"));
  EXPECT_EQ(guideLog.back(), "layer mapViewLayer");
  EXPECT_EQ(map->getPictureName(), "city/yangzhou.png");
  EXPECT_EQ(map->getPicture()->getContentSize(), engine::Size(PIC_W, PIC_H));
  EXPECT_EQ(map->getScroll()->getInnerContainerSize(), engine::Size(PIC_W, PIC_H));
  EXPECT_EQ(map->getTitle()->getImageName(), "city/name_yangzhou.png");
  // The marker stands at the position at once, in the middle of the view, and pulses.
  expectNear(marker(), {700, 500});
  expectNear(shown(marker()), {VIEW_W / 2, VIEW_H / 2});
  EXPECT_EQ(map->getMarker()->getNumberOfRunningActions(), 1u);  // its timeline, no walk
  // Four exits in the order of their numbers, 140 apart, on the layout and not on the scroll view.
  ASSERT_EQ(map->getExits().size(), 4u);
  const char* captions[] = {"一", "二", "三", "四"};
  for (std::size_t i = 0; i < 4; ++i) {
    engine::Button* b = map->getExits()[i].get();
    EXPECT_EQ(b->getTitleText(), captions[i]);
    EXPECT_EQ(b->getPosition(), engine::Vec2(140.0f * static_cast<float>(i), 0));
    EXPECT_EQ(b->getContentSize(), engine::Size(130, 58));
    EXPECT_EQ(b->getParent(), map->getLayout());
  }
  // An exit sends its command with the value as received, and nothing after it.
  app().tapNode(map->getExits()[0].get());
  step(0);
  app().tapNode(map->getExits()[3].get());
  step(0);
  EXPECT_EQ(sent(), (std::vector<Msg>{{108, "{value=east_gate}"}, {108, "{value=4}"}}));
}

TEST_F(MapViewTest, TheMarkerWalksAndTheMapScrollsAtTwoHundredPixelsASecond) {
  openAt(town(700, 500));
  // 100 pixels: half a second for both.
  place(town(800, 500));
  step(0.25);
  EXPECT_NEAR(marker().x, 750, 1);
  step(0.25);
  expectNear(marker(), {800, 500});
  expectNear(shown(marker()), {VIEW_W / 2, VIEW_H / 2});
  EXPECT_EQ(map->getMarker()->getNumberOfRunningActions(), 1u);

  // The same position moves nothing and only makes the exits anew.
  place(town(800, 500, ",Button1={caption='出城',cmd=108,value=6}"));
  const engine::Ref<engine::Button> exit = map->getExits().at(0);
  place(town(800, 500, ",Button1={caption='出城',cmd=108,value=6}"));
  EXPECT_EQ(map->getMarker()->getNumberOfRunningActions(), 1u);
  EXPECT_EQ(map->getScroll()->getInnerContainer()->getNumberOfRunningActions(), 0u);
  ASSERT_EQ(map->getExits().size(), 1u);
  EXPECT_NE(map->getExits()[0], exit);
  EXPECT_EQ(exit->getParent(), nullptr);

  // A place without exits has none; a position the place leaves out stays where it was.
  playerData::getInstance().setSceneList(*ParseScriptData("{minimap='yangzhou'}"));
  map->onUpdateMap();
  EXPECT_TRUE(map->getExits().empty());
  expectNear(marker(), {800, 500});
  EXPECT_EQ(map->getMarker()->getNumberOfRunningActions(), 1u);
}

TEST_F(MapViewTest, AnUpdateMidWalkStartsTheNewWalkFromTheEndOfTheOldOne) {
  openAt(town(700, 500));
  place(town(900, 500));  // 1 s
  step(0.25);
  EXPECT_NEAR(marker().x, 750, 1);
  place(town(900, 700));  // from (900, 500): 200 pixels, 1 s
  expectNear(marker(), {900, 500});
  step(0.5);
  expectNear(marker(), {900, 600});
  step(0.5);
  expectNear(marker(), {900, 700});
  expectNear(shown(marker()), {VIEW_W / 2, VIEW_H / 2});
}

TEST_F(MapViewTest, ANewPictureStartsAtItsTopLeftWithTheMarkerAtOnce) {
  openAt(town(700, 500));
  place("{short='瘦西湖',minimap='shouxihu',x=450,y=400}");
  EXPECT_EQ(map->getPictureName(), "city/shouxihu.png");
  EXPECT_EQ(map->getScroll()->getInnerContainerSize(), engine::Size(900, 700));
  EXPECT_EQ(map->getTitle()->getImageName(), "city/name_shouxihu.png");
  expectNear(marker(), {450, 400});
  EXPECT_EQ(map->getMarker()->getNumberOfRunningActions(), 1u);  // no walk
  expectNear(shown(marker()), {VIEW_W / 2, VIEW_H / 2});
  // A picture without a title frame keeps the title; an unknown picture is still shown.
  place("{minimap='1',x=10,y=10}");
  EXPECT_EQ(map->getPictureName(), "city/1.png");
  EXPECT_EQ(map->getTitle()->getImageName(), "city/name_1.png");
  place("{minimap='nowhere',x=10,y=10}");
  EXPECT_EQ(map->getPictureName(), "city/nowhere.png");
  EXPECT_EQ(map->getTitle()->getImageName(), "city/name_1.png");
}

// Near an edge the map cannot put the marker in the middle; the next step away from the edge must
// still end with the marker there (the map is placed from the position, not moved by the difference
// from where it was meant to be).
TEST_F(MapViewTest, AfterAnEdgeTheMarkerIsInTheMiddleAgain) {
  openAt(town(700, 500));
  place(town(60, 40));
  step(5);
  expectNear(content(), {0, 0});  // held at the bottom-left corner
  expectNear(shown(marker()), {60, 40});
  place(town(700, 500));
  step(5);
  expectNear(shown(marker()), {VIEW_W / 2, VIEW_H / 2});
  place(town(1390, 990));
  step(5);
  expectNear(content(), {VIEW_W - PIC_W, VIEW_H - PIC_H});
  place(town(1000, 600));
  step(5);
  expectNear(shown(marker()), {VIEW_W / 2, VIEW_H / 2});
}

TEST_F(MapViewTest, PlacesWithoutAPlainMapChangeNothing) {
  openAt(town(700, 500, ",Button1={caption='出城',cmd=108,value=6}"));
  // Without a map: the fight view closes the panel; the panel itself does nothing.
  playerData::getInstance().setSceneList(*ParseScriptData("{short='扬州郊外'}"));
  deliver(CMD_MAP_INFO, "{short='扬州郊外'}");
  // A map name that is not a plain file name is not looked for.
  for (const char* bad : {"{minimap='../../etc/x',x=1,y=1}", "{minimap='a/b',x=1,y=1}",
                          "{minimap='',x=1,y=1}", "{minimap={},x=1,y=1}"}) {
    place(bad);
  }
  EXPECT_EQ(map->getPictureName(), "city/yangzhou.png");
  expectNear(marker(), {700, 500});
  EXPECT_EQ(map->getExits().size(), 1u);
  // With a map the panel redraws from the stored place when the message comes.
  playerData::getInstance().setSceneList(*ParseScriptData(town(720, 500)));
  deliver(CMD_MAP_INFO, town(720, 500));
  EXPECT_EQ(map->getExits().size(), 0u);
  EXPECT_EQ(map->getMarker()->getNumberOfRunningActions(), 2u);  // walking
}

TEST_F(MapViewTest, AnExitWithoutACommandOrAValueToSendIsGreyed) {
  openAt(town(700, 500,
              ",Button1={caption='甲',cmd='go',value=1},Button2={caption='乙',cmd=108,value='a b'},"
              "Button3={caption='丙',cmd=108,value=3}"));
  ASSERT_EQ(map->getExits().size(), 3u);
  EXPECT_FALSE(map->getExits()[0]->isEnabled());
  EXPECT_FALSE(map->getExits()[1]->isEnabled());
  EXPECT_TRUE(map->getExits()[2]->isEnabled());
  for (const auto& b : map->getExits()) {
    app().tapNode(b.get());
    step(0);
  }
  EXPECT_EQ(sent(), (std::vector<Msg>{{108, "{value=3}"}}));
}

}  // namespace
