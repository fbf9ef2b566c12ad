// The boss's result popup on the main scene, opened by CMD_TOLLGATE_STATUS from the scripted area
// server: the chest touch and its one request, the opening sequence by the reply's mark, the defeat
// panel and the ways out.
#include "app/scenes/layer/popups/beatBossLayer.h"

#include "../../MainFixture.h"
#include "app/common/cmd.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/ui/Text.h"

namespace {

using maintest::MainFixture;
using maintest::Msg;

constexpr const char* PRIZES_MARK_3 =
    "{Item1={ImageIdx=11,bordercolor=3,Count=1},Item2={ImageIdx=21,bordercolor=4,Count=5},"
    "Item3={ImageIdx=31,bordercolor=5,Count=2,select=1}}";

class BeatBossTest : public MainFixture {
 protected:
  void SetUp() override {
    MainFixture::SetUp();
    ASSERT_NE(enterMain(), nullptr);
  }
  std::vector<beatBossLayer*> open() const { return childrenOf<beatBossLayer>(main); }
  beatBossLayer* raise(const std::string& status) {
    deliver(CMD_TOLLGATE_STATUS, status);
    std::vector<beatBossLayer*> all = open();
    return all.empty() ? nullptr : all.back();
  }
  static bool shown(beatBossLayer* boss, int tag) {
    engine::Node* n = boss->widget<engine::Node>(tag);
    return n && n->isVisible();
  }
  static std::string countOf(beatBossLayer* boss, int cellTag) {
    engine::Node* cell = boss->widget<engine::Node>(cellTag);
    auto* count = cell ? engine::findByTag<engine::Text>(cell, 4434) : nullptr;
    return count ? count->getString() : "<none>";
  }
  engine::Node* panel(beatBossLayer* boss) { return boss->widget<engine::Node>(beatBossLayer::TAG_PANEL); }
  void seconds(double s) {
    for (double t = 0; t < s - 1e-9; t += 0.05) step(0.05);
  }
};

TEST_F(BeatBossTest, TwoQuickTouchesSendOneRequestForTheFirstChest) {
  beatBossLayer* boss = raise("{success=1,message='你击败了山贼头目！'}");
  ASSERT_NE(boss, nullptr);
  EXPECT_TRUE(boss->isVictory());
  EXPECT_EQ(boss->widget<engine::Text>(beatBossLayer::TAG_MESSAGE)->getString(), "你击败了山贼头目！");
  EXPECT_FALSE(shown(boss, beatBossLayer::TAG_CLOSE));
  EXPECT_TRUE(shown(boss, beatBossLayer::TAG_HINT));
  for (int tag : beatBossLayer::TAG_OPENED) EXPECT_FALSE(shown(boss, tag));
  for (int tag : beatBossLayer::TAG_CELLS) EXPECT_FALSE(shown(boss, tag));
  tap(boss, 446);
  tap(boss, 448);
  tap(boss, 446);
  EXPECT_EQ(sent(), (std::vector<Msg>{{CMD_TOLLGATE_GET_GIFT, "{idx=1}"}}));
  EXPECT_EQ(boss->chosenChest(), 1);
  EXPECT_FALSE(shown(boss, beatBossLayer::TAG_HINT));
}

TEST_F(BeatBossTest, TheMarkedChestOpensFirstAndTheMarkedPrizeGlows) {
  beatBossLayer* boss = raise("{success=1,message='胜'}");
  tap(boss, 446);
  deliver(CMD_TOLLGATE_GET_GIFT, PRIZES_MARK_3);
  EXPECT_EQ(boss->prizePosition(), 3);
  EXPECT_TRUE(shown(boss, beatBossLayer::TAG_CLOSE));
  // Step 1: only chest 3 is covered by its effect; the touched chest 1 waits.
  EXPECT_FALSE(shown(boss, 448));
  EXPECT_TRUE(shown(boss, 446));
  EXPECT_TRUE(shown(boss, 447));
  EXPECT_NE(panel(boss)->getChildByTag(beatBossLayer::TAG_CHEST_EFFECT + 2), nullptr);
  EXPECT_EQ(panel(boss)->getChildByTag(beatBossLayer::TAG_CHEST_EFFECT), nullptr);

  seconds(0.8);  // step 3: chest 3 open, its prize rising, the burst on the panel
  EXPECT_EQ(panel(boss)->getChildByTag(beatBossLayer::TAG_CHEST_EFFECT + 2), nullptr);
  EXPECT_TRUE(shown(boss, 144));
  EXPECT_TRUE(shown(boss, 167));
  EXPECT_FALSE(shown(boss, 142));
  EXPECT_FALSE(shown(boss, 145));
  EXPECT_EQ(childrenOf<engine::ParticleSystem>(panel(boss)).size(), 1u);
  EXPECT_EQ(countOf(boss, 167), "x2");

  seconds(0.65);  // step 5: the two others covered
  EXPECT_FALSE(shown(boss, 446));
  EXPECT_FALSE(shown(boss, 447));
  EXPECT_NE(panel(boss)->getChildByTag(beatBossLayer::TAG_CHEST_EFFECT), nullptr);

  seconds(0.8);  // steps 7 and 8: all open; the player's prize glows in the effect
  for (int tag : {142, 143, 144, 145, 156}) EXPECT_TRUE(shown(boss, tag)) << tag;
  EXPECT_FALSE(shown(boss, 167));
  EXPECT_EQ(countOf(boss, 145), "");  // a count of 1 shows nothing
  EXPECT_EQ(countOf(boss, 156), "x5");
  engine::Node* effect = panel(boss)->getChildByTag(beatBossLayer::TAG_PRIZE_EFFECT);
  ASSERT_NE(effect, nullptr);
  engine::Node* cell3 = boss->widget<engine::Node>(167);
  EXPECT_FLOAT_EQ(effect->getPosition().x, cell3->getPosition().x);
  EXPECT_FLOAT_EQ(cell3->getScale(), 1.0f);
  engine::Node* inner = engine::findByTag(effect, beatBossLayer::TAG_EFFECT_CELL);
  ASSERT_NE(inner, nullptr);
  EXPECT_EQ(engine::findByTag<engine::Text>(inner, 4434)->getString(), "x2");

  seconds(2.75);  // 5.0 seconds after the reply
  EXPECT_EQ(open().size(), 1u);
  seconds(0.2);  // 3 seconds after the last step the popup has closed itself
  EXPECT_TRUE(open().empty());
}

TEST_F(BeatBossTest, ASecondPrizeReplyChangesNothing) {
  beatBossLayer* boss = raise("{success=1}");
  tap(boss, 447);
  deliver(CMD_TOLLGATE_GET_GIFT, PRIZES_MARK_3);
  seconds(0.2);
  deliver(CMD_TOLLGATE_GET_GIFT, "{Item1={ImageIdx=11,bordercolor=3,Count=9,select=1}}");
  EXPECT_EQ(boss->prizePosition(), 3);
  EXPECT_TRUE(shown(boss, 446));
  seconds(2.3);
  EXPECT_EQ(countOf(boss, 145), "");
  EXPECT_EQ(sent(), (std::vector<Msg>{{CMD_TOLLGATE_GET_GIFT, "{idx=2}"}}));
}

// Without a mark (or with a mark only on a key that names no chest) nothing opens, and the close
// button is the way out.
TEST_F(BeatBossTest, AReplyWithoutAMarkOpensNothingAndShowsTheCloseButton) {
  for (const char* reply :
       {"{Item1={ImageIdx=11,Count=1},Item2={ImageIdx=21,Count=1},Item3={ImageIdx=31}}",
        "{Item4={ImageIdx=11,select=1},Item0={ImageIdx=11,select=1},Item12={select=1}}"}) {
    SCOPED_TRACE(reply);
    beatBossLayer* boss = raise("{success=1}");
    tap(boss, 446);
    deliver(CMD_TOLLGATE_GET_GIFT, reply);
    deliver(CMD_TOLLGATE_GET_GIFT, PRIZES_MARK_3);  // later replies stay ignored
    seconds(2.5);
    EXPECT_EQ(boss->prizePosition(), 0);
    for (int tag : beatBossLayer::TAG_CHESTS) EXPECT_TRUE(shown(boss, tag));
    for (int tag : beatBossLayer::TAG_OPENED) EXPECT_FALSE(shown(boss, tag));
    EXPECT_TRUE(shown(boss, beatBossLayer::TAG_CLOSE));
    tap(boss, beatBossLayer::TAG_CLOSE);
    EXPECT_TRUE(open().empty());
  }
}

TEST_F(BeatBossTest, TheCloseButtonShowsFiveSecondsAfterAnUnansweredRequest) {
  beatBossLayer* boss = raise("{success=1}");
  seconds(6);  // no touch yet: no way out but a chest
  EXPECT_FALSE(shown(boss, beatBossLayer::TAG_CLOSE));
  tap(boss, 448);
  seconds(4.9);
  EXPECT_FALSE(shown(boss, beatBossLayer::TAG_CLOSE));
  seconds(0.2);
  EXPECT_TRUE(shown(boss, beatBossLayer::TAG_CLOSE));
}

TEST_F(BeatBossTest, ClosingMidSequenceStopsIt) {
  beatBossLayer* boss = raise("{success=1}");
  tap(boss, 446);
  deliver(CMD_TOLLGATE_GET_GIFT, PRIZES_MARK_3);
  seconds(1);
  tap(boss, beatBossLayer::TAG_CLOSE);
  EXPECT_TRUE(open().empty());
  seconds(6);  // what was left of the sequence never runs on a popup that went
  EXPECT_TRUE(open().empty());
  EXPECT_TRUE(main->getParent() == nullptr || main->isRunning());
}

// A prize reply is the answer to a popup's own request: the popup whose chest was touched opens it,
// another one still waiting for a touch does not.
TEST_F(BeatBossTest, TwoPopupsOneReply) {
  beatBossLayer* first = raise("{success=1}");
  beatBossLayer* second = raise("{success=1}");
  ASSERT_NE(first, second);
  tap(second, 447);
  deliver(CMD_TOLLGATE_GET_GIFT, PRIZES_MARK_3);
  EXPECT_TRUE(second->isBusy());
  EXPECT_EQ(second->prizePosition(), 3);
  EXPECT_FALSE(first->isBusy());
  EXPECT_EQ(first->prizePosition(), 0);
  EXPECT_FALSE(shown(first, beatBossLayer::TAG_CLOSE));
  for (int tag : beatBossLayer::TAG_CHESTS) EXPECT_TRUE(shown(first, tag));
}

// 0 and any outcome that is not 1 show the defeat panel, which goes by itself after 3 seconds.
TEST_F(BeatBossTest, TheDefeatPanelIsGoneAfterThreeSeconds) {
  for (const char* status : {"{success=0}", "{success=2}", "{success='1'}", "{}"}) {
    SCOPED_TRACE(status);
    beatBossLayer* boss = raise(status);
    ASSERT_NE(boss, nullptr);
    EXPECT_FALSE(boss->isVictory());
    EXPECT_NE(boss->widget<engine::Widget>(beatBossLayer::TAG_FAILURE_CLOSE), nullptr);
    EXPECT_EQ(boss->widget<engine::Widget>(446), nullptr);
    seconds(2.9);
    EXPECT_EQ(open().size(), 1u);
    seconds(0.15);
    EXPECT_TRUE(open().empty());
  }
  beatBossLayer* boss = raise("{success=0}");
  tap(boss, beatBossLayer::TAG_FAILURE_CLOSE);
  EXPECT_TRUE(open().empty());
}

TEST_F(BeatBossTest, ThePopupHoldsTheTouchesAndAnnouncesItself) {
  guideLog.clear();
  beatBossLayer* boss = raise("{success=1}");
  EXPECT_EQ(boss->getLayerName(), "beatBossLayer");
  EXPECT_TRUE(boss->isModal());
  EXPECT_NE(std::find(guideLog.begin(), guideLog.end(), "layer beatBossLayer"), guideLog.end());
  app().touchAt({5, 5});  // outside every control
  step(0);
  EXPECT_EQ(open().size(), 1u);
  tap(boss, 447);
  EXPECT_NE(std::find(guideLog.begin(), guideLog.end(), "touch 447"), guideLog.end());
}

}  // namespace
