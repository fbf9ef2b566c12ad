/*
 * A flag blocks further presses until release clears it or, if that does not come first, a
 * one-shot timer on the owner does.
 */
#include "app/ui/pressGuard.h"

#include "engine/scene/Node.h"

pressGuard::pressGuard(engine::Node* owner, double seconds) : owner(owner), seconds(seconds) {}

bool pressGuard::take() {
  if (holding) return false;
  holding = true;
  if (owner && seconds > 0)
    timer = owner->scheduleOnce(
        [this](double) {
          holding = false;
          timer = {};
        },
        seconds);
  return true;
}

void pressGuard::release() {
  holding = false;
  // A timer left running could fire during the next hold and free it too early.
  if (owner && timer.valid()) owner->unschedule(timer);
  timer = {};
}
