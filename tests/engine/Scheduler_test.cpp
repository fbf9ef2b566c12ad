/*
 * Drives the scheduler with hand-picked time steps and compares what fired, and at which step,
 * with an expected list. Most tests go through run() and rec(), which share the step counter and
 * the fired list; the table tests build a local Scheduler per case so that no timer carries over.
 * Covered are firing times, order, cancelling, pausing, refused intervals and throwing callbacks.
 * The last test checks the two manual clocks on their own.
 */
#include "engine/core/Scheduler.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/ErrorTrap.h"
#include "engine/core/Logger.h"
#include "engine/core/WallClock.h"

namespace {

using engine::Scheduler;
using engine::TimerId;

class SchedulerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Logger::setSink([this](engine::LogLevel, std::string_view line) { logLines.emplace_back(line); });
  }
  void TearDown() override {
    engine::Logger::setSink({});
    engine::ErrorTrap::setHandler({});
  }
  // Steps the scheduler n times by dt and records "name@step" for each firing.
  void run(int steps, double dt) {
    for (int i = 0; i < steps; ++i) {
      // Counted up before update, so a callback firing inside the first update records step 1.
      ++step;
      s.update(dt);
    }
  }
  Scheduler::Callback rec(std::string name) {
    // The name is copied into the callback, since the argument is gone by the time it fires; step
    // is read through this at the moment of firing.
    return [this, name](double) { fired.push_back(name + "@" + std::to_string(step)); };
  }
  Scheduler s;
  int step = 0;
  std::vector<std::string> fired;
  std::vector<std::string> logLines;
};

struct FiringCase {
  const char* what;
  double interval;  // 0 = every frame
  bool once;
  double dt;
  int steps;
  std::vector<std::string> expected;
};

TEST_F(SchedulerTest, FiresOneIntervalAfterStartAndOncePerLongStep) {
  // Two steps of 0.5 s make 1 s, hence t@2 and t@4. In the second row ten additions of 0.01 come
  // out slightly below 0.1 in binary floating point, so an exact comparison would fire one step
  // late, at 11 instead of 10.
  const FiringCase cases[] = {
      {"repeat 1s at 0.5s steps", 1.0, false, 0.5, 5, {"t@2", "t@4"}},
      {"repeat 0.1s at 0.01s steps (inexact sums)", 0.1, false, 0.01, 21, {"t@10", "t@20"}},
      {"once 1s", 1.0, true, 0.25, 12, {"t@4"}},
      {"every frame starts next update", 0.0, false, 0.016, 3, {"t@1", "t@2", "t@3"}},
      // One step of 3.5 s owes three firings: it fires once and keeps its phase (due again at 4 s).
      {"long step fires once, keeps phase", 1.0, false, 3.5, 1, {"t@1"}},
      {"interval longer than run never fires", 5.0, false, 1.0, 4, {}},
  };
  for (const auto& c : cases) {
    Scheduler local;
    std::vector<std::string> got;
    int n = 0;
    auto cb = [&](double) { got.push_back("t@" + std::to_string(n)); };
    // Zero only selects this call; schedule() and scheduleOnce() refuse an interval of zero.
    if (c.interval == 0.0) local.scheduleEveryFrame(cb);
    else if (c.once) local.scheduleOnce(cb, c.interval);
    else local.schedule(cb, c.interval);
    for (int i = 0; i < c.steps; ++i) {
      ++n;
      local.update(c.dt);
    }
    EXPECT_EQ(got, c.expected) << c.what;
  }
}

// The steps end at 3.5, 4.0 and 4.5 s. Firing at the second one shows that the period still counts
// from the start; a timer restarted at 3.5 s would first be due at the third.
TEST_F(SchedulerTest, LongStepKeepsPhase) {
  s.schedule(rec("t"), 1.0);
  run(1, 3.5);  // fires once, 0.5 s into the next period
  run(1, 0.5);  // due again at 4 s
  run(1, 0.5);
  EXPECT_EQ(fired, (std::vector<std::string>{"t@1", "t@2"}));
}

TEST_F(SchedulerTest, TimersDueTogetherFireInCreationOrder) {
  // Made in this order, with intervals that make later ones due earlier in absolute time.
  s.schedule(rec("a"), 1.0);
  s.scheduleOnce(rec("b"), 0.2);
  // The address of step serves only as a target identity here, to show that timers with and
  // without a target share one order.
  s.schedule(&step, rec("c"), 0.5);
  s.scheduleEveryFrame(rec("d"));
  // A single step makes all four due. Sorted by due time, b (0.2 s) and c (0.5 s) would come
  // before a (1.0 s); the expected list follows creation instead.
  run(1, 1.0);
  EXPECT_EQ(fired, (std::vector<std::string>{"a@1", "b@1", "c@1", "d@1"}));
}

TEST_F(SchedulerTest, CancellingDuringAFiringIsSafeAndImmediate) {
  struct Case {
    const char* what;
    int cancel;  // which of the three timers the first one cancels: 0 itself, 1 the next, -1 all of target
    std::vector<std::string> expected;
  };
  // Timers a and b belong to the target and c has none, so cancelling by target leaves c running.
  // In the last two rows b is already due in the same step when a cancels it, and must still not
  // fire.
  const Case cases[] = {
      {"itself", 0, {"a@1", "b@1", "c@1", "b@2", "c@2"}},
      {"one due later in the same step", 1, {"a@1", "c@1", "a@2", "c@2"}},
      {"all of its target", -1, {"a@1", "c@1", "c@2"}},
  };
  for (const auto& c : cases) {
    Scheduler local;
    std::vector<std::string> got;
    int n = 0;
    int target = 0;
    TimerId ids[3];
    auto note = [&](const char* name) { got.push_back(std::string(name) + "@" + std::to_string(n)); };
    // The callback reads ids by reference because ids[0] is filled only after schedule() returns,
    // and the other two later still; all are set before the first update.
    ids[0] = local.schedule(&target, [&](double) {
      note("a");
      if (c.cancel == -1) local.unscheduleAllFor(&target);
      else local.unschedule(ids[c.cancel]);
    }, 1.0);
    ids[1] = local.schedule(&target, [&](double) { note("b"); }, 1.0);
    ids[2] = local.schedule([&](double) { note("c"); }, 1.0);
    for (int i = 0; i < 2; ++i) {
      ++n;
      local.update(1.0);
    }
    EXPECT_EQ(got, c.expected) << c.what;
  }
}

TEST_F(SchedulerTest, TimerMadeDuringFiringWaitsAFullInterval) {
  s.scheduleOnce([this](double) {
    fired.push_back("first@" + std::to_string(step));
    s.scheduleOnce(rec("second"), 1.0);
    s.scheduleEveryFrame(rec("frame"));
  }, 1.0);
  run(3, 1.0);
  // Both new timers are made during step 1 and stay silent in it. The one-second timer is due at
  // step 2, together with the first frame callback, and goes first because it was created first.
  EXPECT_EQ(fired, (std::vector<std::string>{"first@1", "second@2", "frame@2", "frame@3"}));
}

TEST_F(SchedulerTest, RefusesBadIntervalsWithALogLine) {
  // NaN needs its own case: every ordered comparison with it is false, so a plain check for
  // interval <= 0 would let it through.
  for (double bad : {0.0, -1.0, std::nan("")}) {
    logLines.clear();
    EXPECT_FALSE(s.schedule(rec("x"), bad).valid()) << bad;
    EXPECT_FALSE(s.scheduleOnce(rec("x"), bad).valid()) << bad;
    EXPECT_EQ(logLines.size(), 2u) << bad;
  }
  EXPECT_EQ(s.timerCount(), 0u);
  run(3, 1.0);
  EXPECT_TRUE(fired.empty());
}

TEST_F(SchedulerTest, HandlesAreNeverReusedAndStaleCancelIsHarmless) {
  TimerId first = s.scheduleOnce(rec("a"), 1.0);
  run(1, 1.0);
  EXPECT_FALSE(s.isScheduled(first));
  TimerId second = s.schedule(rec("b"), 1.0);
  EXPECT_NE(first, second);
  // If the handle had been given out again, this call would remove b and b@2 would not appear.
  s.unschedule(first);  // already ended: must not touch the new timer
  s.unschedule(TimerId{});
  run(1, 1.0);
  EXPECT_EQ(fired, (std::vector<std::string>{"a@1", "b@2"}));
}

TEST_F(SchedulerTest, PausedTargetNeitherFiresNorCountsTime) {
  int target = 0;
  // The pause comes before the target has any timer, so it must hold for timers added later. The
  // three paused seconds count for nothing; the two half seconds after resuming make up the
  // interval, which gives step 5.
  s.pauseTarget(&target);
  s.schedule(&target, rec("t"), 1.0);
  run(3, 1.0);
  s.resumeTarget(&target);
  run(1, 0.5);
  run(1, 0.5);
  EXPECT_EQ(fired, (std::vector<std::string>{"t@5"}));
  s.unscheduleAllFor(&target);
  EXPECT_EQ(s.timerCount(), 0u);
}

TEST_F(SchedulerTest, ThrowingTimerGoesToTheTrapAndOthersStillRun) {
  std::vector<std::string> trapped;
  engine::ErrorTrap::setHandler(
      [&](const std::string& what, const std::string& stack) { trapped.push_back(what + "|" + stack); });
  s.schedule([](double) { throw std::runtime_error("boom"); }, 1.0);
  s.schedule(rec("after"), 1.0);
  run(2, 1.0);
  EXPECT_EQ(fired, (std::vector<std::string>{"after@1", "after@2"}));
  // Two entries for two steps: a timer that throws stays scheduled and fires again.
  ASSERT_EQ(trapped.size(), 2u);
  // rfind with position 0 tests for a prefix, so whatever follows in the trace is left open.
  EXPECT_EQ(trapped[0].rfind("boom|in timer\n", 0), 0u) << trapped[0];
}

TEST(ClockTest, ManualClocksMoveOnlyWhenTold) {
  engine::ManualClock clock;
  clock.advance(1.5);
  clock.advance(-4);  // the engine clock never goes back
  EXPECT_DOUBLE_EQ(clock.now(), 1.5);

  engine::ManualWallClock wall(1000);
  engine::WallClock::setCurrent(&wall);
  wall.advance(2.5);
  // The start value is in milliseconds and advance() takes seconds: 1000 + 2.5 * 1000 = 3500.
  EXPECT_EQ(engine::WallClock::current().nowMillis(), 3500);
  // The current clock is a pointer to the local wall, so it must be reset before the test ends;
  // null brings back the real time, as the next check shows.
  engine::WallClock::setCurrent(nullptr);
  EXPECT_GT(engine::WallClock::current().nowMillis(), 1'600'000'000'000);
}

}  // namespace
