// The hall on a live main scene over the scripted area server: its construction, the covers and the
// tips of the locked buildings, the lantern columns, the replies of its lantern requests and the
// screens it opens by module name (stand-ins that write down their record).
#include "app/scenes/layer/hallLayer.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "../MainFixture.h"
#include "app/common/cmd.h"
#include "app/common/constants.h"
#include "app/common/myLayer.h"
#include "app/common/screenFactory.h"
#include "app/ui/netTipLayer.h"
#include "app/ui/uiHooks.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"

namespace {

using maintest::MainFixture;
using maintest::Msg;

// A screen the hall opens, standing in for one not built here: a registered layer (so it hears the
// walk like the real one) that keeps the record it was made with and counts the replies it heard.
class standInScreen : public myLayer {
 public:
  standInScreen(std::string module, Value record)
      : myLayer(module), module(std::move(module)), record(std::move(record)) {
    onReply(CMD_WORLD_BOSS_JOIN, &standInScreen::onHeard);
  }
  void onHeard(const Value&) { ++heard; }
  const std::string module;
  const Value record;
  int heard = 0;
};

class HallTest : public MainFixture {
 protected:
  static constexpr const char* SCREENS[] = {"pkLayer",     "familyLayer",   "marketLayer",   "factoryLayer",
                                            "foundLayer",  "climbLayer",    "rechargeLayer", "registLayer",
                                            "socialLayer", "activityLayer", "firstLayer",    "vipLayer",
                                            "worldLayer",  "sevendayLayer", "limitLayer"};

  void SetUp() override {
    MainFixture::SetUp();
    // The real overlays, as the running shell has them.
    net::getInstance().setUiHooks(std::make_shared<uiHooks>());
    standInPopups();
    for (const char* module : SCREENS) {
      replaceModule(module, screenFactory([this, module](const Value& record) {
                      auto screen = engine::make<standInScreen>(module, record);
                      opened.push_back(screen.get());
                      return engine::Ref<engine::Node>(screen);
                    }));
    }
  }

  // The main scene on its hall, its fade over, so that touches reach it.
  hallScene* enterHall() {
    if (!enterMain()) return nullptr;
    for (int i = 0; i < 12; ++i) step(0.1);
    return hall();
  }
  // A character record; the touch-taking layer laid over the scene until the tutorial starts (a second
  // after the first record) is let go.
  void record(const std::string& body) {
    deliver(CMD_CHAR_ATTRIB, body);
    for (int i = 0; i < 12; ++i) step(0.1);
  }
  hallScene* hall() const { return main ? dynamic_cast<hallScene*>(main->prelayer.get()) : nullptr; }

  // The modules opened since the last call, in order.
  std::vector<std::string> openedModules() {
    std::vector<std::string> names;
    for (standInScreen* s : opened) names.push_back(s->module);
    opened.clear();
    return names;
  }
  // The tips on the hall since the last call (they are taken off).
  std::vector<std::string> hallTips() {
    std::vector<std::string> texts = tipsOn(hall());
    for (tipLayer* t : childrenOf<tipLayer>(hall())) t->removeFromParent();
    return texts;
  }
  // Open lanterns: kind -> position.
  std::map<int, std::pair<float, float>> shownLanterns() const {
    std::map<int, std::pair<float, float>> shown;
    for (const hallScene::lanternButton& l : hall()->lanternbutton)
      if (l.button->isVisible()) shown[l.flag] = {l.button->getPosition().x, l.button->getPosition().y};
    return shown;
  }
  void tapLantern(int kind) {
    app().tapNode(hall()->lanternOf(kind));
    step(0);
  }
  std::size_t overlays() const { return netTipLayer::countFor(net::getInstance().socket.get()); }

  std::vector<standInScreen*> opened;
};

TEST_F(HallTest, ConstructionAsksForTheHomePageWithEveryLanternHiddenAndNamesTheHallAsTheReturn) {
  playerData::getInstance().prelayer = PRE_LAYER_FIGHT;
  hallScene* h = enterHall();
  ASSERT_NE(h, nullptr);
  ASSERT_EQ(sentAtEntry.size(), 2u);
  EXPECT_EQ(sentAtEntry[0].msg, static_cast<std::uint32_t>(CMD_ENTER_WORLD));
  EXPECT_EQ(sentAtEntry[1].msg, static_cast<std::uint32_t>(CMD_HOME_PAGE));
  EXPECT_EQ(sentAtEntry[1].body, "{}");
  EXPECT_TRUE(loggedLine("Enter homepage。发送进入主页包裹请求：sendPacket(CMD_HOME_PAGE)"));
  EXPECT_EQ(playerData::getInstance().prelayer, PRE_LAYER_HALL);
  EXPECT_EQ(h->getLayerName(), "hallScene");
  EXPECT_FALSE(h->isModal());
  EXPECT_EQ(h->getMask(), nullptr);
  EXPECT_NE(std::find(guideLog.begin(), guideLog.end(), "layer hallScene"), guideLog.end());
  EXPECT_EQ(h->lanternbutton.size(), 10u);
  EXPECT_TRUE(shownLanterns().empty());
  // Every tag the tutorial and the screens address is in the layout.
  for (int tag : {41,  1128, 37,  22,  1649, 45,  44,   136,  161, 163, 162, 9165, 166,
                  164, 249,  194, 201, 463,  756, 1051, 1057, 193, 899, 900, 202,  901})
    EXPECT_NE(engine::findByTag(h->getLayout(), tag), nullptr) << tag;
  EXPECT_EQ(h->redpoint.size(), 12u);
  for (const auto& [name, marker] : h->redpoint) EXPECT_NE(marker.get(), nullptr) << name;

  // The hall is not modal, yet its background takes the touches that miss its buttons: nothing under
  // the page hears them. The bottom menu stays free.
  auto below = engine::make<engine::Widget>();
  below->setContentSize(engine::Size(1280, 720));
  below->setPosition(640, 360);
  below->setTouchEnabled(true);
  int heard = 0;
  below->addTouchEventListener([&heard](engine::Widget*, engine::TouchEventType type) {
    if (type == engine::TouchEventType::ENDED) ++heard;
  });
  main->addChild(below.get(), -1);
  app().touchAt(engine::Vec2(640, 580));
  step(0);
  EXPECT_EQ(heard, 0);
  below->removeFromParent();

  // The home tab on the hall builds a fresh hall, which asks again.
  tapTab(TAG_HALL);
  ASSERT_NE(hall(), nullptr);
  EXPECT_NE(hall(), h);
  const std::vector<Msg> again = sent();
  ASSERT_EQ(again.size(), 1u);
  EXPECT_EQ(again[0].msg, static_cast<std::uint32_t>(CMD_HOME_PAGE));
}

// One row per level: the covers after the record that brings it, and what a touch on the arena, the
// trials and the exploration shows (a tip on the hall) or opens.
TEST_F(HallTest, CoversFollowTheLevelAndLockedBuildingsShowTheirTip) {
  struct row {
    int level;  // 0: no record yet
    bool pk, exercise, found;
    std::vector<std::string> tips;
    std::vector<std::string> screens;
  };
  const std::vector<row> rows = {
      {0, false, false, false, {"8级开放比武场!", "10级开放试练!", "12级开放探索!"}, {}},
      {7, true, true, true, {"8级开放比武场!", "10级开放试练!", "12级开放探索!"}, {}},
      {8, false, true, true, {"10级开放试练!", "12级开放探索!"}, {"pkLayer"}},
      {10, false, false, true, {"12级开放探索!"}, {"pkLayer", "climbLayer"}},
      {12, false, false, false, {}, {"pkLayer", "climbLayer", "foundLayer"}},
  };
  ASSERT_NE(enterHall(), nullptr);
  for (const row& r : rows) {
    if (r.level > 0) record("{level=" + std::to_string(r.level) + ",score=100}");
    hallScene* h = hall();
    EXPECT_EQ(h->pkCover->isVisible(), r.pk) << r.level;
    EXPECT_EQ(h->exerciseCover->isVisible(), r.exercise) << r.level;
    EXPECT_EQ(h->foundCover->isVisible(), r.found) << r.level;
    for (int tag : {hallScene::TAG_PK, hallScene::TAG_EXERCISE, hallScene::TAG_FOUND})
      tap(h->getLayout(), tag);
    EXPECT_EQ(hallTips(), r.tips) << r.level;
    EXPECT_EQ(openedModules(), r.screens) << r.level;
    for (standInScreen* s : childrenOf<standInScreen>(h)) s->removeFromParent();
    step(0);
  }
  // The plain buildings send no tutorial event.
  for (const char* e : {"touch 161", "touch 164", "touch 166"})
    EXPECT_EQ(std::find(guideLog.begin(), guideLog.end(), e), guideLog.end()) << e;
}

// Each step is a lantern message; afterwards the shown lanterns and where they stand.
TEST_F(HallTest, LanternsStackFromTheTopInKindOrderInTheirColumn) {
  using shown = std::map<int, std::pair<float, float>>;
  struct step_ {
    int msg;
    int kind;
    shown after;
  };
  const std::vector<step_> steps = {
      {CMD_LANTERN_OPEN, 12, {{12, {65, 430}}}},
      {CMD_LANTERN_OPEN, 1, {{12, {65, 430}}, {1, {1210, 430}}}},
      {CMD_LANTERN_OPEN, 3, {{12, {65, 430}}, {1, {1210, 430}}, {3, {1210, 344}}}},
      {CMD_LANTERN_CLOSE, 1, {{12, {65, 430}}, {3, {1210, 430}}}},
      {CMD_LANTERN_OPEN, 3, {{12, {65, 430}}, {3, {1210, 430}}}},                    // twice: one button
      {CMD_LANTERN_CLOSE, 2, {{12, {65, 430}}, {3, {1210, 430}}}},                   // not open: nothing
      {CMD_LANTERN_OPEN, 20, {{12, {65, 430}}, {3, {1210, 430}}}},                   // unknown: stored only
      {CMD_LANTERN_OPEN, 11, {{11, {65, 430}}, {12, {65, 344}}, {3, {1210, 430}}}},  // kind order
  };
  ASSERT_NE(enterHall(), nullptr);
  for (const step_& s : steps) {
    deliver(s.msg, "{kind=" + std::to_string(s.kind) + "}");
    EXPECT_EQ(shownLanterns(), s.after) << s.msg << " " << s.kind;
  }
  EXPECT_TRUE(playerData::getInstance().lanternList.contains(20));
}

TEST_F(HallTest, AClosedLanternStaysClosedWhenTheHallComesBackAfterTheFightView) {
  ASSERT_NE(enterHall(), nullptr);
  deliver(CMD_LANTERN_OPEN, "{kind=1}");
  deliver(CMD_LANTERN_OPEN, "{kind=3}");
  tapTab(TAG_FIGHT);
  ASSERT_EQ(hall(), nullptr);
  deliver(CMD_LANTERN_CLOSE, "{kind=1}");
  tapTab(TAG_HALL);
  ASSERT_NE(hall(), nullptr);
  EXPECT_EQ(shownLanterns(), (std::map<int, std::pair<float, float>>{{3, {1210, 430}}}));
}

TEST_F(HallTest, TheWorldBossLanternAsksWithTheOverlayAndTheReplyShowsTheWaitOrOpensTheScreen) {
  ASSERT_NE(enterHall(), nullptr);
  deliver(CMD_LANTERN_OPEN, "{kind=3}");
  tapLantern(3);
  const std::vector<Msg> asked = sent();
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].msg, static_cast<std::uint32_t>(CMD_WORLD_BOSS_JOIN));
  EXPECT_EQ(asked[0].body, "{}");
  EXPECT_EQ(overlays(), 1u);
  EXPECT_NE(std::find(guideLog.begin(), guideLog.end(), "touch 756"), guideLog.end());

  struct row {
    const char* body;
    std::vector<std::string> tips;
    int screens;  // world boss screens opened by this reply
  };
  for (const row& r : std::vector<row>{{"{status='stop',delay=3725}", {"距离下一次挑战时间 01:02:05"}, 0},
                                       {"{status='stop'}", {"距离下一次挑战时间 00:00:00"}, 0},
                                       {"{status='stop',delay=-40}", {"距离下一次挑战时间 00:00:00"}, 0},
                                       {"{status='over'}", {}, 0},
                                       {"{status='standby',delay=30}", {}, 1},
                                       {"{status='start'}", {}, 1}}) {
    deliver(CMD_WORLD_BOSS_JOIN, r.body);
    EXPECT_EQ(hallTips(), r.tips) << r.body;
    const std::vector<standInScreen*> made = opened;
    EXPECT_EQ(openedModules().size(), static_cast<std::size_t>(r.screens)) << r.body;
    if (r.screens) {
      // Registered during the walk, the new screen heard the same reply after the hall.
      EXPECT_EQ(made.back()->heard, 1) << r.body;
      EXPECT_EQ(hall()->worldLayer.get(), made.back());
    }
  }
  EXPECT_EQ(overlays(), 0u);
  // Every such reply adds a screen, also while an earlier one is open.
  EXPECT_EQ(childrenOf<standInScreen>(hall()).size(), 2u);
}

// The seven-day lanterns: a reply of one field opens nothing; a full one opens the screen with it.
TEST_F(HallTest, SevenDayRepliesOpenTheirScreenOnlyWithMoreThanOneField) {
  struct row {
    int kind;
    int request;
    const char* reply;
    std::vector<std::string> screens;
  };
  ASSERT_NE(enterHall(), nullptr);
  deliver(CMD_LANTERN_OPEN, "{kind=13}");
  deliver(CMD_LANTERN_OPEN, "{kind=15}");
  for (const row& r :
       std::vector<row>{{13, CMD_SEVENDAY_GIFT, "{result=0}", {}},
                        {13, CMD_SEVENDAY_GIFT, "{day=2,item1={id=5}}", {"sevendayLayer"}},
                        {15, CMD_SEVENDAY_LIMIT_BUY, "{result=0}", {}},
                        {15, CMD_SEVENDAY_LIMIT_BUY, "{kind=1,item1={id=5}}", {"limitLayer"}}}) {
    tapLantern(r.kind);
    const std::vector<Msg> asked = sent();
    ASSERT_EQ(asked.size(), 1u) << r.reply;
    EXPECT_EQ(asked[0].msg, static_cast<std::uint32_t>(r.request));
    EXPECT_EQ(asked[0].body, "{}");
    EXPECT_EQ(overlays(), 1u) << r.reply;
    deliver(r.request, r.reply);
    EXPECT_EQ(overlays(), 0u) << r.reply;
    const std::vector<standInScreen*> made = opened;
    EXPECT_EQ(openedModules(), r.screens) << r.reply;
    if (!made.empty()) {
      EXPECT_EQ(made.back()->record, *parsePayloadRecord(r.reply));
    }
  }
}

// One seven-day screen of each kind: a second full reply (the lantern tapped twice) finds it open; once
// it is gone, the next reply opens a new one.
TEST_F(HallTest, ASecondFullReplyOpensNoSecondScreenOfItsKind) {
  ASSERT_NE(enterHall(), nullptr);
  deliver(CMD_SEVENDAY_LIMIT_BUY, "{FreeRemain=1,line1={enable=1}}");
  deliver(CMD_SEVENDAY_LIMIT_BUY, "{FreeRemain=1,line1={enable=1}}");
  deliver(CMD_SEVENDAY_GIFT, "{FreeRemain=1,line1={enable=1}}");
  EXPECT_EQ(openedModules(), (std::vector<std::string>{"limitLayer", "sevendayLayer"}));
  for (standInScreen* s : childrenOf<standInScreen>(hall()))
    if (s->module == "limitLayer") s->removeFromParent();
  deliver(CMD_SEVENDAY_LIMIT_BUY, "{FreeRemain=1,line1={enable=1}}");
  deliver(CMD_SEVENDAY_GIFT, "{FreeRemain=1,line1={enable=1}}");
  EXPECT_EQ(openedModules(), std::vector<std::string>{"limitLayer"});
}

// What each building and lantern opens, with which record, and whether it has the button behaviour.
TEST_F(HallTest, BuildingsAndLanternsOpenTheirScreensOnTheHall) {
  ASSERT_NE(enterHall(), nullptr);
  record("{level=30}");
  for (int kind : {1, 2, 4, 5, 11, 12, 14}) deliver(CMD_LANTERN_OPEN, "{kind=" + std::to_string(kind) + "}");
  guideLog.clear();
  struct row {
    int tag;
    std::optional<std::string> module;  // nothing: opens nothing
    Value record;
    bool touchEvent;
  };
  const std::vector<row> rows = {
      {hallScene::TAG_PK, "pkLayer", Value::table(), false},
      {hallScene::TAG_FAMILY, "familyLayer", Value::table(), false},
      {hallScene::TAG_SHOP, "marketLayer", Value::table(), true},
      {hallScene::TAG_FACTORY, "factoryLayer", Value::table(), true},
      {hallScene::TAG_FOUND, "foundLayer", Value(true), false},
      {hallScene::TAG_EXERCISE, "climbLayer", Value::table(), false},
      {hallScene::TAG_RECHARGE, "rechargeLayer", Value::table(), true},
      {201, "registLayer", Value::table(), true},
      {463, "socialLayer", Value::table(), true},
      {899, "activityLayer", Value(TAG_EVERYDAY), true},
      {202, "firstLayer", Value::table(), true},
      {1051, std::nullopt, Value(), false},
      {1057, std::nullopt, Value(), false},
  };
  for (const row& r : rows) {
    tap(hall()->getLayout(), r.tag);
    const std::vector<standInScreen*> made = opened;
    const std::vector<std::string> names = openedModules();
    if (r.module) {
      ASSERT_EQ(names, std::vector<std::string>{*r.module}) << r.tag;
      EXPECT_EQ(made[0]->record, r.record) << r.tag;
      EXPECT_EQ(made[0]->getParent(), hall()) << r.tag;
    } else {
      EXPECT_TRUE(names.empty()) << r.tag;
    }
    const bool event =
        std::find(guideLog.begin(), guideLog.end(), "touch " + std::to_string(r.tag)) != guideLog.end();
    EXPECT_EQ(event, r.touchEvent) << r.tag;
  }
  EXPECT_TRUE(sent().empty());

  // The VIP lantern asks; its reply opens the VIP screen with the reply.
  tapLantern(11);
  const std::vector<Msg> asked = sent();
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].msg, static_cast<std::uint32_t>(CMD_VIP_QUERY));
  EXPECT_EQ(overlays(), 1u);
  deliver(CMD_VIP_QUERY, "{viplevel=2,next=300}");
  const std::vector<standInScreen*> made = opened;
  EXPECT_EQ(openedModules(), std::vector<std::string>{"vipLayer"});
  EXPECT_EQ(made[0]->record, *parsePayloadRecord("{viplevel=2,next=300}"));
}

TEST_F(HallTest, AScreenNotInTheBuildCostsOneLineAndOpensNothing) {
  withoutModule("marketLayer");
  ASSERT_NE(enterHall(), nullptr);
  logged.clear();
  tap(hall()->getLayout(), hallScene::TAG_SHOP);
  EXPECT_TRUE(openedModules().empty());
  EXPECT_TRUE(loggedLine("marketLayer"));
  EXPECT_NE(hall(), nullptr);
}

TEST_F(HallTest, TheHeaderFollowsTheRecordAndOnlyWholeNumbersNameItsPictures) {
  ASSERT_NE(enterHall(), nullptr);
  deliver(CMD_CHAR_ATTRIB,
          "{level=15,score=3560,silver=12500,gold=100,short='青云',viplevel=3,Head_Image=4,familyid=8}");
  hallScene* h = hall();
  EXPECT_EQ(h->lv->getString(), "15");
  EXPECT_EQ(h->score->getString(), "3560");
  EXPECT_EQ(h->sliver->getString(), "12500");
  EXPECT_EQ(h->gold->getString(), "100");
  EXPECT_EQ(h->playername->getString(), "青云");
  EXPECT_EQ(h->vip->getString(), "3");
  EXPECT_TRUE(h->playerimage->isVisible());
  EXPECT_EQ(h->playerimage->getImageName(), "head/head4.png");
  EXPECT_EQ(h->playerimage->getTextureType(), engine::TextureResType::PLIST);
  EXPECT_EQ(h->playerFamily->getImageName(), "common/family_8.png");
  EXPECT_EQ(h->playerFamily->getTextureType(), engine::TextureResType::LOCAL);

  // A base change reaches the hall through the main scene.
  deliver(CMD_BASE_CHANGED, "{silver=13000}");
  EXPECT_EQ(h->sliver->getString(), "13000");

  // Pictures named from anything but a whole number are not loaded: the head keeps its picture, the
  // emblem falls back to the first sect's.
  deliver(CMD_CHAR_ATTRIB, "{level=15,Head_Image='../../x',familyid=2.5}");
  EXPECT_EQ(h->playerimage->getImageName(), "head/head4.png");
  EXPECT_EQ(h->playerFamily->getImageName(), "common/family_1.png");
}

TEST_F(HallTest, RedPointsOfTheBuildingsAndLanternsFollowThePlayerData) {
  ASSERT_NE(enterHall(), nullptr);
  hallScene* h = hall();
  engine::Node* shop = h->redpoint["homepage_shop"].get();
  engine::Node* gift = h->redpoint["seven_gift"].get();
  ASSERT_NE(shop, nullptr);
  ASSERT_NE(gift, nullptr);
  EXPECT_FALSE(shop->isVisible());
  deliver(CMD_RED_POINTS, "{name='homepage_shop',enable=1}");
  deliver(CMD_RED_POINTS, "{name='seven_gift',enable=1}");
  EXPECT_TRUE(shop->isVisible());
  EXPECT_TRUE(gift->isVisible());
  deliver(CMD_RED_POINTS, "{name='homepage_shop',enable=0}");
  EXPECT_FALSE(shop->isVisible());
  EXPECT_TRUE(gift->isVisible());
  // A new hall shows what the player data holds.
  tapTab(TAG_HALL);
  EXPECT_TRUE(hall()->redpoint["seven_gift"].get()->isVisible());
  EXPECT_FALSE(hall()->redpoint["homepage_shop"].get()->isVisible());
}

}  // namespace
