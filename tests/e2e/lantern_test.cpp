// The offer lanterns end to end: the real client on the default play's hall against the local game
// server program. Each lantern opens its screen; the limited purchase's open third tier is bought once
// for a double tap; a seven-day gift is claimed; the sign-in plays its stamp and counts six days; the
// first-recharge gift goes from "未达成" through a top-up at the pay sandbox to "已领取".
#include <gtest/gtest.h>

#include "DevServerFixture.h"
#include "app/scenes/layer/lantern/firstLayer.h"
#include "app/scenes/layer/lantern/limitLayer.h"
#include "app/scenes/layer/lantern/registLayer.h"
#include "app/scenes/layer/popups/successTip.h"
#include "app/scenes/layer/rechargeLayer.h"
#include "app/scenes/offerRequests.h"
#include "engine/layout/Timeline.h"

using namespace devplay;

namespace {

class LanternPlay : public DevServer {
 protected:
  bool enterHall(const std::string& overlay = "") {
    main = intoTheQuietWorld(overlay);
    hall = main ? dynamic_cast<hallScene*>(main->prelayer.get()) : nullptr;
    return hall != nullptr;
  }
  // Taps lantern `kind` once it shows and waits for the answer `reply`.
  bool tapLantern(int kind, int reply) {
    if (!until([&] { return hall->lanternOf(kind) && hall->lanternOf(kind)->isVisible(); })) return false;
    const std::size_t seen = readCount(reply);
    app().tapNode(hall->lanternOf(kind));
    if (!until([&] { return readCount(reply) > seen; })) return false;
    step(0);
    return true;
  }
  static std::string text(engine::Node* root, int tag) {
    auto* t = engine::findByTag<engine::Text>(root, tag);
    return t ? t->getString() : "<none>";
  }
  long long gold() const { return playerData::getInstance().propData["gold"].asInt64(-1); }
  bool redpointShown(const char* name) {
    engine::Node* n = hall->redpoint[name].get();
    return n && n->isVisible();
  }

  mainScene* main = nullptr;
  hallScene* hall = nullptr;
};

TEST_F(LanternPlay, EachOfferLanternOpensItsScreen) {
  ASSERT_TRUE(enterHall());
  const auto closeTop = [&](engine::Node* screen) {
    ASSERT_NE(screen, nullptr);
    screen->removeFromParent();
    step(0);
  };
  ASSERT_TRUE(tapLantern(1, CMD_REGIST_LIST));
  registLayer* regist = topOf<registLayer>(hall);
  ASSERT_NE(regist, nullptr);
  EXPECT_TRUE(regist->isDrawn());
  closeTop(regist);
  ASSERT_TRUE(tapLantern(13, CMD_SEVENDAY_GIFT));
  closeTop(topOf<sevendayLayer>(hall));
  ASSERT_TRUE(tapLantern(14, CMD_RECHARGE_FIRST));
  firstLayer* first = topOf<firstLayer>(hall);
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(first->isDrawn());
  closeTop(first);
  ASSERT_TRUE(tapLantern(15, CMD_SEVENDAY_LIMIT_BUY));
  closeTop(topOf<limitLayer>(hall));
  EXPECT_EQ(topOf<popupLayer>(hall), nullptr);
}

TEST_F(LanternPlay, TheThirdTierIsBoughtOnceForADoubleTap) {
  ASSERT_TRUE(enterHall());
  EXPECT_TRUE(until([&] { return redpointShown("seven_buy"); }));
  ASSERT_TRUE(tapLantern(15, CMD_SEVENDAY_LIMIT_BUY));
  limitLayer* limit = topOf<limitLayer>(hall);
  ASSERT_NE(limit, nullptr);
  EXPECT_EQ(limit->getSelected(), 3);
  EXPECT_EQ(text(limit->lineNode(3), limitLayer::TAG_PRICE), "60");
  const std::size_t answers = readCount(CMD_SEVENDAY_LIMIT_BUY);

  engine::Node* buy = limit->getAction()->button();
  app().tapNode(buy);
  app().tapNode(buy);
  ASSERT_TRUE(until([&] { return readCount(CMD_SEVENDAY_LIMIT_BUY) > answers; }));
  // A request after the taps: once its answer is in, a second purchase would have been answered too.
  sendRegistList();
  ASSERT_TRUE(until([&] { return readCount(CMD_REGIST_LIST) > 0; }));
  EXPECT_EQ(readCount(CMD_SEVENDAY_LIMIT_BUY), answers + 1);
  EXPECT_EQ(limit->getAction()->caption(), "已购买");
  EXPECT_EQ(text(limit->lineNode(3), limitLayer::TAG_STAMP_TEXT), "已购买");
  EXPECT_EQ(gold(), 40);
  EXPECT_EQ(tipsOn(main), std::vector<std::string>{"购买成功"});
  // Tier 4 opens at the server; the screen keeps what it was told.
  EXPECT_FALSE(limit->getAction()->button()->isEnabled());
}

TEST_F(LanternPlay, ASevenDayGiftIsClaimed) {
  ASSERT_TRUE(enterHall());
  ASSERT_TRUE(tapLantern(13, CMD_SEVENDAY_GIFT));
  sevendayLayer* seven = topOf<sevendayLayer>(hall);
  ASSERT_NE(seven, nullptr);
  EXPECT_EQ(seven->getSelected(), 2);
  EXPECT_EQ(text(seven->getLayout(), sevendayLayer::TAG_REMAIN), "4天");
  const std::size_t answers = readCount(CMD_SEVENDAY_GIFT);
  app().tapNode(seven->getAction()->button());
  ASSERT_TRUE(until([&] { return readCount(CMD_SEVENDAY_GIFT) > answers; }));
  EXPECT_EQ(seven->getAction()->caption(), "已领取");
  EXPECT_EQ(text(seven->lineNode(2), sevendayLayer::TAG_STAMP_TEXT), "已领取");
  EXPECT_EQ(tipsOn(main), std::vector<std::string>{"领取成功"});
  // Day 3 is still open: the lantern keeps its red point.
  EXPECT_TRUE(redpointShown("seven_gift"));
}

TEST_F(LanternPlay, ASignInPlaysItsStampAndCountsSixDays) {
  ASSERT_TRUE(enterHall());
  EXPECT_TRUE(until([&] { return redpointShown("homepage_regist"); }));
  ASSERT_TRUE(tapLantern(1, CMD_REGIST_LIST));
  registLayer* regist = topOf<registLayer>(hall);
  ASSERT_NE(regist, nullptr);
  EXPECT_TRUE(engine::findByTag(regist->dayCell(5), registLayer::TAG_SIGNED)->isVisible());
  EXPECT_FALSE(engine::findByTag(regist->dayCell(6), registLayer::TAG_SIGNED)->isVisible());
  EXPECT_EQ(text(regist->dayCell(3), registLayer::TAG_VIP_TEXT), "VIP1双倍");

  app().tapNode(regist->getAction()->button());
  ASSERT_TRUE(until([&] { return readCount(CMD_REGIST_IDX) > 0; }));
  step(0);
  EXPECT_EQ(text(regist->getLayout(), registLayer::TAG_TOTAL), "累计签到 6 天");
  EXPECT_TRUE(regist->widget<engine::Node>(registLayer::TAG_STAMP_EFFECT)->isVisible());
  EXPECT_TRUE(engine::Timeline::of(regist->getLayout())->isPlaying());
  EXPECT_FALSE(regist->getAction()->button()->isEnabled());
  EXPECT_FALSE(redpointShown("homepage_regist"));
  EXPECT_EQ(tipsOn(main), std::vector<std::string>{"签到成功"});
}

TEST_F(LanternPlay, TheFirstRechargeIsClaimedAfterATopUpAtTheSandbox) {
  ASSERT_TRUE(enterHall("newPayer.scenario"));
  ASSERT_TRUE(tapLantern(14, CMD_RECHARGE_FIRST));
  firstLayer* first = topOf<firstLayer>(hall);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->getAction()->caption(), "未达成");
  EXPECT_FALSE(redpointShown("act_first_recharge"));

  // The gift's recharge button makes way for the recharge screen; a top-up of 6 there.
  app().tapNode(first->widget<engine::Node>(firstLayer::TAG_RECHARGE));
  step(0);
  EXPECT_EQ(topOf<firstLayer>(hall), nullptr);
  rechargeLayer* recharge = topOf<rechargeLayer>(main);
  ASSERT_NE(recharge, nullptr);
  ASSERT_TRUE(until([&] { return recharge->getLayout() != nullptr; }));
  app().tapNode(engine::findByTag(recharge->entry(1), rechargeLayer::TAG_BUY));
  ASSERT_TRUE(until([&] { return readCount(CMD_RECHARGE_SUCCESS) > 0; }, 400));
  EXPECT_TRUE(until([&] { return redpointShown("act_first_recharge"); }));
  for (engine::Node* shown : {static_cast<engine::Node*>(topOf<successTip>(main)), static_cast<engine::Node*>(recharge)})
    if (shown) shown->removeFromParent();
  step(0);

  ASSERT_TRUE(tapLantern(14, CMD_RECHARGE_FIRST));
  first = topOf<firstLayer>(hall);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->getAction()->caption(), "领 取");
  const std::size_t answers = readCount(CMD_RECHARGE_FIRST);
  app().tapNode(first->getAction()->button());
  ASSERT_TRUE(until([&] { return readCount(CMD_RECHARGE_FIRST) > answers; }));
  EXPECT_EQ(first->getAction()->caption(), "已领取");
  EXPECT_FALSE(first->getAction()->button()->isEnabled());
  EXPECT_FALSE(redpointShown("act_first_recharge"));
}

}  // namespace
