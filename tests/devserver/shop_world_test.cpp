// The world's shop: eight lots and the time, the time alone on the next ask, buying by id and all at
// once with the purse checked, the paid refresh, and the money exchange with its allowance.
#include <gtest/gtest.h>

#include "app/common/ParseScriptData.h"
#include "app/common/cmd.h"
#include "world/World.h"

namespace {

using devserver::World;
using list = std::vector<World::message>;

class ShopWorld : public ::testing::Test {
 protected:
  // The amounts in the tests follow from this purse: a refresh leaves 80 of the 100 gold, and one
  // exchange turns 1000 silver into 6000. The reference c writes straight into the world's record
  // of the player.
  void SetUp() override {
    Value& c = world.player("a").character;
    c.set("gold", Value(100));
    c.set("silver", Value(1000));
    c.set("viplevel", Value(1));
  }
  list handle(int msg, const std::string& body) {
    return world.handle("a", static_cast<std::uint32_t>(msg), body);
  }
  // The message must hold a readable record, since the parse result is dereferenced directly.
  static Value bodyOf(const World::message& m) { return *parsePayloadRecord(m.second); }
  // Asks for the goods and must be the first ask of a test, because a later one is answered with
  // the time alone. With no answer it returns an empty table, so the caller's own checks fail
  // instead of an index past the end.
  Value firstList() {
    list out = handle(CMD_SHOP_LIST, "{}");
    EXPECT_EQ(out.size(), 1u);
    return out.empty() ? Value::table() : bodyOf(out[0]);
  }
  // Reads the record afresh on each call, so it shows what the world really took, apart from what
  // its messages say.
  long long purse(const char* which) { return world.player("a").character[which].asInt64(0); }

  World world{3};
};

TEST_F(ShopWorld, EightLotsAndTheTimeThenTheTimeAlone) {
  const Value goods = firstList();
  for (int slot = 1; slot <= 8; ++slot) {
    const Value& lot = goods["item" + std::to_string(slot)];
    EXPECT_TRUE(lot.isTable()) << slot;
    // A buy with id 9 means all lots, so a lot numbered 9 could not be bought alone.
    EXPECT_NE(lot["idx"].asInt(), 9);
  }
  // The default of -1 makes a missing NextTime fail the check.
  EXPECT_GE(goods["NextTime"].asInt64(-1), 0);
  EXPECT_EQ(handle(CMD_SHOP_LIST, "{}"), (list{{CMD_SHOP_LIST, "{NextTime=7200}"}}));
}

TEST_F(ShopWorld, ABuyTakesThePurseOnceAndALotGoneOrTooDearIsRefused) {
  const Value goods = firstList();
  // A silver lot the purse covers.
  Value chosen;
  // Takes the first lot sold for silver that 1000 covers and stops there; the goods are drawn, so
  // the test cannot name a lot beforehand.
  for (int slot = 1; slot <= 8 && chosen.isNil(); ++slot) {
    const Value& lot = goods["item" + std::to_string(slot)];
    // The discount counts in tenths and the division comes last, so rounding happens once. A price
    // of 50, a Count of 3 and a discount of 8 would cost 1200 / 10 = 120.
    const long long cost = lot["price"].asInt64() * lot["Count"].asInt64() * lot["discount"].asInt64() / 10;
    if (!lot["gold"].flag() && cost <= 1000) chosen = lot;
  }
  ASSERT_FALSE(chosen.isNil());
  const long long cost = chosen["price"].asInt64() * chosen["Count"].asInt64() * chosen["discount"].asInt64() / 10;
  const std::string id = chosen["idx"].asString();
  list out = handle(CMD_SHOP_BUY, "{id=" + id + "}");
  ASSERT_EQ(out.size(), 2u);
  // The purse change comes before the result, and the order is part of the check.
  EXPECT_EQ(out[0], (World::message{CMD_BASE_CHANGED, "{silver=" + std::to_string(1000 - cost) + "}"}));
  EXPECT_EQ(out[1], (World::message{CMD_SHOP_BUY, "{result=1,id=" + id + "}"}));
  // The same lot again: gone.
  out = handle(CMD_SHOP_BUY, "{id=" + id + "}");
  ASSERT_EQ(out.size(), 2u);
  EXPECT_EQ(out[0].first, static_cast<std::uint32_t>(CMD_HINT_WINDOW));
  EXPECT_EQ(out[1], (World::message{CMD_SHOP_BUY, "{result=0,id=" + id + "}"}));
  // Still one cost below 1000: the refused second buy took nothing.
  EXPECT_EQ(purse("silver"), 1000 - cost);
}

TEST_F(ShopWorld, BuyAllAnswersEachLotBoughtAndRefusesWithNothingAffordable) {
  firstList();
  // Raised only after the goods are drawn, and high enough in both currencies that no lot is left
  // out for its price.
  world.player("a").character.set("gold", Value(1000000));
  world.player("a").character.set("silver", Value(1000000));
  list out = handle(CMD_SHOP_BUY, "{id=9}");
  int bought = 0;
  // Purse changes may stand among the answers, so only the buy results are counted, one for each
  // of the eight lots.
  for (const World::message& m : out)
    if (m.first == CMD_SHOP_BUY) {
      EXPECT_EQ(bodyOf(m)["result"].asInt(), 1);
      ++bought;
    }
  EXPECT_EQ(bought, 8);
  // The purse is still large, so this refusal comes from having no lots left. The answer repeats
  // the id 9 that was asked for.
  EXPECT_EQ(handle(CMD_SHOP_BUY, "{id=9}").back(), (World::message{CMD_SHOP_BUY, "{result=0,id=9}"}));
}

TEST_F(ShopWorld, ARefreshCostsGoldAndDrawsNewGoods) {
  const Value before = firstList();
  list out = handle(CMD_SHOP_REFRESH, "{}");
  ASSERT_EQ(out.size(), 2u);
  // The refresh costs 20 gold: 100 - 20 = 80.
  EXPECT_EQ(out[0], (World::message{CMD_BASE_CHANGED, "{gold=80}"}));
  const Value after = bodyOf(out[1]);
  EXPECT_TRUE(after["item8"].isTable());
  // New goods also get new ids, so an id from the old list does not name the lot now in that slot.
  EXPECT_NE(after["item1"]["idx"], before["item1"]["idx"]);
  world.player("a").character.set("gold", Value(5));
  EXPECT_EQ(handle(CMD_SHOP_REFRESH, "{}").size(), 1u);  // a hint only
  EXPECT_EQ(purse("gold"), 5);
}

TEST_F(ShopWorld, TheFirstExchangeIsFreeThenGoldUntilTheAllowance) {
  list out = handle(CMD_SHOP_EXCHANGE_MONEY, "{all=0}");
  ASSERT_EQ(out.size(), 3u);
  // Gold stays at 100 because the first exchange is free, and silver grows by 5000.
  EXPECT_EQ(out[0], (World::message{CMD_BASE_CHANGED, "{gold=100,silver=6000}"}));
  EXPECT_EQ(out[1], (World::message{CMD_RED_POINTS, "{name='shop_exchange_money',enable=0}"}));
  EXPECT_EQ(out[2],
            (World::message{CMD_SHOP_EXCHANGE_MONEY, "{exchange_count=1,max_exchange_count=7,vipLevel=1}"}));
  // All: six more, ten gold each, up to the VIP's allowance of seven.
  out = handle(CMD_SHOP_EXCHANGE_MONEY, "{all=1}");
  // Six exchanges cost 6 * 10 = 60 gold, leaving 40, and add 6 * 5000 = 30000 silver to the 6000.
  // They are reported as one change.
  EXPECT_EQ(out.front(), (World::message{CMD_BASE_CHANGED, "{gold=40,silver=36000}"}));
  EXPECT_EQ(out.back(),
            (World::message{CMD_SHOP_EXCHANGE_MONEY, "{exchange_count=7,max_exchange_count=7,vipLevel=1}"}));
  // The 40 gold left would pay for another exchange, so it is the count of 7 that refuses this
  // one.
  out = handle(CMD_SHOP_EXCHANGE_MONEY, "{all=0}");
  ASSERT_EQ(out.size(), 2u);
  EXPECT_EQ(out[0].first, static_cast<std::uint32_t>(CMD_HINT_WINDOW));
  EXPECT_EQ(purse("gold"), 40);
}

}  // namespace
