// The world's activities: the daily buy once per line for its gold, the month card after a top-up of
// 30, the twelve VIP lines by the account's level, the gift code once, and the red points of the
// three pages.
#include <gtest/gtest.h>

#include "app/common/ParseScriptData.h"
#include "app/common/cmd.h"
#include "world/Subsystems.h"
#include "world/World.h"

namespace {

using devserver::World;
using list = std::vector<World::message>;

// Each test hands command bodies straight to a World, with no socket or clock between, and checks
// the command and body pairs it returns, often as exact text in exact order. SetUp fixes the
// player's gold and VIP level, from which the expected amounts and open lines follow. gtest builds
// a new fixture, and so a new World, for each test, but inside a test the state carries over from
// call to call, so moving a statement changes what the later ones see.
class ActivityWorld : public ::testing::Test {
 protected:
  void SetUp() override {
    Value& c = world.player("a").character;
    c.set("gold", Value(100));
    c.set("viplevel", Value(2));
  }
  list handle(int msg, const std::string& body) {
    return world.handle("a", static_cast<std::uint32_t>(msg), body);
  }
  // The body must parse, as the result is dereferenced without a check.
  static Value bodyOf(const World::message& m) { return *parsePayloadRecord(m.second); }
  // The last message of the answer, read.
  Value last(int msg, const std::string& body) {
    list out = handle(msg, body);
    // EXPECT does not leave the function, so the next line handles the empty answer again: back()
    // on an empty list would be undefined behaviour.
    EXPECT_FALSE(out.empty());
    return out.empty() ? Value::table() : bodyOf(out.back());
  }
  long long gold() { return world.player("a").character["gold"].asInt64(0); }

  World world{3};
};

TEST_F(ActivityWorld, EachDailyLineIsBoughtOnceForItsGold) {
  const Value lines = last(CMD_LIMIT_BUY, "{}");
  EXPECT_EQ(lines["line1"]["needgold"].asInt(), 60);
  EXPECT_EQ(lines["line1"]["enable"].asInt(), 1);
  EXPECT_TRUE(lines["line2"]["item3"].isTable());
  EXPECT_EQ(handle(CMD_LIMIT_BUY_GET, "{kind=1}"),
            (list{{CMD_BASE_CHANGED, "{gold=40}"},
                  {CMD_RED_POINTS, "{name='act_limit_buy',enable=1}"},
                  {CMD_HINT_WINDOW, "{message='购买成功'}"},
                  {CMD_LIMIT_BUY_GET, "{idx=1,enable=0}"}}));
  // No CMD_BASE_CHANGED this time: a repeat takes no gold.
  EXPECT_EQ(handle(CMD_LIMIT_BUY_GET, "{kind=1}"),
            (list{{CMD_HINT_WINDOW, "{message='今日已购买'}"}, {CMD_LIMIT_BUY_GET, "{idx=1,enable=0}"}}));
  // Too dear: the line stays open.
  EXPECT_EQ(handle(CMD_LIMIT_BUY_GET, "{kind=2}"),
            (list{{CMD_HINT_WINDOW, "{message='元宝不足'}"}, {CMD_LIMIT_BUY_GET, "{idx=2,enable=1}"}}));
  EXPECT_EQ(gold(), 40);
  EXPECT_EQ(last(CMD_LIMIT_BUY, "{}")["line1"]["enable"].asInt(), 0);
  // A kind outside the lines, a fraction or a missing kind gets no message at all, while a refused
  // purchase gets a hint and the line's state.
  for (const char* wrong : {"{kind=4}", "{kind=0}", "{kind=1.5}", "{}"}) EXPECT_EQ(handle(CMD_LIMIT_BUY_GET, wrong), list{}) << wrong;
}

TEST_F(ActivityWorld, TheMonthCardIsClaimedOnceAfterATopUpOfThirty) {
  Value card = last(CMD_MONTH_CARD, "{}");
  // With -1 as the fallback, a missing field cannot pass for a real 0.
  EXPECT_EQ(card["enable"].asInt(-1), 0);
  EXPECT_EQ(card["remain"].asInt(-1), 0);
  EXPECT_TRUE(card["item3"].isTable());
  EXPECT_EQ(last(CMD_MONTH_CARD_GET, "{}"), *parsePayloadRecord("{enable=0}"));

  // A top-up of 6 leaves the card shut and gives nil; 30 opens it and gives the red point's body.
  EXPECT_TRUE(devserver::activityTopUp(world.player("a"), 6).isNil());
  EXPECT_EQ(devserver::activityTopUp(world.player("a"), 30), *parsePayloadRecord("{name='act_month_gift',enable=1}"));
  card = last(CMD_MONTH_CARD, "{}");
  EXPECT_EQ(card["enable"].asInt(), 1);
  EXPECT_EQ(card["remain"].asInt(), 30);
  // The claim moves enable from 1 (ready) to 2 (taken today); before the top-up it was 0.
  EXPECT_EQ(handle(CMD_MONTH_CARD_GET, "{}"),
            (list{{CMD_RED_POINTS, "{name='act_month_gift',enable=0}"},
                  {CMD_HINT_WINDOW, "{message='领取成功'}"},
                  {CMD_MONTH_CARD, "{enable=2}"}}));
  EXPECT_EQ(handle(CMD_MONTH_CARD_GET, "{}"),
            (list{{CMD_HINT_WINDOW, "{message='今日已领取'}"}, {CMD_MONTH_CARD, "{enable=2}"}}));
}

TEST_F(ActivityWorld, TwelveVipLinesByTheAccountsLevelEachClaimedOnce) {
  const Value lines = last(CMD_VIP_WELFARE, "{}");
  for (int n = 1; n <= 12; ++n) {
    const Value& line = lines["line" + std::to_string(n)];
    EXPECT_EQ(line["vip"].asInt(), n);
    EXPECT_EQ(line["enable"].asInt(), n <= 2 ? 1 : 0) << n;
    EXPECT_TRUE(line["item1"].isTable());
  }
  EXPECT_TRUE(lines["line12"]["item4"].isTable());
  EXPECT_FALSE(lines["line1"]["item2"].isTable());
  EXPECT_EQ(handle(CMD_VIP_WELFARE_GET, "{kind=2}"),
            (list{{CMD_RED_POINTS, "{name='act_vip_gift',enable=1}"},
                  {CMD_HINT_WINDOW, "{message='领取成功'}"},
                  {CMD_VIP_WELFARE, "{kind=2,enable=2}"}}));
  EXPECT_EQ(handle(CMD_VIP_WELFARE_GET, "{kind=3}"),
            (list{{CMD_HINT_WINDOW, "{message='VIP等级不足'}"}, {CMD_VIP_WELFARE, "{kind=3,enable=0}"}}));
  EXPECT_EQ(handle(CMD_VIP_WELFARE_GET, "{kind=1}").front(),
            (World::message{CMD_RED_POINTS, "{name='act_vip_gift',enable=0}"}));
  EXPECT_EQ(last(CMD_VIP_WELFARE_GET, "{kind=1}"), *parsePayloadRecord("{kind=1,enable=2}"));
  EXPECT_EQ(handle(CMD_VIP_WELFARE_GET, "{kind=13}"), list{});
}

TEST_F(ActivityWorld, TheGiftCodeGivesOnceBareOrQuoted) {
  // The bare form is redeemed, 100 + 50 = 150 gold, so the quoted form below must be recognised as
  // the same, used code.
  EXPECT_EQ(handle(CMD_GET_CDKEY, "{cdkey=ABC123}"),
            (list{{CMD_BASE_CHANGED, "{gold=150}"}, {CMD_HINT_WINDOW, "{message='兑换成功，获得元宝50'}"}}));
  EXPECT_EQ(handle(CMD_GET_CDKEY, "{cdkey='ABC123'}"), (list{{CMD_HINT_WINDOW, "{message='该CDKEY已使用'}"}}));
  // One character more than the real code, then only its tail: neither partial match counts.
  EXPECT_EQ(handle(CMD_GET_CDKEY, "{cdkey=ABC1234}"), (list{{CMD_HINT_WINDOW, "{message='CDKEY无效'}"}}));
  EXPECT_EQ(handle(CMD_GET_CDKEY, "{cdkey='123'}"), (list{{CMD_HINT_WINDOW, "{message='CDKEY无效'}"}}));
  EXPECT_EQ(gold(), 150);
}

}  // namespace
