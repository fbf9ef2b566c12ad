#include "framework/scheduler.h"

#include <memory>

#include "engine/core/Scheduler.h"
#include "engine/scene/Director.h"

namespace {

engine::Scheduler* chosenScheduler = nullptr;

}  // namespace

void setGlobalScheduler(engine::Scheduler* scheduler) {
  chosenScheduler = scheduler;
}

engine::Scheduler& globalScheduler() {
  return chosenScheduler ? *chosenScheduler : engine::Director::instance().getScheduler();
}

engine::TimerId scheduleUpdateGlobal(std::function<void(double dt)> listener) {
  if (!listener) return {};
  return globalScheduler().scheduleEveryFrame(std::move(listener));
}

engine::TimerId scheduleGlobal(std::function<void(double dt)> listener, double interval) {
  if (!listener) return {};
  return globalScheduler().schedule(std::move(listener), interval);
}

void unscheduleGlobal(engine::TimerId handle) {
  if (handle) globalScheduler().unschedule(handle);
}

engine::TimerId performWithDelayGlobal(std::function<void()> listener, double delay) {
  if (!listener) return {};
  // The timer needs its own handle to cancel itself; the handle is known only once it is made.
  auto self = std::make_shared<engine::TimerId>();
  engine::Scheduler* scheduler = &globalScheduler();
  *self = scheduler->schedule(
      [self, scheduler, listener = std::move(listener)](double) {
        scheduler->unschedule(*self);
        listener();
      },
      delay);
  return *self;
}

engine::TimerId performGlobal(std::function<bool()> listener, double interval,
                              std::function<void()> callback) {
  if (!listener) return {};
  auto self = std::make_shared<engine::TimerId>();
  engine::Scheduler* scheduler = &globalScheduler();
  *self = scheduler->schedule(
      [self, scheduler, listener = std::move(listener), callback = std::move(callback)](double) {
        if (listener()) return;
        scheduler->unschedule(*self);
        if (callback) callback();
      },
      interval);
  return *self;
}
