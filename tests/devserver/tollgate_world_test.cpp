// The checkpoints' side of the world on the default play: the list with the five maps, choosing a
// map and a boss within the open maps, sweeps of beaten bosses only, and the paid quick fight with its
// price, its gold and its counter refresh. Real sockets on 127.0.0.1; time is the manual clock.
#include <gtest/gtest.h>

#include <memory>

#include "WorldFixture.h"
#include "world/World.h"

namespace {

using list = std::vector<std::string>;

class TollgateWorld : public devtest::WorldFixture {
 protected:
  Value bodyOf(const std::string& name) const {
    for (std::size_t i = 0; i < link->got.size(); ++i)
      if (cmdName(static_cast<int>(link->got[i].msg)) == name) return link->body(i);
    return Value();
  }
};

TEST_F(TollgateWorld, TheListHasTheFiveMapsTheCountersAndTheBossMarker) {
  EXPECT_EQ(exchange(CMD_TOLLGATE_LIST, "{}", 2), (list{"CMD_TOLLGATE_LIST", "CMD_RED_POINTS"}));
  const Value l = bodyOf("CMD_TOLLGATE_LIST");
  EXPECT_EQ(l["fight_kind"].asInt(), 1);
  EXPECT_EQ(l["max_kind"].asInt(), 2);
  EXPECT_EQ(l["fight_boss_count"].asInt(), 0);
  EXPECT_EQ(l["max_fight_boss_count"].asInt(), 5);
  EXPECT_EQ(l["quick_fight_count"].asInt(), 4);
  EXPECT_EQ(l["max_quick_fight_count"].asInt(), 20);
  for (int i = 1; i <= 5; ++i) {
    const Value& m = l["item" + std::to_string(i)];
    EXPECT_EQ(m["kind"].asInt(), 100 + i);
    EXPECT_EQ(m["img"].asInt(), i);
    EXPECT_FALSE(m["short"].asString().empty());
    EXPECT_FALSE(m["level"].asString().empty());
  }
  EXPECT_TRUE(l["item6"].isNil());
  EXPECT_EQ(bodyOf("CMD_RED_POINTS")["name"].asString(), "fight_boss");
}

TEST_F(TollgateWorld, TheQuickFightCostsByTheCountAndRefusesWithoutGold) {
  EXPECT_EQ(exchange(CMD_QUICK_FIGHT, "{}", 3),
            (list{"CMD_BASE_CHANGED", "CMD_QUICK_FIGHT_REPORT", "CMD_TOLLGATE_LIST"}));
  EXPECT_EQ(bodyOf("CMD_BASE_CHANGED")["gold"].asInt(), 50);
  EXPECT_EQ(bodyOf("CMD_BASE_CHANGED")["exp"].asInt(), 3200 + 2400);
  const Value report = bodyOf("CMD_QUICK_FIGHT_REPORT");
  EXPECT_EQ(report["offline"].asInt(), 3600);
  EXPECT_EQ(report["attack_count"].asInt(), 120);
  EXPECT_EQ(report["exp"].asInt(), 2400);
  // Counters only: the chooser that is open takes them, the fight view opens nothing.
  const Value refresh = bodyOf("CMD_TOLLGATE_LIST");
  EXPECT_TRUE(refresh["fight_kind"].isNil());
  EXPECT_TRUE(refresh["item1"].isNil());
  EXPECT_EQ(refresh["quick_fight_count"].asInt(), 5);
  // The sixth costs 70: 50 left is not enough.
  EXPECT_EQ(exchange(CMD_QUICK_FIGHT, "{}", 1), (list{"CMD_HINT_WINDOW"}));
  EXPECT_EQ(bodyOf("CMD_HINT_WINDOW")["message"].asString(), "金锭不足，无法快速战斗");
  exchange(CMD_TOLLGATE_LIST, "{}", 2);
  EXPECT_EQ(bodyOf("CMD_TOLLGATE_LIST")["quick_fight_count"].asInt(), 5);
  // The record keeps what the fight cost and gave.
  exchange(CMD_ENTER_WORLD, "{}", 8);
  EXPECT_EQ(bodyOf("CMD_CHAR_ATTRIB")["gold"].asInt(), 50);
  EXPECT_EQ(bodyOf("CMD_CHAR_ATTRIB")["exp"].asInt(), 5600);
}

TEST_F(TollgateWorld, OnlyBeatenBossesAreSweptAndOnlyOpenMapsChosen) {
  EXPECT_EQ(exchange(CMD_QUICK_FIGHT, "{boss=1, kind=102}", 4),
            (list{"CMD_BASE_CHANGED", "CMD_QUICK_FIGHT_REPORT", "CMD_TOLLGATE_LIST", "CMD_RED_POINTS"}));
  EXPECT_EQ(bodyOf("CMD_TOLLGATE_LIST")["fight_boss_count"].asInt(), 1);
  EXPECT_EQ(bodyOf("CMD_RED_POINTS")["enable"].asInt(), 0);
  EXPECT_EQ(exchange(CMD_QUICK_FIGHT, "{boss=1, kind=103}", 2), (list{"CMD_HINT_WINDOW", "CMD_RED_POINTS"}));

  struct Case {
    const char* body;
    list answers;
  };
  const std::vector<Case> cases = {
      {"{kind=102, boss=0}", {"CMD_MAP_INFO", "CMD_MSG_FIGHT"}},
      {"{kind=104, boss=0}", {"CMD_HINT_WINDOW"}},  // behind an unbeaten boss
      {"{kind='x', boss=0}", {"CMD_HINT_WINDOW"}},
      // The third boss falls; the default play's result line follows.
      {"{boss=1, kind=103}", {"CMD_MSG_FIGHT", "CMD_RED_POINTS", "CMD_TOLLGATE_STATUS"}},
      {"{kind=104, boss=0}", {"CMD_MAP_INFO", "CMD_MSG_FIGHT"}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(exchange(CMD_SET_FIGHT_KIND, c.body, c.answers.size()), c.answers) << c.body;
  exchange(CMD_TOLLGATE_LIST, "{}", 2);
  const Value l = bodyOf("CMD_TOLLGATE_LIST");
  EXPECT_EQ(l["fight_kind"].asInt(), 4);
  EXPECT_EQ(l["max_kind"].asInt(), 3);
  EXPECT_EQ(l["fight_boss_count"].asInt(), 2);
}

}  // namespace
