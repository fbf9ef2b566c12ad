// The world's quests (the two quests every character starts with, the purchase with the gold
// checked), the exploration's late report, and the world boss: its life falling with each attack, the
// ranking following the damage, the refusals, and the scenario's lines completed with what the world
// knows.
#include <gtest/gtest.h>

#include "app/common/ParseScriptData.h"
#include "app/common/cmd.h"
#include "world/World.h"

namespace {

using devserver::World;
using list = std::vector<World::message>;

Value bodyOf(const World::message& m) {
  return *parsePayloadRecord(m.second);
}

class WorldTest : public ::testing::Test {
 protected:
  list handle(int msg, const std::string& body, const std::string& account = "a") {
    return world.handle(account, static_cast<std::uint32_t>(msg), body);
  }
  std::vector<std::uint32_t> ids(const list& out) {
    std::vector<std::uint32_t> v;
    for (const auto& m : out) v.push_back(m.first);
    return v;
  }
  // A message the scenario sends, as the world leaves it.
  Value push(int msg, const std::string& body, const std::string& account = "a") {
    return *parsePayloadRecord(world.pushed(account, static_cast<std::uint32_t>(msg), body));
  }
  World world{1};
};

TEST_F(WorldTest, EveryCharacterStartsWithTwoQuestsAndBuysTenMoreForFiveGold) {
  world.player("a").character.set("gold", Value(7));
  const list first = handle(CMD_QUEST_LIST, "{}");
  ASSERT_EQ(ids(first), std::vector<std::uint32_t>{CMD_QUEST_LIST});
  const Value quests = bodyOf(first[0]);
  EXPECT_EQ(quests["quest_count"].asInt(), 8);
  EXPECT_EQ(quests["item1"]["finish"].asInt(), 1);
  EXPECT_EQ(quests["item2"]["gift2"]["ItemID"].asInt(), 5001);
  EXPECT_FALSE(quests.has("item3"));

  EXPECT_EQ(handle(CMD_QUEST_BUY, "{}"),
            (list{{CMD_BASE_CHANGED, "{gold=2}"}, {CMD_QUEST_BUY, "{quest_count=18}"}}));
  EXPECT_EQ(world.player("a").character["gold"].asInt(), 2);
  EXPECT_EQ(bodyOf(handle(CMD_QUEST_LIST, "{}")[0])["quest_count"].asInt(), 18);
  // Without five gold: a hint, and nothing changes.
  EXPECT_EQ(ids(handle(CMD_QUEST_BUY, "{}")), std::vector<std::uint32_t>{CMD_HINT_WINDOW});
  EXPECT_EQ(world.player("a").character["gold"].asInt(), 2);
  EXPECT_EQ(bodyOf(handle(CMD_QUEST_LIST, "{}")[0])["quest_count"].asInt(), 18);
}

TEST_F(WorldTest, AnEnteredCityReportsItsExplorationLater) {
  World::outbox out = world.handleAll("a", CMD_ENTER_CITY, "{city=\"扬州\"}");
  EXPECT_TRUE(out.replies.empty());
  ASSERT_EQ(out.later.size(), 1u);
  EXPECT_GT(out.later[0].first, 0);
  EXPECT_EQ(out.later[0].second.first, CMD_OFFLINE_VENTURE);
  EXPECT_GT(bodyOf(out.later[0].second)["offline"].asInt(), 0);
  for (const char* bad : {"{}", "{city=3}", "{city=\"\"}", "{{"})
    EXPECT_TRUE(world.handleAll("a", CMD_ENTER_CITY, bad).later.empty()) << bad;
}

constexpr const char* STATUS =
    "{item1={camp=1,id=7,image='1',name='test',level=7,hp=800,max_hp=1000},"
    "item2={camp=2,id=900,image='3',name='金毛狮王',level=60,hp=3000,max_hp=100000},reLiveTime=0}";

TEST_F(WorldTest, EachAttackTakesTheBossLifeAndTheRankingFollows) {
  push(CMD_WORLD_BOSS_JOIN, "{status='start',delay=600}");
  push(CMD_WORLD_BOSS_STATUS, STATUS);
  push(CMD_WORLD_BOSS_RANK, "{item1={name='赵敏',damage=2000},item2={name='张无忌',damage=1000}}");

  list out = handle(CMD_WORLD_BOSS_ATTACK, "{}");
  ASSERT_EQ(ids(out), (std::vector<std::uint32_t>{CMD_WORLD_BOSS_CHG, CMD_WORLD_BOSS_STATUS, CMD_WORLD_BOSS_MSG,
                                                  CMD_WORLD_BOSS_RANK}));
  EXPECT_EQ(out[0].second, "{id=900,hp=1766}");
  EXPECT_EQ(out[1].second, "{sumdamage=1234}");
  EXPECT_EQ(bodyOf(out[2])["message"].asString(), "test对金毛狮王造成了1234点伤害");
  const Value rank = bodyOf(out[3]);
  EXPECT_EQ(rank["item1"]["name"].asString(), "赵敏");
  EXPECT_EQ(rank["item2"]["name"].asString(), "test");
  EXPECT_EQ(rank["item3"]["name"].asString(), "张无忌");

  out = handle(CMD_WORLD_BOSS_ATTACK, "{}");
  EXPECT_EQ(out[0].second, "{id=900,hp=532}");
  EXPECT_EQ(out[1].second, "{sumdamage=2468}");
  EXPECT_EQ(bodyOf(out.back())["item1"]["name"].asString(), "test");
  // The last hit takes what is left and says the boss fell; after it the boss takes no more.
  out = handle(CMD_WORLD_BOSS_ATTACK, "{}");
  EXPECT_EQ(out[0].second, "{id=900,hp=0}");
  EXPECT_EQ(out[1].second, "{sumdamage=3000}");
  ASSERT_EQ(out.size(), 5u);
  EXPECT_EQ(bodyOf(out[3])["message"].asString(), "金毛狮王被击败了");
  EXPECT_EQ(ids(handle(CMD_WORLD_BOSS_ATTACK, "{}")), std::vector<std::uint32_t>{CMD_HINT_WINDOW});

  // A later join's status shows the boss as the attacks left it, with the player's damage, and the
  // scenario's ranking becomes the world's.
  const Value again = push(CMD_WORLD_BOSS_STATUS, STATUS);
  EXPECT_EQ(again["item2"]["hp"].asInt(), 0);
  EXPECT_EQ(again["sumdamage"].asInt(), 3000);
  const Value rankAgain = push(CMD_WORLD_BOSS_RANK, "{item1={name='赵敏',damage=2000}}");
  EXPECT_EQ(rankAgain["item1"]["name"].asString(), "test");
  EXPECT_EQ(rankAgain["item1"]["damage"].asInt(), 3000);
}

TEST_F(WorldTest, AnAttackBeforeTheStartByTheDeadOrOnNoBossIsRefused) {
  EXPECT_EQ(ids(handle(CMD_WORLD_BOSS_ATTACK, "{}")), std::vector<std::uint32_t>{CMD_HINT_WINDOW});
  push(CMD_WORLD_BOSS_JOIN, "{status='standby',delay=90}");
  push(CMD_WORLD_BOSS_STATUS, STATUS);
  EXPECT_EQ(ids(handle(CMD_WORLD_BOSS_ATTACK, "{}")), std::vector<std::uint32_t>{CMD_HINT_WINDOW});
  push(CMD_WORLD_BOSS_JOIN, "{status='start',delay=600}");
  push(CMD_WORLD_BOSS_STATUS, "{reLiveTime=20}");
  EXPECT_EQ(ids(handle(CMD_WORLD_BOSS_ATTACK, "{}")), std::vector<std::uint32_t>{CMD_HINT_WINDOW});
  // Revived, the attack lands.
  push(CMD_WORLD_BOSS_STATUS, "{reLiveTime=0}");
  EXPECT_EQ(handle(CMD_WORLD_BOSS_ATTACK, "{}").front().first, static_cast<std::uint32_t>(CMD_WORLD_BOSS_CHG));
}

}  // namespace
