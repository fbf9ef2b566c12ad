// The engine's timers. A timer is global (no target) or belongs to a target, usually a node, and then
// dies with it (the node cancels everything of its own when it goes). The main loop calls update(dt)
// once per frame with the time since the last frame.
//
// Rules every caller may rely on:
// - A timer first fires one interval after it was made, never at once; an every-frame timer first
//   fires on the next update.
// - Timers due in the same update fire in the order they were made.
// - A timer that fell behind by several intervals in one long update fires once in that update and
//   drops the missed firings; it keeps its phase, so it is next due where the missed ones would have
//   been. Nothing ever fires twice in one update.
// - Cancelling any timer (the one firing, one due later in the same update, all of a target) from
//   inside a firing is safe and takes effect at once: a cancelled timer does not fire again.
// - A timer made during an update is not considered until the next update.
// - An interval or delay that is zero, negative or not a number is refused: an invalid handle is
//   returned and a line is logged.
// - Handles are never reused; cancelling an ended or unknown handle does nothing.
#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/Ids.h"

namespace engine {

class Scheduler {
 public:
  // dt: seconds since this timer last fired (or since it was made, for the first firing).
  using Callback = std::function<void(double dt)>;

  Scheduler() = default;
  Scheduler(const Scheduler&) = delete;
  Scheduler& operator=(const Scheduler&) = delete;

  // Global timers: bound to nothing, they run until cancelled (or, for the one-shot, until they fire).
  TimerId schedule(Callback callback, double interval) {
    return schedule(nullptr, std::move(callback), interval);
  }
  TimerId scheduleOnce(Callback callback, double delay) {
    return scheduleOnce(nullptr, std::move(callback), delay);
  }
  TimerId scheduleEveryFrame(Callback callback) { return scheduleEveryFrame(nullptr, std::move(callback)); }

  // Timers of a target. A paused target keeps its timers but they neither fire nor count time.
  TimerId schedule(const void* target, Callback callback, double interval);
  TimerId scheduleOnce(const void* target, Callback callback, double delay);
  TimerId scheduleEveryFrame(const void* target, Callback callback);

  void unschedule(TimerId id);
  void unscheduleAllFor(const void* target);
  void unscheduleAll();

  void pauseTarget(const void* target);
  void resumeTarget(const void* target);
  bool isTargetPaused(const void* target) const;

  bool isScheduled(TimerId id) const { return timers.count(id.value) != 0; }
  std::size_t timerCount() const { return timers.size(); }

  void update(double dt);

  // Runs after every firing (the director drains the release pool there, so what a timer dropped is
  // gone before the next timer runs).
  void setAfterFiring(std::function<void()> hook) { afterFiring = std::move(hook); }

 private:
  enum class Kind { Repeat, Once, EveryFrame };
  struct Timer {
    const void* target;
    Kind kind;
    double interval;
    double elapsed = 0;                  // time counted towards the next firing
    double sinceLast = 0;                // time since the last firing, handed to the callback
    std::shared_ptr<Callback> callback;  // shared so a timer cancelled while firing finishes safely
  };
  struct Target {
    std::vector<std::uint64_t> ids;
    bool paused = false;
  };

  TimerId add(const void* target, Kind kind, double interval, Callback callback);
  bool targetPaused(const void* target) const;
  void forgetFromTarget(const void* target, std::uint64_t id);

  std::map<std::uint64_t, Timer> timers;  // ordered by handle value, which is creation order
  std::unordered_map<const void*, Target> targets;
  std::vector<std::pair<std::uint64_t, double>> due;  // reused between updates
  bool updating = false;
  std::function<void()> afterFiring;
};

}  // namespace engine
