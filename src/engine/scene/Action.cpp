/*
 * Feeds frame time into update(t): an interval passes the elapsed share of its duration, an
 * instant action passes 1.0 and is done.
 */
#include "engine/scene/Action.h"

#include <algorithm>

#include "engine/core/Logger.h"

namespace engine {

void ActionInterval::startWithTarget(Node* node) {
  Action::startWithTarget(node);
  elapsed = 0;
}

void ActionInterval::step(double dt) {
  // A negative or NaN dt counts as 0. With a duration of 2, steps of 1.5 and 1 give t = 0.75, then
  // 1.
  elapsed += std::max(0.0, dt);
  double t = duration > 0 ? std::min(1.0, elapsed / duration) : 1.0;
  if (duration <= 0) elapsed = 0.0;  // zero-length: done after this step (elapsed >= duration)
  update(t);
}

void ActionInstant::startWithTarget(Node* node) {
  Action::startWithTarget(node);
  done = false;
}

void ActionInstant::step(double) {
  done = true;
  update(1.0);
}

void dropNullActions(std::vector<Ref<FiniteTimeAction>>& actions, const char* composite) {
  std::size_t dropped = std::erase_if(actions, [](const Ref<FiniteTimeAction>& a) { return !a; });
  if (dropped) ENGINE_LOG_ERROR("%s: dropped %zu null action(s)", composite, dropped);
}

}  // namespace engine
