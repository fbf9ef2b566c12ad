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

}  // namespace
