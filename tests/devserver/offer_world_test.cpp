// The world's offers: the first recharge claimable after a sandbox top-up and claimed once, the limited
// purchase's tiers bought in order for their gold, the seven-day gift's open days, the sign-in once a
// play with its animation, and the home page that opens the four lanterns with their red points.
#include <gtest/gtest.h>

#include "app/common/ParseScriptData.h"
#include "app/common/cmd.h"
#include "world/Subsystems.h"
#include "world/World.h"

namespace {

using devserver::World;
using list = std::vector<World::message>;

// The fixture drives a World directly, with no socket or clock, on the one account "a". A claim, a
// purchase and a sign-in each change that account, so the order of calls within a test matters.
class OfferWorld : public ::testing::Test {
 protected:
  // Both values are set before any request. The 100 gold is enough for one limited tier and too
  // little for the next, which the purchase test relies on.
  void SetUp() override {
    // A player who has never topped up.
    world.player("a").character.set("gold", Value(100));
    world.player("a").character.set("viplevel", Value(0));
    // With the sandbox on, an order is credited within the same call, so topUp() needs no wait
    // before the next request.
    world.setPaySandbox(true);
  }
  // A top-up of 6 yuan through the pay sandbox.
  void topUp() { world.handleAll("a", CMD_RECHARGE_RMB, "{rmb=6}"); }
  list handle(int msg, const std::string& body) { return world.handle("a", static_cast<std::uint32_t>(msg), body); }
  static Value bodyOf(const World::message& m) { return *parsePayloadRecord(m.second); }
  // Returns the body of the last message, because hints and red points come ahead of the page's
  // own answer. An empty answer fails the expectation and yields an empty table, so the caller's
  // lookups still have something to read.
  Value last(int msg, const std::string& body) {
    list out = handle(msg, body);
    EXPECT_FALSE(out.empty());
    return out.empty() ? Value::table() : bodyOf(out.back());
  }

  // gtest builds a new fixture for each test, so what one test claims or buys is not seen by the
  // next.
  World world{3};
};

TEST_F(OfferWorld, TheFirstRechargeIsClaimedOnceAfterATopUp) {
  // The gift's enable runs through three states here: 0 before a top-up, 1 when claimable, 2 once
  // claimed.
  Value gift = last(CMD_RECHARGE_FIRST, "{}");
  EXPECT_EQ(gift["enable"].asInt(-1), 0);
  EXPECT_TRUE(gift["item4"].isTable());
  EXPECT_EQ(gift["item1"]["level"].asInt(), 26);
  // A refused claim still sends the state after the hint, so the page gets the unchanged enable=0.
  EXPECT_EQ(handle(CMD_RECHARGE_FIRST_GET, "{}"),
            (list{{CMD_HINT_WINDOW, "{message='少侠尚未充值'}"}, {CMD_RECHARGE_FIRST, "{enable=0}"}}));

  topUp();
  EXPECT_EQ(last(CMD_RECHARGE_FIRST, "{}")["enable"].asInt(), 1);
  // The red point is cleared only by the claim that succeeds; the repeated claim below brings just
  // the hint and the state.
  EXPECT_EQ(handle(CMD_RECHARGE_FIRST_GET, "{}"),
            (list{{CMD_RED_POINTS, "{name='act_first_recharge',enable=0}"},
                  {CMD_HINT_WINDOW, "{message='领取成功'}"},
                  {CMD_RECHARGE_FIRST, "{enable=2}"}}));
  EXPECT_EQ(handle(CMD_RECHARGE_FIRST_GET, "{}"),
            (list{{CMD_HINT_WINDOW, "{message='已领取'}"}, {CMD_RECHARGE_FIRST, "{enable=2}"}}));
  // A second top-up leaves the claimed gift claimed.
  topUp();
  EXPECT_EQ(last(CMD_RECHARGE_FIRST, "{}")["enable"].asInt(), 2);
}

TEST_F(OfferWorld, TheLimitedTiersAreBoughtInOrderForTheirGold) {
  const Value tiers = last(CMD_SEVENDAY_LIMIT_BUY, "{}");
  EXPECT_EQ(tiers["FreeRemain"].asString(), "2天13小时");
  std::vector<int> statuses;
  for (int n = 1; n <= 7; ++n) statuses.push_back(tiers["line" + std::to_string(n)]["enable"].asInt(-1));
  // 2 is a bought tier, 1 the one that can be bought now, 0 one that waits for the tier before it.
  // The account starts with two tiers bought, so tier 3 is next.
  EXPECT_EQ(statuses, (std::vector<int>{2, 2, 1, 0, 0, 0, 0}));
  EXPECT_EQ(tiers["line3"]["gold"].asInt(), 60);

  // A refusal names only the tier that was asked for, with its state unchanged.
  EXPECT_EQ(handle(CMD_SEVENDAY_LIMIT_BUY_GET, "{kind=4}"),
            (list{{CMD_HINT_WINDOW, "{message='请先购买上一重'}"}, {CMD_SEVENDAY_LIMIT_BUY, "{line4={enable=0}}"}}));
  // Tier 3 costs 60, so 100 gold becomes 40. The red point stays at 1 while tier 4 moves from 0 to
  // 1, as the refusal for lack of gold shows further down.
  EXPECT_EQ(handle(CMD_SEVENDAY_LIMIT_BUY_GET, "{kind=3}"),
            (list{{CMD_BASE_CHANGED, "{gold=40}"},
                  {CMD_RED_POINTS, "{name='seven_buy',enable=1}"},
                  {CMD_HINT_WINDOW, "{message='购买成功'}"},
                  {CMD_SEVENDAY_LIMIT_BUY, "{line3={enable=2}}"}}));
  EXPECT_EQ(handle(CMD_SEVENDAY_LIMIT_BUY_GET, "{kind=3}"),
            (list{{CMD_HINT_WINDOW, "{message='已购买'}"}, {CMD_SEVENDAY_LIMIT_BUY, "{line3={enable=2}}"}}));
  // Tier 4 is open now, but too dear.
  EXPECT_EQ(handle(CMD_SEVENDAY_LIMIT_BUY_GET, "{kind=4}"),
            (list{{CMD_HINT_WINDOW, "{message='金锭不足'}"}, {CMD_SEVENDAY_LIMIT_BUY, "{line4={enable=1}}"}}));
  // A kind outside 1 to 7, a fraction or a missing kind gets no message at all, unlike a valid
  // tier that can't be bought, which gets a hint.
  for (const char* wrong : {"{kind=8}", "{kind=0}", "{kind=2.5}", "{}"})
    EXPECT_EQ(handle(CMD_SEVENDAY_LIMIT_BUY_GET, wrong), list{}) << wrong;
}

TEST_F(OfferWorld, TheSevenDayGiftGivesItsOpenDaysOnce) {
  const Value days = last(CMD_SEVENDAY_GIFT, "{}");
  // The states read as for the tiers: day 1 is taken, day 3 is open, day 4 is still to come.
  EXPECT_EQ(days["line1"]["enable"].asInt(-1), 2);
  EXPECT_EQ(days["line3"]["enable"].asInt(-1), 1);
  EXPECT_EQ(days["line4"]["enable"].asInt(-1), 0);
  // The gift days carry no price, whereas a limited tier has its gold.
  EXPECT_FALSE(days["line1"].has("gold"));
  // Day 3 is still open after day 2 is taken, so the red point stays at 1; taking day 3 next turns
  // it to 0.
  EXPECT_EQ(handle(CMD_SEVENDAY_GIFT_GET, "{kind=2}"),
            (list{{CMD_RED_POINTS, "{name='seven_gift',enable=1}"},
                  {CMD_HINT_WINDOW, "{message='领取成功'}"},
                  {CMD_SEVENDAY_GIFT, "{line2={enable=2}}"}}));
  EXPECT_EQ(handle(CMD_SEVENDAY_GIFT_GET, "{kind=3}").front(), (World::message{CMD_RED_POINTS, "{name='seven_gift',enable=0}"}));
  EXPECT_EQ(handle(CMD_SEVENDAY_GIFT_GET, "{kind=5}"),
            (list{{CMD_HINT_WINDOW, "{message='未到领取时间'}"}, {CMD_SEVENDAY_GIFT, "{line5={enable=0}}"}}));
}

TEST_F(OfferWorld, TheSignInIsOnceAPlayWithTheAnimation) {
  const Value calendar = last(CMD_REGIST_LIST, "{}");
  // Five days are already signed at the start, so the click below makes the count 6 and grants
  // item 6.
  EXPECT_EQ(calendar["TotalCount"].asInt(), 5);
  EXPECT_EQ(calendar["CanRegist"].asInt(), 1);
  EXPECT_TRUE(calendar["item30"].isTable());
  EXPECT_EQ(calendar["item3"]["vip"].asInt(), 1);
  // An item without the VIP mark lacks the field altogether; it is not sent as 0.
  EXPECT_FALSE(calendar["item4"].has("vip"));
  EXPECT_EQ(handle(CMD_REGIST_CLICK, "{}"),
            (list{{CMD_RED_POINTS, "{name='homepage_regist',enable=0}"},
                  {CMD_HINT_WINDOW, "{message='签到成功'}"},
                  {CMD_REGIST_IDX, "{TotalCount=6,CanRegist=0,grantIdx=6,effect=1}"}}));
  // The second click repeats the same count and grantIdx, but effect=0 keeps the animation from
  // being asked for again.
  EXPECT_EQ(handle(CMD_REGIST_CLICK, "{}"),
            (list{{CMD_HINT_WINDOW, "{message='今日已签到'}"},
                  {CMD_REGIST_IDX, "{TotalCount=6,CanRegist=0,grantIdx=6,effect=0}"}}));
  EXPECT_EQ(last(CMD_REGIST_LIST, "{}")["CanRegist"].asInt(-1), 0);
}

TEST_F(OfferWorld, TheHomePageOpensTheOfferLanternsWithTheirRedPoints) {
  // Turns each message into a short text, "lantern 13" or "seven_gift=1", so one comparison checks
  // content and order together. Every call asks for the home page anew and so shows the current
  // state.
  const auto names = [&] {
    std::vector<std::string> out;
    for (const World::message& m : handle(CMD_HOME_PAGE, "{}")) {
      const Value b = bodyOf(m);
      out.push_back(m.first == CMD_LANTERN_OPEN ? "lantern " + b["kind"].asString()
                                                : b["name"].asString() + "=" + b["enable"].asString());
    }
    return out;
  };
  EXPECT_EQ(names(), (std::vector<std::string>{"lantern 1", "lantern 13", "lantern 14", "lantern 15",
                                               "homepage_regist=1", "seven_gift=1", "act_first_recharge=0",
                                               "seven_buy=1"}));
  topUp();
  // The top-up and the sign-in should change one red point each; the two seven-day points must
  // stay as they were.
  handle(CMD_REGIST_CLICK, "{}");
  const std::vector<std::string> after = names();
  // Skips the four lantern entries at the front and compares only the red points.
  EXPECT_EQ(std::vector<std::string>(after.begin() + 4, after.end()),
            (std::vector<std::string>{"homepage_regist=0", "seven_gift=1", "act_first_recharge=1", "seven_buy=1"}));
}

}  // namespace
