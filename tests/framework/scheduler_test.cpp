/*
 * Checks the global timer helpers: repeating calls, per-frame calls, one-shot delays, and
 * listeners that run until they answer false. The fixture points the helpers at its own scheduler,
 * so a listener runs only inside a frame that step() feeds to update(). Tests register timers,
 * advance time, then compare call counts and the number of timers left. The last test sets no
 * scheduler and shows that the helpers then follow the director's updates.
 */
#include "framework/scheduler.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/ErrorTrap.h"
#include "engine/core/Logger.h"
#include "engine/core/Scheduler.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

namespace {

// Drives a scheduler of its own by hand; time only passes in step().
class GlobalHelpers : public ::testing::Test {
 protected:
  void SetUp() override {
    setGlobalScheduler(&scheduler);
    engine::Logger::setSink([this](engine::LogLevel, std::string_view line) { logged.emplace_back(line); });
    engine::ErrorTrap::setHandler(
        [this](const std::string& what, const std::string&) { errors.push_back(what); });
  }
  // The sink and the error handler capture this fixture, and the global scheduler pointer refers
  // to its member, so all three are released before the fixture is destroyed.
  void TearDown() override {
    setGlobalScheduler(nullptr);
    engine::ErrorTrap::setHandler({});
    engine::Logger::setSink({});
  }
  // Advances time in frames of `frame` seconds.
  void step(double seconds, double frame = 0.1) {
    // The 1e-9 absorbs rounding: ten additions of 0.1 give slightly less than 1, so without it
    // step(1) would run an eleventh frame. Only whole frames run, so step(0.25) advances 0.3
    // seconds.
    for (double t = 0; t + 1e-9 < seconds; t += frame) scheduler.update(frame);
  }

  engine::Scheduler scheduler;
  std::vector<std::string> logged;
  std::vector<std::string> errors;
};

TEST_F(GlobalHelpers, PerformGlobalFalseAtOnceCallsTheCallbackOnceOneIntervalAfterTheStart) {
  int listenerCalls = 0, callbackCalls = 0;
  performGlobal(
      [&] {
        ++listenerCalls;
        return false;
      },
      0.5, [&] { ++callbackCalls; });
  // Four frames reach 0.4, one short of the 0.5 interval; the fifth frame below makes it due.
  step(0.4);
  EXPECT_EQ(listenerCalls, 0);
  EXPECT_EQ(callbackCalls, 0);
  step(0.1);
  EXPECT_EQ(listenerCalls, 1);
  EXPECT_EQ(callbackCalls, 1);
  step(5);
  EXPECT_EQ(listenerCalls, 1);
  EXPECT_EQ(callbackCalls, 1);
  EXPECT_EQ(scheduler.timerCount(), 0u);
}

TEST_F(GlobalHelpers, PerformGlobalRunsWhileTrueAndCallsTheCallbackInAFiringOfItsOwn) {
  // The listener answers true twice and then false: the callback follows the third call, in that
  // firing and not in the earlier ones.
  std::vector<std::string> events;
  int calls = 0;
  performGlobal(
      [&] {
        events.push_back("listener");
        return ++calls < 3;
      },
      0.1, [&] { events.push_back("callback"); });
  step(0.2);
  EXPECT_EQ(events, (std::vector<std::string>{"listener", "listener"}));
  step(0.1);
  EXPECT_EQ(events, (std::vector<std::string>{"listener", "listener", "listener", "callback"}));
  step(1);
  EXPECT_EQ(events.size(), 4u);
}

TEST_F(GlobalHelpers, PerformGlobalThatStaysTrueNeverCallsTheCallbackAndWorksWithoutOne) {
  int callbackCalls = 0, calls = 0;
  auto forever = performGlobal(
      [&] {
        ++calls;
        return true;
      },
      0.1, [&] { ++callbackCalls; });
  step(10);
  EXPECT_EQ(calls, 100);
  EXPECT_EQ(callbackCalls, 0);
  // A listener that stays true never ends its own timer. Without this cancel it would still be
  // counted when the timer count is checked for zero below.
  unscheduleGlobal(forever);

  int once = 0;
  performGlobal(
      [&] {
        ++once;
        return false;
      },
      0.1);
  step(1);
  EXPECT_EQ(once, 1);
  EXPECT_EQ(scheduler.timerCount(), 0u);
}

TEST_F(GlobalHelpers, PerformWithDelayCallsOnceAfterTheDelayAndCancellingFirstMeansNever) {
  int fired = 0, cancelled = 0;
  performWithDelayGlobal([&] { ++fired; }, 3);
  auto handle = performWithDelayGlobal([&] { ++cancelled; }, 3);
  // 29 frames end one frame before both delays are due, so the cancel comes at the last moment it
  // can matter.
  step(2.9);
  EXPECT_EQ(fired, 0);
  unscheduleGlobal(handle);
  step(0.1);
  EXPECT_EQ(fired, 1);
  step(10);
  EXPECT_EQ(fired, 1);
  EXPECT_EQ(cancelled, 0);
  unscheduleGlobal(handle);  // ended handles may be passed again
  EXPECT_EQ(scheduler.timerCount(), 0u);
}

TEST_F(GlobalHelpers, PerformWithDelayCancelsBeforeItCalls) {
  // A listener that fails leaves no timer behind.
  performWithDelayGlobal([] { throw std::runtime_error("boom"); }, 1);
  // The exception does not leave update(); its text arrives through the error handler into errors.
  step(1);
  EXPECT_EQ(errors, (std::vector<std::string>{"boom"}));
  EXPECT_EQ(scheduler.timerCount(), 0u);
  step(5);
  EXPECT_EQ(errors.size(), 1u);

  // A listener that starts a new delay gets a timer of its own, which the old handle does not cancel.
  int rounds = 0;
  engine::TimerId first;
  // The function captures itself by reference to start the next delay, so it must outlive the
  // chain. Rounds come at 1, 2 and 3 seconds, and the third starts nothing.
  std::function<void()> again = [&] {
    if (++rounds < 3) performWithDelayGlobal(again, 1);
  };
  first = performWithDelayGlobal(again, 1);
  step(1);
  unscheduleGlobal(first);
  step(5);
  EXPECT_EQ(rounds, 3);
  EXPECT_EQ(scheduler.timerCount(), 0u);
}

TEST_F(GlobalHelpers, ScheduleGlobalRepeatsFromOneIntervalAfterTheStartUntilCancelled) {
  std::vector<double> dts;
  auto handle = scheduleGlobal([&](double dt) { dts.push_back(dt); }, 1);
  step(0.9);
  EXPECT_TRUE(dts.empty());
  // Together with the 0.9 above this makes 4 seconds, with firings at 1, 2, 3 and 4.
  step(3.1);
  EXPECT_EQ(dts.size(), 4u);
  unscheduleGlobal(handle);
  step(3);
  EXPECT_EQ(dts.size(), 4u);

  int frames = 0;
  auto every = scheduleUpdateGlobal([&](double) { ++frames; });
  EXPECT_EQ(frames, 0);
  step(0.5, 1.0 / 60);
  EXPECT_EQ(frames, 30);
  unscheduleGlobal(every);
}

TEST_F(GlobalHelpers, RefusedIntervalsGiveAnInvalidHandleAndNeverFire) {
  int calls = 0;
  // Covers a zero interval, a negative delay and an empty listener; each is refused at the call,
  // before a timer exists.
  const engine::TimerId refused[] = {
      scheduleGlobal([&](double) { ++calls; }, 0),
      performWithDelayGlobal([&] { ++calls; }, -1),
      performGlobal(
          [&] {
            ++calls;
            return false;
          },
          0, [&] { ++calls; }),
      scheduleGlobal(nullptr, 1),
  };
  for (auto h : refused) EXPECT_FALSE(h.valid());
  step(2);
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(scheduler.timerCount(), 0u);
  unscheduleGlobal(engine::TimerId{});
}

TEST(GlobalHelpersOnTheEngine, ADelayedCallSurvivesASceneChange) {
  engine::Director& director = engine::Director::instance();
  director.reset();
  director.replaceScene(engine::Scene::create().get());
  director.update(0.1);
  int fired = 0;
  performWithDelayGlobal([&] { ++fired; }, 3);
  director.update(1);
  director.replaceScene(engine::Scene::create().get(), 1);
  // 1 + 1.5 seconds stays below the delay of 3; the next five frames complete it.
  for (int i = 0; i < 15; ++i) director.update(0.1);
  EXPECT_EQ(fired, 0);
  for (int i = 0; i < 5; ++i) director.update(0.1);
  EXPECT_EQ(fired, 1);
  for (int i = 0; i < 50; ++i) director.update(0.1);
  EXPECT_EQ(fired, 1);
  director.reset();
}

}  // namespace
