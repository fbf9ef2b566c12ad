// The main scene's small popups, raised by the scripted area server's messages: the item detail, the
// feature notices one after another, the recharge notice and the level-up report.
#include "../../MainFixture.h"
#include "app/common/cmd.h"
#include "app/scenes/layer/popups/detailLayer.h"
#include "app/scenes/layer/popups/openNewLayer.h"
#include "app/scenes/layer/popups/successTip.h"
#include "app/scenes/layer/popups/upgradeLayer.h"
#include "app/ui/itemCell.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"

namespace {

using maintest::MainFixture;

class MainPopupsTest : public MainFixture {
 protected:
  void SetUp() override {
    MainFixture::SetUp();
    ASSERT_NE(enterMain(), nullptr);
  }
  template <class T>
  T* top() const {
    std::vector<T*> all = childrenOf<T>(main);
    return all.empty() ? nullptr : all.back();
  }
  static std::string textOf(engine::Node* root, int tag) {
    auto* t = engine::findByTag<engine::Text>(root, tag);
    return t ? t->getString() : "<none>";
  }
  void seconds(double s) {
    for (double t = 0; t < s - 1e-9; t += 0.1) step(0.1);
  }
  void touchOutside() {
    app().touchAt({4, 700});
    step(0);
  }
};

TEST_F(MainPopupsTest, TheItemDetailShowsWhatTheRecordNames) {
  deliver(CMD_ITEM_DETAIL_EXT, "{ImageIdx=21,bordercolor=4,short='金疮药',long='疗伤圣药。',Count=3,Lock=1}");
  detailLayer* detail = top<detailLayer>();
  ASSERT_NE(detail, nullptr);
  EXPECT_EQ(detail->getLayerName(), "detailLayer");
  engine::Node* cell = detail->widget<engine::Node>(detailLayer::TAG_CELL);
  EXPECT_EQ(textOf(detail->getLayout(), detailLayer::TAG_NAME), "金疮药");
  EXPECT_EQ(textOf(detail->getLayout(), detailLayer::TAG_DESCRIPTION), "疗伤圣药。");
  EXPECT_EQ(textOf(cell, itemCell::COUNT), "x3");
  EXPECT_TRUE(engine::findByTag(cell, itemCell::COUNT)->isVisible());
  EXPECT_EQ(engine::findByTag<engine::ImageView>(cell, itemCell::ICON)->getImageName(), "item/21.png");
  EXPECT_EQ(engine::findByTag<engine::Button>(cell, itemCell::FRAME)->getNormalImage(), "item/4.png");
  EXPECT_FALSE(engine::findByTag(cell, itemCell::LOCK)->isVisible());
  for (int star : itemCell::STARS) EXPECT_FALSE(engine::findByTag(cell, star)->isVisible());
  EXPECT_FALSE(detail->widget<engine::Node>(detailLayer::TAG_BACKGROUND)->isVisible());
  tap(detail, detailLayer::TAG_CLOSE);
  EXPECT_EQ(top<detailLayer>(), nullptr);
}

// A count of 1 and missing fields leave the layout's contents; several details stand at once.
TEST_F(MainPopupsTest, AnItemDetailLeavesWhatTheRecordLacks) {
  deliver(CMD_ITEM_DETAIL_EXT, "{short='石子',Count=1}");
  deliver(CMD_ITEM_DETAIL_EXT, "{}");
  ASSERT_EQ(childrenOf<detailLayer>(main).size(), 2u);
  detailLayer* first = childrenOf<detailLayer>(main).front();
  engine::Node* cell = first->widget<engine::Node>(detailLayer::TAG_CELL);
  EXPECT_EQ(textOf(cell, itemCell::COUNT), "");
  EXPECT_FALSE(engine::findByTag(cell, itemCell::COUNT)->isVisible());
  EXPECT_EQ(engine::findByTag<engine::ImageView>(cell, itemCell::ICON)->getImageName(), itemCell::EMPTY_ICON);
  EXPECT_EQ(textOf(top<detailLayer>()->getLayout(), detailLayer::TAG_NAME), "物品");
  touchOutside();
  EXPECT_EQ(childrenOf<detailLayer>(main).size(), 1u);
}

// Three notices in turn: the first until its button, the second until a touch, the third by itself.
TEST_F(MainPopupsTest, ThreeFeatureNoticesShowOneAfterTheOther) {
  guideLog.clear();
  for (const char* body : {"{value=1}", "{value=2}", "{value=3}"}) deliver(CMD_NEW_SYSTEM_OPEN, body);
  ASSERT_EQ(childrenOf<openNewLayer>(main).size(), 1u);
  openNewLayer* notice = top<openNewLayer>();
  EXPECT_EQ(notice->getValue(), 1);
  EXPECT_EQ(notice->widget<engine::ImageView>(openNewLayer::TAG_PICTURE)->getImageName(),
            "common/pkhall.png");
  EXPECT_EQ(std::count(guideLog.begin(), guideLog.end(), "layer openNewLayer"), 1);
  tap(notice, openNewLayer::TAG_OK);
  ASSERT_EQ(childrenOf<openNewLayer>(main).size(), 1u);
  EXPECT_EQ(top<openNewLayer>()->getValue(), 2);
  EXPECT_EQ(top<openNewLayer>()->widget<engine::ImageView>(openNewLayer::TAG_PICTURE)->getImageName(),
            "common/Climb.png");
  touchOutside();
  ASSERT_EQ(childrenOf<openNewLayer>(main).size(), 1u);
  notice = top<openNewLayer>();
  EXPECT_EQ(notice->getValue(), 3);
  seconds(0.6);
  EXPECT_FLOAT_EQ(notice->widget<engine::Node>(openNewLayer::TAG_PANEL)->getScale(), 1.0f);
  seconds(4.3);
  EXPECT_EQ(childrenOf<openNewLayer>(main).size(), 1u);
  seconds(0.2);
  EXPECT_TRUE(childrenOf<openNewLayer>(main).empty());
  EXPECT_EQ(std::count(guideLog.begin(), guideLog.end(), "layer openNewLayer"), 3);
}

// A value without a notice is passed over: 7 then 1 shows the arena. A notice made with such a value
// all the same closes at once and lets the queue go on.
TEST_F(MainPopupsTest, AnUnknownFeatureIsPassedOver) {
  deliver(CMD_NEW_SYSTEM_OPEN, "{value=7}");
  EXPECT_TRUE(childrenOf<openNewLayer>(main).empty());
  deliver(CMD_NEW_SYSTEM_OPEN, "{value=1}");
  ASSERT_EQ(childrenOf<openNewLayer>(main).size(), 1u);
  EXPECT_EQ(top<openNewLayer>()->getValue(), 1);

  auto stray = engine::make<openNewLayer>(*ParseScriptData("{value=7}"));
  main->addChild(stray.get(), ZORDER_EFFECT);
  step(0.1);
  EXPECT_EQ(stray->getParent(), nullptr);
  ASSERT_EQ(childrenOf<openNewLayer>(main).size(), 1u);  // the shown notice is not the stray's to end
  EXPECT_EQ(top<openNewLayer>()->getValue(), 1);
}

// Every way out ends the notice once: a button press after the touch that closed it does nothing.
TEST_F(MainPopupsTest, ANoticeEndsOnce) {
  for (const char* body : {"{value=1}", "{value=2}", "{value=3}"}) deliver(CMD_NEW_SYSTEM_OPEN, body);
  engine::Ref<openNewLayer> first(top<openNewLayer>());
  first->dismiss();
  first->dismiss();
  step(0);
  ASSERT_EQ(childrenOf<openNewLayer>(main).size(), 1u);
  EXPECT_EQ(top<openNewLayer>()->getValue(), 2);
}

// Only the notice's own ways out tell the scene: a notice taken down from outside (as the scene's
// teardown does) raises no next one.
TEST_F(MainPopupsTest, ANoticeTakenDownFromOutsideTellsNobody) {
  for (const char* body : {"{value=1}", "{value=2}"}) deliver(CMD_NEW_SYSTEM_OPEN, body);
  engine::Ref<openNewLayer> shown(top<openNewLayer>());
  shown->removeFromParent();
  seconds(6);
  EXPECT_TRUE(childrenOf<openNewLayer>(main).empty());
}

TEST_F(MainPopupsTest, TheLevelUpReportShowsOldGainAndNew) {
  deliver(CMD_CHAR_ATTRIB, "{level=5,max_hp=900,str=20,dex=18,con=19,cou=17,com=16,score=100}");
  for (int i = 0; i < 12; ++i) step(0.1);
  EXPECT_EQ(top<upgradeLayer>(), nullptr);
  deliver(CMD_CHAR_ATTRIB, "{level=7,max_hp=1000,str=18,dex=18,con=21,com=16,score=100}");  // no cou
  upgradeLayer* report = top<upgradeLayer>();
  ASSERT_NE(report, nullptr);
  engine::Node* l = report->getLayout();
  const std::vector<std::string> want = {
      "5",      "(+2)", ">>  7", "900",    "(+100)", ">>  1000", "20",     "(-2)", ">>  18", "18",    "(+0)",
      ">>  18", "19",   "(+2)",  ">>  21", "17",     "(+0)",     ">>  17", "16",   "(+0)",   ">>  16"};
  std::vector<std::string> got;
  for (const upgradeLayer::row& r : upgradeLayer::ROWS)
    for (int tag : {r.oldTag, r.gainTag, r.newTag}) got.push_back(textOf(l, tag));
  EXPECT_EQ(got, want);
  EXPECT_EQ(std::find(guideLog.begin(), guideLog.end(), "layer upgradeLayer") != guideLog.end(), true);
  tap(report, upgradeLayer::TAG_OK);
  EXPECT_EQ(top<upgradeLayer>(), nullptr);
}

TEST_F(MainPopupsTest, ALevelUpBelowFourRaisesNoReport) {
  deliver(CMD_CHAR_ATTRIB, "{level=2}");
  for (int i = 0; i < 12; ++i) step(0.1);
  deliver(CMD_CHAR_ATTRIB, "{level=3}");
  EXPECT_EQ(top<upgradeLayer>(), nullptr);
}

TEST_F(MainPopupsTest, TheRechargeNoticeNamesTheIngots) {
  deliver(CMD_RECHARGE_SUCCESS, "{value=60}");
  successTip* tip = top<successTip>();
  ASSERT_NE(tip, nullptr);
  EXPECT_EQ(textOf(tip->getLayout(), successTip::TAG_TEXT), "购买成功,获得了60个金锭");
  deliver(CMD_RECHARGE_SUCCESS, "{}");
  EXPECT_EQ(childrenOf<successTip>(main).size(), 2u);
  EXPECT_EQ(textOf(top<successTip>()->getLayout(), successTip::TAG_TEXT), "购买成功,获得了0个金锭");
  EXPECT_EQ(successTip::textOf(*ParseScriptData("{value='sixty'}")), "购买成功,获得了0个金锭");
  tap(top<successTip>(), successTip::TAG_OK);
  touchOutside();
  EXPECT_TRUE(childrenOf<successTip>(main).empty());
}

}  // namespace
