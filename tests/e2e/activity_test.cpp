// The activity lantern end to end: the real client on the default play's hall against the local game
// server program. The daily buy is bought once for a double tap, the VIP welfare's first line is
// claimed, the gift code page shows its own tips and the server's hint, a recharge button makes way
// for the recharge screen, and the month card is claimed after a top-up of 30 in the pay sandbox.
#include <gtest/gtest.h>

#include "DevServerFixture.h"
#include "app/scenes/layer/activity/activityLayer.h"
#include "app/scenes/layer/rechargeLayer.h"

using namespace devplay;

namespace {

constexpr int LANTERN_ACTIVITY = 899;

class ActivityPlay : public DevServer {
 protected:
  // Into the quiet world, then the activity lantern of the hall: the screen on its daily page.
  activityLayer* openActivity() {
    main = intoTheQuietWorld();
    if (!main) return nullptr;
    hall = dynamic_cast<hallScene*>(main->prelayer.get());
    if (!hall) return nullptr;
    engine::Node* lantern = engine::findByTag(hall->getLayout(), LANTERN_ACTIVITY);
    if (!until([&] { return lantern && lantern->isVisible(); })) return nullptr;
    app().tapNode(lantern);
    if (!until([&] { return readCount(CMD_LIMIT_BUY) > 0; })) return nullptr;
    return topOf<activityLayer>(hall);
  }
  std::string text(engine::Node* root, int tag) const {
    auto* t = engine::findByTag<engine::Text>(root, tag);
    return t ? t->getString() : "<none>";
  }
  long long gold() const { return playerData::getInstance().propData["gold"].asInt64(-1); }

  mainScene* main = nullptr;
  hallScene* hall = nullptr;
};

TEST_F(ActivityPlay, TheDailyBuyIsBoughtOnceForADoubleTap) {
  activityLayer* activity = openActivity();
  ASSERT_NE(activity, nullptr);
  ASSERT_EQ(activity->getEverydayActions().size(), 3u);
  EXPECT_EQ(activity->getEverydayActions()[0]->caption(), "购 买");
  EXPECT_EQ(text(activity->getList()->getItems()[0].get(), activityLayer::TAG_PRICE), "60");
  const long long before = gold();

  engine::Node* buy = activity->getEverydayActions()[0]->button();
  app().tapNode(buy);
  app().tapNode(buy);
  ASSERT_TRUE(until([&] { return readCount(CMD_LIMIT_BUY_GET) > 0; }));
  EXPECT_EQ(activity->getEverydayActions()[0]->caption(), "已购买");
  // A request after the taps: once its answer is in, a second purchase would have been answered too.
  app().tapNode(engine::findByTag(activity->getLayout(), activityLayer::TAG_TAB_VIP));
  ASSERT_TRUE(until([&] { return readCount(CMD_VIP_WELFARE) > 0; }));
  EXPECT_EQ(readCount(CMD_LIMIT_BUY_GET), 1u);
  EXPECT_EQ(gold(), before - 60);
  EXPECT_EQ(tipsOn(main), std::vector<std::string>{"购买成功"});
}

TEST_F(ActivityPlay, TheFirstVipLineIsClaimedAndItsRedPointGoes) {
  activityLayer* activity = openActivity();
  ASSERT_NE(activity, nullptr);
  app().tapNode(engine::findByTag(activity->getLayout(), activityLayer::TAG_TAB_VIP));
  ASSERT_TRUE(until([&] { return readCount(CMD_VIP_WELFARE) > 0; }));
  ASSERT_EQ(activity->getVipActions().size(), 12u);
  EXPECT_EQ(activity->getVipActions()[0]->caption(), "领 取");
  EXPECT_EQ(activity->getVipActions()[1]->caption(), "未达成");
  EXPECT_TRUE(engine::findByTag(activity->getLayout(), activityLayer::TAG_RED_VIP)->isVisible());

  app().tapNode(activity->getVipActions()[0]->button());
  ASSERT_TRUE(until([&] { return readCount(CMD_VIP_WELFARE) > 1; }));
  EXPECT_EQ(activity->getVipActions()[0]->caption(), "已领取");
  EXPECT_FALSE(activity->getVipActions()[0]->button()->isEnabled());
  EXPECT_FALSE(engine::findByTag(activity->getLayout(), activityLayer::TAG_RED_VIP)->isVisible());
}

TEST_F(ActivityPlay, TheGiftCodeShowsItsTipsAndTheServersHint) {
  activityLayer* activity = openActivity();
  ASSERT_NE(activity, nullptr);
  app().tapNode(engine::findByTag(activity->getLayout(), activityLayer::TAG_TAB_CDKEY));
  step(0);
  engine::TextField* input = activity->getEditBox();
  ASSERT_NE(input, nullptr);
  engine::Node* confirm = engine::findByTag(activity->getPage(), activityLayer::TAG_CDKEY_CONFIRM);
  app().tapNode(confirm);
  step(0);
  input->insertText("ABC-123");
  app().tapNode(confirm);
  step(0);
  EXPECT_EQ(tipsOn(main), (std::vector<std::string>{"少侠，请输入CDKEY...", "少侠，请输入正确的CDKEY..."}));

  input->setString("ABC123");
  const long long before = gold();
  // The server's answer is a hint; the code once, then refused as used.
  for (const char* hint : {"兑换成功，获得元宝50", "该CDKEY已使用"}) {
    const std::size_t hints = readCount(CMD_HINT_WINDOW);
    app().tapNode(confirm);
    ASSERT_TRUE(until([&] { return readCount(CMD_HINT_WINDOW) > hints; }));
    const std::vector<std::string> tips = tipsOn(main);
    ASSERT_FALSE(tips.empty());
    EXPECT_EQ(tips.back(), hint);
  }
  EXPECT_EQ(gold(), before + 50);
}

TEST_F(ActivityPlay, ARechargeButtonOpensTheRechargeScreenOnTheMainScene) {
  activityLayer* activity = openActivity();
  ASSERT_NE(activity, nullptr);
  app().tapNode(engine::findByTag(activity->getPage(), activityLayer::TAG_EVERYDAY_RECHARGE));
  step(0);
  EXPECT_EQ(topOf<activityLayer>(hall), nullptr);
  rechargeLayer* screen = topOf<rechargeLayer>(main);
  ASSERT_NE(screen, nullptr);
  ASSERT_TRUE(until([&] { return screen->getLayout() != nullptr; }));
}

TEST_F(ActivityPlay, TheMonthCardIsClaimedAfterASandboxTopUpOfThirty) {
  activityLayer* activity = openActivity();
  ASSERT_NE(activity, nullptr);
  std::size_t cards = readCount(CMD_MONTH_CARD);
  app().tapNode(engine::findByTag(activity->getLayout(), activityLayer::TAG_TAB_MONTH));
  ASSERT_TRUE(until([&] { return readCount(CMD_MONTH_CARD) > cards; }));
  ASSERT_NE(activity->getMonthAction(), nullptr);
  EXPECT_EQ(activity->getMonthAction()->caption(), "未达成");

  // The buy-month-card button: the recharge screen, and its offer of 30 through the pay sandbox.
  app().tapNode(engine::findByTag(activity->getPage(), activityLayer::TAG_MONTH_RECHARGE));
  step(0);
  rechargeLayer* screen = topOf<rechargeLayer>(main);
  ASSERT_NE(screen, nullptr);
  ASSERT_TRUE(until([&] { return screen->getLayout() != nullptr; }));
  ASSERT_EQ(screen->offer(3)->asString(), "30");
  app().tapNode(engine::findByTag(screen->entry(3), rechargeLayer::TAG_BUY));
  ASSERT_TRUE(until([&] { return readCount(CMD_RECHARGE_SUCCESS) > 0; }, 400));
  step(0);
  screen->removeFromParent();
  while (successTip* notice = topOf<successTip>(main)) notice->removeFromParent();
  step(0);

  // Back on the month card: claimable, with its red point, and claimed once.
  app().tapNode(engine::findByTag(hall->getLayout(), LANTERN_ACTIVITY));
  cards = readCount(CMD_MONTH_CARD);
  ASSERT_TRUE(until([&] { return topOf<activityLayer>(hall) != nullptr; }));
  activity = topOf<activityLayer>(hall);
  app().tapNode(engine::findByTag(activity->getLayout(), activityLayer::TAG_TAB_MONTH));
  ASSERT_TRUE(until([&] { return readCount(CMD_MONTH_CARD) > cards; }));
  ASSERT_NE(activity->getMonthAction(), nullptr);
  EXPECT_EQ(activity->getMonthAction()->caption(), "领 取");
  EXPECT_EQ(text(activity->getPage(), activityLayer::TAG_MONTH_DAYS), "30");
  EXPECT_TRUE(engine::findByTag(activity->getLayout(), activityLayer::TAG_RED_MONTH)->isVisible());
  app().tapNode(activity->getMonthAction()->button());
  app().tapNode(activity->getMonthAction()->button());
  ASSERT_TRUE(until([&] { return readCount(CMD_MONTH_CARD) > cards + 1; }));
  EXPECT_EQ(activity->getMonthAction()->caption(), "已领取");
  EXPECT_FALSE(engine::findByTag(activity->getLayout(), activityLayer::TAG_RED_MONTH)->isVisible());
  // A request after the taps: once its answer is in, a second claim would have been answered too.
  app().tapNode(engine::findByTag(activity->getLayout(), activityLayer::TAG_TAB_VIP));
  ASSERT_TRUE(until([&] { return readCount(CMD_VIP_WELFARE) > 0; }));
  EXPECT_EQ(readCount(CMD_MONTH_CARD), cards + 2);
}

}  // namespace
