// The world's character items: the start items of the scenario split into lists and details, the
// detail replies, the lock, taking off and putting on, selling and breaking up, with the list
// messages before any answer and the refusals a real server makes.
#include <gtest/gtest.h>

#include "Scenario.h"
#include "app/common/ParseScriptData.h"
#include "app/common/cmd.h"
#include "world/World.h"

namespace {

using devserver::World;
using message = World::message;
using list = std::vector<message>;

Value rec(const char* text) {
  return *parsePayloadRecord(text);
}

class CharacterWorld : public ::testing::Test {
 protected:
  void SetUp() override {
    Value worn = Value::table();
    worn.set(
        "Boots",
        rec("{ItemID=1043,ImageIdx=81,bordercolor=3,Lock=0,type=9,level=8,particle={value=3,max_value=8},"
            "short='踏雪靴',ext1={name='闪避',value=6},exp=30,price=1200}"));
    worn.set("Ring", Value::table());
    Value bag = Value::table();
    bag.push(
        rec("{ItemID=2002,SortIdx=100061,ImageIdx=61,Lock=0,type=7,level=14,short='碧玉指环',price=3000}"));
    bag.push(rec("{ItemID=2003,SortIdx=100012,ImageIdx=12,Lock=1,type=9,level=0,short='朴刀',price=400}"));
    bag.push(rec("{ItemID=2101,SortIdx=200201,ImageIdx=101,Count=12,Lock=0,short='强化石',price=100}"));
    world.setStartItems(worn, bag);
    world.player("a").character.set("silver", Value(1000));
  }
  list handle(int msg, const char* body) { return world.handle("a", static_cast<std::uint32_t>(msg), body); }
  devserver::WorldPlayer& me() { return world.player("a"); }

  World world{1};
};

TEST_F(CharacterWorld, ListsCarryTheListFieldsAndTheDetailRepliesTheWholeRecord) {
  EXPECT_EQ(handle(CMD_EQUIP_LIST, "{}"),
            (list{{CMD_EQUIP_LIST,
                   "{Boots={ItemID=1043,ImageIdx=81,bordercolor=3,Lock=0,type=9,level=8,"
                   "particle={value=3,max_value=8}},Ring={}}"}}));
  const list bag = handle(CMD_ITEM_LIST, "{}");
  ASSERT_EQ(bag.size(), 1u);
  EXPECT_EQ(bag[0].first, CMD_ITEM_LIST);
  EXPECT_EQ(rec(bag[0].second.c_str())["item2101"]["Count"].asInt(), 12);
  EXPECT_FALSE(rec(bag[0].second.c_str())["item2101"].has("short"));
  const list detail = handle(CMD_EQUIP_DETAIL, "{ItemID=1043}");
  ASSERT_EQ(detail.size(), 1u);
  EXPECT_EQ(detail[0].first, CMD_EQUIP_DETAIL);
  Value boots = rec(detail[0].second.c_str());
  EXPECT_EQ(boots["short"].asString(), "踏雪靴");
  EXPECT_EQ(boots["ext1"]["value"].asInt(), 6);
  EXPECT_EQ(boots["exp"].asInt(), 30);
  EXPECT_EQ(rec(handle(CMD_ITEM_DETAIL, "{ItemID=2002}").at(0).second.c_str())["price"].asInt(), 3000);
  // A worn item is no bag item and the reverse; a template request (with a count) is not the bag's.
  EXPECT_TRUE(handle(CMD_ITEM_DETAIL, "{ItemID=1043}").empty());
  EXPECT_TRUE(handle(CMD_EQUIP_DETAIL, "{ItemID=2002}").empty());
  EXPECT_TRUE(handle(CMD_ITEM_DETAIL, "{ItemID=2002,count=1}").empty());
  EXPECT_EQ(me().nextItemId, 2102);
}

TEST_F(CharacterWorld, TheLockFollowsItsKindAndIsAnsweredWithTheIdAsSent) {
  EXPECT_EQ(handle(CMD_ITEM_LOCK, "{itemid=1043, kind=2, lock=1}"),
            (list{{CMD_ITEM_LOCK, "{itemid=1043,kind=2,lock=1}"}}));
  EXPECT_EQ(me().worn["Boots"]["Lock"].asInt(), 1);
  // The wrong kind for the item, an unknown item or a lock that is neither 0 nor 1: no answer.
  for (const char* body :
       {"{itemid=1043,kind=1,lock=0}", "{itemid=77,kind=2,lock=0}", "{itemid=1043,kind=2,lock=5}"})
    EXPECT_TRUE(handle(CMD_ITEM_LOCK, body).empty()) << body;
  EXPECT_EQ(handle(CMD_ITEM_LOCK, "{itemid=2003,kind=1,lock=0}"),
            (list{{CMD_ITEM_LOCK, "{itemid=2003,kind=1,lock=0}"}}));
  EXPECT_EQ(me().bag["item2003"]["Lock"].asInt(), 0);
}

TEST_F(CharacterWorld, TakingOffAndPuttingOnMoveTheItemWithTheListMessages) {
  const list off = handle(CMD_EQUIP_TAKEOFF, "{ItemID=1043}");
  ASSERT_EQ(off.size(), 3u);
  EXPECT_EQ(off[0], (message{CMD_EQUIP_DEL, "{ItemID=1043}"}));
  EXPECT_EQ(off[1].first, CMD_ITEM_ADD);
  // The bag's equipment marker comes on, and goes off when a piece is put on.
  EXPECT_EQ(off[2], (message{CMD_RED_POINTS, "{name='bag_equip',enable=1}"}));
  EXPECT_EQ(me().worn["Boots"].fieldCount(), 0u);
  EXPECT_EQ(me().bag["item1043"]["level"].asInt(), 8);
  EXPECT_TRUE(handle(CMD_EQUIP_TAKEOFF, "{ItemID=1043}").empty());
  // Back on; then another pair (2003) into the same slot sends the worn one back to the bag.
  const list on = handle(CMD_ITEM_EQUIP, "{ItemID=1043}");
  ASSERT_EQ(on.size(), 3u);
  EXPECT_EQ(on[2], (message{CMD_RED_POINTS, "{name='bag_equip',enable=0}"}));
  const list swap = handle(CMD_ITEM_EQUIP, "{ItemID=2003}");
  ASSERT_EQ(swap.size(), 5u);
  EXPECT_EQ(swap[0], (message{CMD_ITEM_DEL, "{ItemID=2003}"}));
  EXPECT_EQ(swap[1], (message{CMD_EQUIP_DEL, "{ItemID=1043}"}));
  EXPECT_EQ(swap[2].first, CMD_ITEM_ADD);
  EXPECT_EQ(swap[3].first, CMD_EQUIP_ADD);
  EXPECT_EQ(me().worn["Boots"]["ItemID"].asInt(), 2003);
  EXPECT_TRUE(me().bag.has("item1043"));
  // A stone is no equipment.
  EXPECT_TRUE(handle(CMD_ITEM_EQUIP, "{ItemID=2101}").empty());
}

TEST_F(CharacterWorld, SellingAndBreakingUpRefuseALockedItem) {
  EXPECT_TRUE(handle(CMD_ITEM_SELL, "{ItemID=2003}").empty());
  EXPECT_TRUE(handle(CMD_ITEM_BROKE, "{ItemID=2003}").empty());
  EXPECT_EQ(handle(CMD_ITEM_SELL, "{ItemID=2101}"),
            (list{{CMD_ITEM_DEL, "{ItemID=2101}"}, {CMD_BASE_CHANGED, "{silver=2200}"}}));
  // Breaking up gives a stone: a new stack, as the old one was sold.
  const list broke = handle(CMD_ITEM_BROKE, "{ItemID=2002}");
  ASSERT_EQ(broke.size(), 2u);
  EXPECT_EQ(broke[0], (message{CMD_ITEM_DEL, "{ItemID=2002}"}));
  EXPECT_EQ(rec(broke[1].second.c_str())["ItemID"].asInt(), 2102);
  EXPECT_EQ(rec(broke[1].second.c_str())["SortIdx"].asInt(), 200201);
  EXPECT_EQ(rec(handle(CMD_ITEM_DETAIL, "{ItemID=2102}").at(0).second.c_str())["short"].asString(), "强化石");
}

TEST(CharacterUse, AStackShrinksOrGoesAndAPouchGivesItsSilver) {
  World world{1};
  Value bag = Value::table();
  bag.push(rec("{ItemID=2201,SortIdx=300001,ImageIdx=111,Count=12,Lock=0,CanUse=1,short='金创药'}"));
  bag.push(rec("{ItemID=2301,SortIdx=300101,Count=1,Lock=0,CanUse=0,gives={silver=1000},short='钱袋'}"));
  bag.push(rec("{ItemID=2401,SortIdx=400001,Count=4,Lock=0,short='残片'}"));
  bag.push(rec("{ItemID=2002,SortIdx=100061,type=7,level=1,CanUse=1}"));
  world.setStartItems(Value::table(), bag);
  world.player("a").character.set("silver", Value(500));
  auto use = [&](const char* body) { return world.handle("a", CMD_ITEM_USE, body); };
  EXPECT_EQ(use("{ItemID=2201,count=10}"),
            (list{{CMD_ITEM_ADD, "{ItemID=2201,SortIdx=300001,ImageIdx=111,Count=2,Lock=0}"},
                  {CMD_HINT_WINDOW, "{message='使用了 金创药 ×10'}"}}));
  // Neither more than the stack, nor a count that is no whole number above 0, nor equipment, nor an
  // item without CanUse.
  for (const char* body :
       {"{ItemID=2201,count=3}", "{ItemID=2201,count=0}", "{ItemID=2201,count=1.5}", "{ItemID=2201}",
        "{ItemID=2002,count=1}", "{ItemID=2401,count=1}", "{ItemID=9999,count=1}"})
    EXPECT_TRUE(use(body).empty()) << body;
  EXPECT_EQ(use("{ItemID=2201,count=2}"),
            (list{{CMD_ITEM_DEL, "{ItemID=2201}"}, {CMD_HINT_WINDOW, "{message='使用了 金创药 ×2'}"}}));
  EXPECT_FALSE(world.player("a").bag.has("item2201"));
  // CanUse counts whatever its value; the pouch's gives reach the character.
  EXPECT_EQ(use("{ItemID=2301,count=1}"), (list{{CMD_ITEM_DEL, "{ItemID=2301}"},
                                                {CMD_BASE_CHANGED, "{silver=1500}"},
                                                {CMD_HINT_WINDOW, "{message='使用了 钱袋 ×1'}"}}));
  EXPECT_EQ(world.player("a").character["silver"].asInt(), 1500);
}

TEST(CharacterScenario, WornAndBagLinesAreChecked) {
  std::string error;
  EXPECT_TRUE(
      devserver::Scenario::parse("worn Boots {ItemID=1,type=9}\nworn Ring {}\nbag {ItemID=2}\n", &error))
      << error;
  for (const char* bad : {"worn Hat {ItemID=1,type=9}", "worn Boots {ItemID=1,type=2}",
                          "worn Boots {ItemID=", "bag {Count=2}"}) {
    EXPECT_FALSE(devserver::Scenario::parse(bad, &error)) << bad;
    EXPECT_EQ(error.rfind("line 1: ", 0), 0u) << error;
  }
}

TEST_F(CharacterWorld, TemplateItemsAndOtherPlayersItemsAreAnsweredFromTheirStatements) {
  Value templates = Value::table();
  templates.set("5001", rec("{ItemID=5001,short='青锋剑',exp=0,level=14}"));
  world.setItemTemplates(templates);
  Value others = Value::table();
  others.set("123456789012345678/4", rec("{short='玄铁盔',level=8}"));
  world.setOthersItems(others);
  EXPECT_EQ(handle(CMD_ITEM_DETAIL, "{ItemID=5001,count=2}"),
            (list{{CMD_ITEM_DETAIL_EXT, "{ItemID=5001,short='青锋剑',exp=0,level=14,Count=2}"}}));
  // Without a count it is a bag request; an unknown template gets no answer.
  EXPECT_TRUE(handle(CMD_ITEM_DETAIL, "{ItemID=5001}").empty());
  EXPECT_TRUE(handle(CMD_ITEM_DETAIL, "{ItemID=5002,count=1}").empty());
  // Either command, answered with itself; another part or player, or an id that is no number: nothing.
  for (int msg : {CMD_RANK_EQUIP_DETAIL, CMD_PLAYER_EQUIP_DETAIL})
    EXPECT_EQ(handle(msg, "{idx=123456789012345678,part=4}"),
              (list{{static_cast<std::uint32_t>(msg), "{short='玄铁盔',level=8}"}}));
  for (const char* body :
       {"{idx=123456789012345678,part=9}", "{idx=512,part=4}", "{idx='x',part=4}", "{part=4}"})
    EXPECT_TRUE(handle(CMD_PLAYER_EQUIP_DETAIL, body).empty()) << body;
}

}  // namespace

namespace {

TEST_F(CharacterWorld, EnhancementCostsStonesAndSilverAndSucceedsWhenTheLuckIsFull) {
  // Level 8: 2 stones and 4500 silver an attempt; luck 30 of 90, 20 more per failed attempt.
  const list query = handle(CMD_EQUIP_UPGRADE_QUERY, "{ItemID=1043}");
  ASSERT_EQ(query.size(), 1u);
  EXPECT_EQ(query[0].first, CMD_EQUIP_UPGRADE_QUERY);
  Value preview = rec(query[0].second.c_str());
  EXPECT_EQ(preview["bill"]["name"].asString(), "强化石");
  EXPECT_EQ(preview["bill"]["count"].asInt(), 2);
  EXPECT_EQ(preview["money"]["count"].asInt(), 4500);
  EXPECT_FALSE(preview.has("level"));
  // 1000 silver is too little: no answer, nothing taken.
  EXPECT_TRUE(handle(CMD_EQUIP_UPGRADE, "{ItemID=1043}").empty());
  EXPECT_EQ(me().bag["item2101"]["Count"].asInt(), 12);
  me().character.set("silver", Value(20000));
  const list first = handle(CMD_EQUIP_UPGRADE, "{ItemID=1043}");
  ASSERT_EQ(first.size(), 3u);
  EXPECT_EQ(first[0].first, CMD_ITEM_ADD);
  EXPECT_EQ(rec(first[0].second.c_str())["Count"].asInt(), 10);
  EXPECT_EQ(first[1], (message{CMD_BASE_CHANGED, "{silver=15500}"}));
  EXPECT_EQ(first[2].first, CMD_EQUIP_DETAIL);
  EXPECT_EQ(rec(first[2].second.c_str())["success"].asInt(), 0);
  EXPECT_EQ(rec(first[2].second.c_str())["exp"].asInt(), 50);
  handle(CMD_EQUIP_UPGRADE, "{ItemID=1043}");
  const Value third = rec(handle(CMD_EQUIP_UPGRADE, "{ItemID=1043}").back().second.c_str());
  EXPECT_EQ(third["success"].asInt(), 1);
  EXPECT_EQ(third["level"].asInt(), 9);
  EXPECT_EQ(third["exp"].asInt(), 0);
  EXPECT_EQ(me().worn["Boots"]["level"].asInt(), 9);
  EXPECT_EQ(me().bag["item2101"]["Count"].asInt(), 6);
  // An item not worn, or one at the top level: no answer.
  EXPECT_TRUE(handle(CMD_EQUIP_UPGRADE, "{ItemID=2002}").empty());
  EXPECT_TRUE(handle(CMD_EQUIP_UPGRADE_QUERY, "{ItemID=2002}").empty());
  Value boots = me().worn["Boots"];
  boots.set("level", Value(47));
  me().worn.set("Boots", boots);
  EXPECT_TRUE(handle(CMD_EQUIP_UPGRADE, "{ItemID=1043}").empty());
}

TEST_F(CharacterWorld, AReRollCostsFirstProposesFromTheSeedAndASaveAppliesIt) {
  Value detail = me().itemDetails["item1043"];
  detail.set("ext2", rec("{name='身法',value=4}"));
  detail.set("ext3", rec("{name='速度',value=0}"));
  detail.set("ext4", rec("{name='韧性',value=2}"));
  me().itemDetails.set("item1043", detail);
  // Without the extra attributes, without stones or without money: no answer.
  EXPECT_TRUE(handle(CMD_EQUIP_REFRESH, "{ItemID=1043}").empty());
  me().bag.set("item2109", rec("{ItemID=2109,SortIdx=200209,Count=3,Lock=0}"));
  me().character.set("gold", Value(30));
  EXPECT_TRUE(handle(CMD_EQUIP_REFRESH, "{ItemID=1043}").empty());         // 1000 silver of 1250
  EXPECT_TRUE(handle(CMD_EQUIP_REFRESH, "{ItemID=2002,kind=1}").empty());  // not worn
  EXPECT_TRUE(handle(CMD_EQUIP_REFRESH_SAVE, "{ItemID=1043}").empty());    // nothing proposed
  // A master re-roll: two stones and 25 gold, then the proposal.
  const list master = handle(CMD_EQUIP_REFRESH, "{ItemID=1043,kind=1}");
  ASSERT_EQ(master.size(), 3u);
  EXPECT_EQ(master[0], (message{CMD_ITEM_ADD, "{ItemID=2109,SortIdx=200209,Count=1,Lock=0}"}));
  EXPECT_EQ(master[1], (message{CMD_BASE_CHANGED, "{gold=5}"}));
  ASSERT_EQ(master[2].first, CMD_EQUIP_REFRESH);
  const Value proposal = rec(master[2].second.c_str());
  EXPECT_EQ(proposal["itemid"].asInt(), 1043);
  const int saved[] = {6, 4, 0, 2};
  int proposed[4];
  for (int i = 0; i < 4; ++i) {
    const Value& change = proposal["ext" + std::to_string(i + 1)];
    ASSERT_TRUE(change.isNumber());
    EXPECT_GE(change.asInt(), std::max(-1, -saved[i]));
    EXPECT_LE(change.asInt(), 4);
    proposed[i] = saved[i] + change.asInt();
  }
  EXPECT_EQ(proposal["particle"]["max_value"].asInt(), 8);
  // Nothing changes before the save; the save applies the proposal and answers with the whole detail.
  EXPECT_EQ(me().itemDetails["item1043"]["ext1"]["value"].asInt(), 6);
  const list saves = handle(CMD_EQUIP_REFRESH_SAVE, "{ItemID=1043}");
  ASSERT_EQ(saves.size(), 1u);
  ASSERT_EQ(saves[0].first, CMD_EQUIP_DETAIL);
  const Value after = rec(saves[0].second.c_str());
  for (int i = 0; i < 4; ++i)
    EXPECT_EQ(after["ext" + std::to_string(i + 1)]["value"].asInt(), proposed[i]) << i;
  EXPECT_EQ(after["ext1"]["name"].asString(), "闪避");
  EXPECT_EQ(after["particle"]["value"].asInt(), proposal["particle"]["value"].asInt());
  EXPECT_EQ(after["short"].asString(), "踏雪靴");
  EXPECT_TRUE(handle(CMD_EQUIP_REFRESH_SAVE, "{ItemID=1043}").empty());  // used up
  // A normal re-roll: one stone (the last of the stack goes) and 1250 silver.
  me().character.set("silver", Value(2000));
  const list normal = handle(CMD_EQUIP_REFRESH, "{ItemID=1043}");
  ASSERT_EQ(normal.size(), 3u);
  EXPECT_EQ(normal[0], (message{CMD_ITEM_DEL, "{ItemID=2109}"}));
  EXPECT_EQ(normal[1], (message{CMD_BASE_CHANGED, "{silver=750}"}));
  // The query has no answer.
  EXPECT_TRUE(handle(CMD_REFRESH_QUERY, "{itemid=1043}").empty());
}

}  // namespace
