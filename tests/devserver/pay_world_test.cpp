// The world's top-ups: the eight offers, an order for a price that is one of them (and a refusal for
// any other), the sandbox's confirmation a second later or nothing with it off, and the VIP record.
#include <gtest/gtest.h>

#include "app/common/ParseScriptData.h"
#include "app/common/cmd.h"
#include "world/World.h"

namespace {

using devserver::World;
using list = std::vector<World::message>;

// The fixture works on the whole outbox, not just the replies: what a top-up confirms is listed in
// `later` with its delay, so the tests read it without a clock.
class PayWorld : public ::testing::Test {
 protected:
  void SetUp() override {
    // A reference into the player's own record, so these settings are what the world reads when it
    // handles an order.
    Value& c = world.player("a").character;
    c.set("gold", Value(100));
    c.set("viplevel", Value(1));
    c.set("short", Value("青云"));
    c.set("level", Value(15));
  }
  World::outbox handle(int msg, const std::string& body) {
    return world.handleAll("a", static_cast<std::uint32_t>(msg), body);
  }
  static Value bodyOf(const World::message& m) { return *parsePayloadRecord(m.second); }
  // Asks for the record anew each time, so it shows the credit of the orders before it. at(0)
  // throws on an empty answer, which gtest reports as a failure.
  Value vip() {
    World::outbox out = handle(CMD_VIP_QUERY, "{}");
    EXPECT_EQ(out.replies.size(), 1u);
    return bodyOf(out.replies.at(0));
  }

  World world{1};
};

TEST_F(PayWorld, TheListNamesEightOffersWithTheirPricesAndPictures) {
  World::outbox out = handle(CMD_RECHARGE_LIST, "{}");
  ASSERT_EQ(out.replies.size(), 1u);
  const Value list = bodyOf(out.replies[0]);
  const int prices[] = {6, 12, 30, 50, 98, 198, 328, 648};
  for (int n = 1; n <= 8; ++n) {
    const Value& item = list["item" + std::to_string(n)];
    EXPECT_EQ(item["rmb"].asInt(), prices[n - 1]);
    EXPECT_EQ(item["img"].asString(), "recharge_" + std::to_string(n));
    // The caption gives ten gold for each yuan: the offer at 6 reads 60, the one at 648 reads
    // 6480.
    EXPECT_EQ(item["caption"].asString(), std::to_string(prices[n - 1] * 10) + "金锭");
  }
  EXPECT_TRUE(list["item9"].isNil());
}

TEST_F(PayWorld, AnOrderIsForAnOfferedPriceOnlyAndEachHasItsOwnId) {
  struct Case {
    const char* body;
    bool order;
  };
  // The price must be a number from the list: 7 and -6 are not offered, and '6' in quotes is text,
  // so it is refused like a missing price.
  const Case cases[] = {{"{rmb=6}", true},   {"{rmb=648}", true}, {"{rmb=7}", false},
                        {"{rmb='6'}", false}, {"{}", false},       {"{rmb=-6}", false}};
  std::vector<std::string> ids;
  for (const Case& c : cases) {
    World::outbox out = handle(CMD_RECHARGE_RMB, c.body);
    ASSERT_EQ(out.replies.size(), 1u) << c.body;
    EXPECT_EQ(out.replies[0].first, static_cast<std::uint32_t>(c.order ? CMD_RECHARGE_RMB : CMD_HINT_WINDOW))
        << c.body;
    // A refusal is a hint without order fields, so only accepted orders reach the checks below.
    if (!c.order) continue;
    const Value order = bodyOf(out.replies[0]);
    ids.push_back(order["EXT"].asString());
    EXPECT_EQ(ids.back().rfind("DEV", 0), 0u);
    EXPECT_EQ(order["Product_Price"].asString(), parsePayloadRecord(c.body)->operator[]("rmb").asString());
    // The order takes the role's name from the character's "short" field set in SetUp.
    EXPECT_EQ(order["Role_Name"].asString(), "青云");
  }
  ASSERT_EQ(ids.size(), 2u);
  EXPECT_NE(ids[0], ids[1]);
}

TEST_F(PayWorld, TheSandboxCreditsAndConfirmsASecondLater) {
  world.setPaySandbox(true);
  // The account already counts 6 before any order here, so a top-up of 30 brings the sum to 36.
  EXPECT_EQ(vip()["sum_recharge"].asInt(), 6);
  World::outbox out = handle(CMD_RECHARGE_RMB, "{rmb=30}");
  EXPECT_EQ(out.changes, list{});
  // 30 is also the month card's price: its red point comes with the confirmation.
  ASSERT_EQ(out.later.size(), 3u);
  EXPECT_EQ(out.later[0].first, 1.0);
  // 30 yuan give 300 gold, so 100 becomes 400, and the sum of 36 goes with VIP level 2. The value
  // in the success message is the gold added, not the price.
  EXPECT_EQ(out.later[0].second, (World::message{CMD_BASE_CHANGED, "{gold=400,viplevel=2}"}));
  EXPECT_EQ(out.later[1].second, (World::message{CMD_RECHARGE_SUCCESS, "{value=300}"}));
  EXPECT_EQ(out.later[2].second, (World::message{CMD_RED_POINTS, "{name='act_month_gift',enable=1}"}));
  // No time has passed, yet the sum, the level and the gold have changed: the credit is made at
  // once and only the messages wait.
  EXPECT_EQ(vip()["sum_recharge"].asInt(), 36);
  EXPECT_EQ(vip()["viplevel"].asInt(), 2);
  EXPECT_EQ(world.player("a").character["gold"].asInt(), 400);
}

TEST_F(PayWorld, AFirstTopUpMakesTheFirstRechargeGiftClaimable) {
  world.setPaySandbox(true);
  // Account "b" is not touched by SetUp, so its level is set to 0 here; "a" stands at level 1 and
  // gets no first-recharge point in the test above.
  world.player("b").character.set("viplevel", Value(0));
  World::outbox out = world.handleAll("b", CMD_RECHARGE_RMB, "{rmb=6}");
  ASSERT_EQ(out.later.size(), 3u);
  EXPECT_EQ(out.later[2].second, (World::message{CMD_RED_POINTS, "{name='act_first_recharge',enable=1}"}));
  EXPECT_EQ(world.player("b").recharge["first"].asInt(), 1);
  // A second top-up brings only the change and the success message, without the red point.
  EXPECT_EQ(world.handleAll("b", CMD_RECHARGE_RMB, "{rmb=6}").later.size(), 2u);
}

TEST_F(PayWorld, WithoutTheSandboxAnOrderCreditsNothing) {
  // The sandbox is off unless a test turns it on. The order is still answered, but nothing is
  // scheduled and gold, sum and level stay as they were.
  World::outbox out = handle(CMD_RECHARGE_RMB, "{rmb=30}");
  EXPECT_EQ(out.replies.size(), 1u);
  EXPECT_TRUE(out.later.empty());
  EXPECT_EQ(world.player("a").character["gold"].asInt(), 100);
  EXPECT_EQ(vip()["sum_recharge"].asInt(), 6);
  EXPECT_EQ(vip()["viplevel"].asInt(), 1);
}

}  // namespace
