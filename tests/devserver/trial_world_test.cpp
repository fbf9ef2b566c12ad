// The trial gates' side of the world on the default play: the three counters, a gate's stage list
// (the second gate used up for the day), and nothing for a gate that does not exist. Real sockets on
// 127.0.0.1; time is the manual clock.
#include <gtest/gtest.h>

#include "WorldFixture.h"
#include "world/World.h"

namespace {

using list = std::vector<std::string>;

class TrialWorld : public devtest::WorldFixture {
 protected:
  void SetUp() override {
    WorldFixture::SetUp();
    if (HasFatalFailure()) return;
    link->settle(0);
    link->got.clear();
  }
  // Sends and gives the names of what came back.
  list exchange(std::uint32_t msg, const std::string& body, std::size_t replies) {
    link->got.clear();
    EXPECT_TRUE(link->request(msg, body, replies)) << body;
    link->settle(0);
    return link->names();
  }
  Value ask(std::uint32_t msg, const std::string& body) {
    link->got.clear();
    EXPECT_TRUE(link->request(msg, body, 1)) << body;
    link->settle(0);
    EXPECT_EQ(link->names(), (list{std::string(cmdName(static_cast<int>(msg)))})) << body;
    return link->got.empty() ? Value() : link->body(0);
  }
};

TEST_F(TrialWorld, TheGatesCountersAndTheirStageLists) {
  const Value gates = ask(CMD_TOLLGATE_GATE, "{}");
  EXPECT_EQ(gates["gate1"]["count"].asInt(), 1);
  EXPECT_EQ(gates["gate2"]["count"].asInt(), 5);
  EXPECT_EQ(gates["gate2"]["max_count"].asInt(), 5);
  EXPECT_EQ(gates["gate3"]["gatetype"].asInt(), 3);

  const Value one = ask(CMD_TOLLGATE_LIST_EXT, "{gatetype=1}");
  EXPECT_EQ(one["gatetype"].asInt(), 1);
  EXPECT_EQ(one["max_kind"].asInt(), 2);
  for (int i = 1; i <= 4; ++i) EXPECT_FALSE(one["item" + std::to_string(i)]["short"].asString().empty());
  EXPECT_EQ(ask(CMD_TOLLGATE_LIST_EXT, "{gatetype=2}")["count"].asInt(), 5);
  for (const char* none : {"{gatetype=0}", "{gatetype=4}", "{}"})
    EXPECT_EQ(ask(CMD_TOLLGATE_LIST_EXT, none)["gatetype"].asInt(-1), 0) << none;
}

// A sweep counts against the gate's limit and reports what it brought; a challenge clears the next
// stage (so it can be swept afterwards) and is told in the fight log; the used-up gate and the stages
// not yet cleared are refused.
TEST_F(TrialWorld, SweepsAndChallengesCountAgainstTheDailyLimit) {
  EXPECT_EQ(exchange(CMD_QUICK_FIGHT, "{kind=1, boss=3}", 3),
            (list{"CMD_BASE_CHANGED", "CMD_TOLLGATE_LIST_EXT", "CMD_QUICK_FIGHT_REPORT"}));
  EXPECT_EQ(link->body(1)["count"].asInt(), 2);
  EXPECT_EQ(link->body(1)["max_count"].asInt(), 5);
  EXPECT_EQ(link->body(1)["item1"]["short"].asString(), "木人初阵");
  EXPECT_EQ(link->body(2)["exp"].asInt(), 300);
  EXPECT_EQ(link->body(2)["attack_count"].asInt(), 1);

  // Stage 3 is not cleared yet: no sweep, and nothing is counted.
  EXPECT_EQ(exchange(CMD_QUICK_FIGHT, "{kind=3, boss=3}", 1), (list{"CMD_HINT_WINDOW"}));
  EXPECT_EQ(ask(CMD_TOLLGATE_LIST_EXT, "{gatetype=1}")["count"].asInt(), 2);

  // The challenge of stage 3 clears it.
  EXPECT_EQ(exchange(CMD_SET_FIGHT_KIND, "{kind=3, boss=3}", 1), (list{"CMD_MSG_FIGHT"}));
  EXPECT_NE(link->body(0)["message"].asString().find("铁人阵"), std::string::npos);
  const Value after = ask(CMD_TOLLGATE_LIST_EXT, "{gatetype=1}");
  EXPECT_EQ(after["count"].asInt(), 3);
  EXPECT_EQ(after["max_kind"].asInt(), 3);
  EXPECT_EQ(ask(CMD_TOLLGATE_GATE, "{}")["gate1"]["count"].asInt(), 3);

  // Two more sweeps use up the day; the sixth fight is refused.
  EXPECT_EQ(exchange(CMD_QUICK_FIGHT, "{kind=3, boss=3}", 3).back(), "CMD_QUICK_FIGHT_REPORT");
  EXPECT_EQ(exchange(CMD_SET_FIGHT_KIND, "{kind=1, boss=3}", 1), (list{"CMD_MSG_FIGHT"}));
  for (const char* body : {"{kind=1, boss=3}", "{kind=1, boss=4}"}) {
    EXPECT_EQ(exchange(CMD_SET_FIGHT_KIND, body, 1), (list{"CMD_HINT_WINDOW"})) << body;
    EXPECT_EQ(link->body(0)["message"].asString(), "你今日的挑战次数到达上限");
  }
  EXPECT_EQ(ask(CMD_TOLLGATE_LIST_EXT, "{gatetype=1}")["count"].asInt(), 5);
  // The third gate is untouched.
  EXPECT_EQ(ask(CMD_TOLLGATE_LIST_EXT, "{gatetype=3}")["count"].asInt(), 0);
}

}  // namespace
