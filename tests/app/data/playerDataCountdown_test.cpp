#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/data/playerData.h"
#include "engine/app/Application.h"
#include "engine/core/Scheduler.h"
#include "engine/scene/Director.h"
#include "framework/scheduler.h"

namespace {

// The countdowns run on the global scheduler, here the director's scheduler of a headless
// application whose manual clock the test moves one second per frame.
class Countdown : public ::testing::Test {
 protected:
  void SetUp() override {
    setGlobalScheduler(&scheduler);
    playerData::resetForTesting();
  }
  void TearDown() override {
    playerData::resetForTesting();
    setGlobalScheduler(nullptr);
  }
  void listen(const std::string& name) {
    pd().addEventListener(name, [this](const playerData::timeEvent& e) { heard.push_back(e.name + ":" + std::to_string(e.val)); });
  }
  void seconds(int n) {
    for (int i = 0; i < n; ++i) app.step(1.0);
  }
  playerData& pd() { return playerData::getInstance(); }

  engine::Application app;
  engine::Scheduler& scheduler = app.director().getScheduler();
  std::vector<std::string> heard;
};

TEST_F(Countdown, CountsDownOncePerSecondThenStops) {
  listen("EVENT_TICK_COUNT");
  pd().setTimesList(1, 6, "EVENT_TICK_COUNT");
  EXPECT_EQ(heard, std::vector<std::string>{"EVENT_TICK_COUNT:6"});
  seconds(10);
  EXPECT_EQ(heard, (std::vector<std::string>{"EVENT_TICK_COUNT:6", "EVENT_TICK_COUNT:5", "EVENT_TICK_COUNT:4",
                                             "EVENT_TICK_COUNT:3", "EVENT_TICK_COUNT:2", "EVENT_TICK_COUNT:1",
                                             "EVENT_TICK_COUNT:0"}));
  EXPECT_EQ(scheduler.timerCount(), 0u);
  // The finished entry stays until a broadcast, which dispatches 0 once and drops it.
  ASSERT_EQ(pd().timesList.count(1), 1u);
  heard.clear();
  pd().broadcastEventAll();
  EXPECT_EQ(heard, std::vector<std::string>{"EVENT_TICK_COUNT:0"});
  EXPECT_TRUE(pd().timesList.empty());
  heard.clear();
  pd().broadcastEventAll();
  EXPECT_TRUE(heard.empty());
}

TEST_F(Countdown, RestartingARunningCountdownKeepsOneTimer) {
  listen("EVENT_TICK_COUNT_TWO");
  pd().setTimesList(2, 5, "EVENT_TICK_COUNT_TWO");
  seconds(2);
  pd().setTimesList(2, 3, "EVENT_TICK_COUNT_TWO");
  EXPECT_EQ(scheduler.timerCount(), 1u);
  heard.clear();
  seconds(1);
  EXPECT_EQ(heard, std::vector<std::string>{"EVENT_TICK_COUNT_TWO:2"});  // one tick per second, not two
  seconds(5);
  EXPECT_EQ(heard.size(), 3u);
  EXPECT_EQ(heard.back(), "EVENT_TICK_COUNT_TWO:0");
  EXPECT_EQ(scheduler.timerCount(), 0u);
}

TEST_F(Countdown, InitStopsEveryCountdownAndSilencesOldListeners) {
  listen("EVENT_TICK_COUNT");
  pd().setTimesList(1, 9, "EVENT_TICK_COUNT");
  pd().setTimesList(3, 9, "EVENT_TICK_COUNT_THREE");
  seconds(1);
  heard.clear();
  pd().init();
  EXPECT_EQ(scheduler.timerCount(), 0u);
  EXPECT_TRUE(pd().timesList.empty());
  seconds(3);
  pd().setTimesList(1, 2, "EVENT_TICK_COUNT");  // the listener belonged to the old event source
  EXPECT_TRUE(heard.empty());
}

TEST_F(Countdown, NamesIgnoreLetterCaseAndListenersCanBeRemoved) {
  listen("event_tick_count_four");
  pd().setTimesList(4, 1, "EVENT_TICK_COUNT_FOUR");
  EXPECT_EQ(heard, std::vector<std::string>{"EVENT_TICK_COUNT_FOUR:1"});
  pd().removeEventListenersForEvent("Event_Tick_Count_Four");
  seconds(1);
  EXPECT_EQ(heard.size(), 1u);
}

TEST_F(Countdown, BroadcastToleratesListenersChangingTheCountdowns) {
  pd().setTimesList(1, 1, "A");
  pd().setTimesList(2, 1, "B");
  pd().setTimesList(3, 4, "C");
  seconds(1);  // A and B reach 0, C is at 3
  // Hearing A restarts B and drops everything else: nothing may be touched after it went.
  pd().addEventListener("A", [this](const playerData::timeEvent&) {
    pd().setTimesList(2, 5, "B");
    pd().timesList.erase(3);
  });
  listen("B");
  listen("C");
  pd().broadcastEventAll();
  // Every value taken before the dispatch is heard; B, restarted at 5, is not dropped.
  EXPECT_EQ(heard, (std::vector<std::string>{"B:5", "B:0", "C:3"}));
  EXPECT_EQ(pd().timesList.count(1), 0u);
  ASSERT_EQ(pd().timesList.count(2), 1u);
  EXPECT_EQ(pd().timesList.at(2).times, 5);
}

TEST_F(Countdown, AListenerMayRestartOrEndItsOwnCountdownOnItsTick) {
  int restarts = 0;
  listen("A");
  pd().addEventListener("A", [&](const playerData::timeEvent& e) {
    if (e.val == 0 && restarts++ == 0) pd().setTimesList(1, 2, "A");
  });
  pd().setTimesList(1, 1, "A");
  seconds(5);
  EXPECT_EQ(heard, (std::vector<std::string>{"A:1", "A:0", "A:2", "A:1", "A:0"}));
  EXPECT_EQ(scheduler.timerCount(), 0u);

  // A listener that resets everything while it hears a tick.
  heard.clear();
  pd().addEventListener("B", [this](const playerData::timeEvent& e) {
    if (e.val == 2) pd().init();
  });
  pd().setTimesList(2, 3, "B");
  seconds(3);
  EXPECT_EQ(scheduler.timerCount(), 0u);
  EXPECT_TRUE(pd().timesList.empty());
}

TEST_F(Countdown, NothingLeftToCountStartsNoTimer) {
  listen("A");
  pd().setTimesList(1, 0, "A");
  EXPECT_EQ(scheduler.timerCount(), 0u);
  seconds(2);
  EXPECT_EQ(heard, std::vector<std::string>{"A:0"});
}

}  // namespace
