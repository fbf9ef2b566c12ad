#include "engine/core/Scheduler.h"

#include <algorithm>
#include <cmath>

#include "engine/core/ErrorTrap.h"
#include "engine/core/Logger.h"

namespace engine {

namespace {
// Steps of a frame time rarely add up exactly to an interval (0.1 is not exact in binary); without a
// little slack a 0.1 s timer stepped ten times by 0.01 would wait for an eleventh step.
constexpr double kSlack = 1e-9;
}  // namespace

TimerId Scheduler::schedule(const void* target, Callback callback, double interval) {
  return add(target, Kind::Repeat, interval, std::move(callback));
}

TimerId Scheduler::scheduleOnce(const void* target, Callback callback, double delay) {
  return add(target, Kind::Once, delay, std::move(callback));
}

TimerId Scheduler::scheduleEveryFrame(const void* target, Callback callback) {
  return add(target, Kind::EveryFrame, 0.0, std::move(callback));
}

TimerId Scheduler::add(const void* target, Kind kind, double interval, Callback callback) {
  if (kind != Kind::EveryFrame && !(interval > 0.0 && std::isfinite(interval))) {
    ENGINE_LOG_ERROR("Scheduler: refused a timer with interval %g s; it must be a positive number of seconds",
                     interval);
    return {};
  }
  if (!callback) {
    ENGINE_LOG_ERROR("Scheduler: refused a timer without a callback");
    return {};
  }
  std::uint64_t id = nextHandleValue();
  timers.emplace(id, Timer{target, kind, interval, 0, 0, std::make_shared<Callback>(std::move(callback))});
  if (target) targets[target].ids.push_back(id);
  return TimerId{id};
}

void Scheduler::forgetFromTarget(const void* target, std::uint64_t id) {
  if (!target) return;
  auto it = targets.find(target);
  if (it == targets.end()) return;
  std::erase(it->second.ids, id);
  if (it->second.ids.empty() && !it->second.paused) targets.erase(it);
}

void Scheduler::unschedule(TimerId id) {
  auto it = timers.find(id.value);
  if (it == timers.end()) return;
  const void* target = it->second.target;
  timers.erase(it);
  forgetFromTarget(target, id.value);
}

void Scheduler::unscheduleAllFor(const void* target) {
  if (!target) return;
  auto it = targets.find(target);
  if (it == targets.end()) return;
  for (std::uint64_t id : it->second.ids) timers.erase(id);
  targets.erase(it);
}

void Scheduler::unscheduleAll() {
  timers.clear();
  targets.clear();
}

void Scheduler::pauseTarget(const void* target) {
  if (target) targets[target].paused = true;
}

void Scheduler::resumeTarget(const void* target) {
  auto it = targets.find(target);
  if (it == targets.end()) return;
  it->second.paused = false;
  if (it->second.ids.empty()) targets.erase(it);
}

bool Scheduler::isTargetPaused(const void* target) const {
  return targetPaused(target);
}

bool Scheduler::targetPaused(const void* target) const {
  if (!target) return false;
  auto it = targets.find(target);
  return it != targets.end() && it->second.paused;
}

void Scheduler::update(double dt) {
  if (updating) {
    ENGINE_LOG_ERROR("Scheduler: update called from inside a timer; ignored");
    return;
  }
  if (!(dt >= 0.0) || !std::isfinite(dt)) dt = 0.0;
  updating = true;
  due.clear();
  // First decide what is due, so that timers made or resumed by a firing wait for the next update.
  for (auto& [id, t] : timers) {
    if (targetPaused(t.target)) continue;
    t.sinceLast += dt;
    if (t.kind == Kind::EveryFrame) {
      due.emplace_back(id, t.sinceLast);
      continue;
    }
    t.elapsed += dt;
    if (t.elapsed + kSlack >= t.interval) due.emplace_back(id, t.sinceLast);
  }
  for (auto [id, sinceLast] : due) {
    auto it = timers.find(id);
    if (it == timers.end()) continue;  // cancelled by an earlier firing of this update
    Timer& t = it->second;
    if (targetPaused(t.target)) continue;
    std::shared_ptr<Callback> callback = t.callback;
    t.sinceLast = 0;
    if (t.kind == Kind::Once) {
      // A one-shot timer is gone before its callback runs, so a callback that fails leaves nothing
      // behind and one that schedules again gets a timer of its own.
      const void* target = t.target;
      timers.erase(it);
      forgetFromTarget(target, id);
    } else if (t.kind == Kind::Repeat) {
      t.elapsed -= t.interval;
      if (t.elapsed + kSlack >= t.interval) t.elapsed = std::fmod(t.elapsed, t.interval);
      if (t.elapsed < 0) t.elapsed = 0;
    }
    guarded("timer", [&] { (*callback)(sinceLast); });
    callback.reset();
    if (afterFiring) afterFiring();
  }
  due.clear();
  updating = false;
}

}  // namespace engine
