// The global scheduler helpers: the client's one way to run code later or again and again
// independently of any screen. A timer made here is bound to no node, so it survives scene changes
// until whoever started it cancels it (or, for the two one-shot forms, until it ends by itself).
// Timers that belong to one screen are made on that screen's nodes instead and die with them.
//
// Every timer starts running and first fires one interval after it was started, never at once. An
// interval or delay that is not a positive number is refused by the engine: the handle is invalid and
// nothing ever fires.
#pragma once

#include <functional>

#include "engine/core/Ids.h"

namespace engine {
class Scheduler;
}

// The scheduler the helpers use. The main loop's scheduler by default; a test may point the helpers
// at a scheduler of its own (nullptr goes back to the main loop's).
void setGlobalScheduler(engine::Scheduler* scheduler);
engine::Scheduler& globalScheduler();

// Calls the listener once every frame, with the frame time, until cancelled.
engine::TimerId scheduleUpdateGlobal(std::function<void(double dt)> listener);

// Calls the listener every `interval` seconds until cancelled.
engine::TimerId scheduleGlobal(std::function<void(double dt)> listener, double interval);

// Cancels the timer; it does not fire again. A handle of a timer that already ended is fine.
void unscheduleGlobal(engine::TimerId handle);

// After `delay` seconds cancels its own timer and then calls the listener once. Cancelling first means
// a listener that fails leaves no timer behind, and one that starts a new delay gets a timer of its own.
engine::TimerId performWithDelayGlobal(std::function<void()> listener, double delay);

// Calls the listener every `interval` seconds for as long as it returns true. The first time it returns
// false the timer is cancelled and then the callback (if any) runs, exactly once and never in the same
// firing as a true result.
engine::TimerId performGlobal(std::function<bool()> listener, double interval,
                              std::function<void()> callback = {});
