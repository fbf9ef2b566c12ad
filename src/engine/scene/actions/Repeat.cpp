/*
 * Maps its own progress onto successive runs of one inner action, which is started and stopped
 * anew for each run. Both `done` and `innerStarted` carry over between updates.
 */
#include "engine/scene/actions/Repeat.h"

#include <cmath>

#include "engine/core/Logger.h"

namespace engine {

Repeat::Repeat(const Ref<FiniteTimeAction>& action, unsigned count)
    : ActionInterval(action ? action->getDuration() * count : 0), inner(action), times(action ? count : 0) {
  if (!action) ENGINE_LOG_ERROR("Repeat: no action to repeat");
}

void Repeat::startWithTarget(Node* node) {
  ActionInterval::startWithTarget(node);
  done = 0;
  innerStarted = false;
}

void Repeat::stop() {
  if (innerStarted && inner->getTarget()) inner->stop();
  innerStarted = false;
  ActionInterval::stop();
}

void Repeat::update(double t) {
  // How many runs are complete by now, and how far the current one is.
  double runs = inner && inner->getDuration() > 0 ? t * times : (t >= 1.0 ? times : 0);
  // With 3 runs at t = 0.5, runs is 1.5: one run is completed here and the next is updated to 0.5
  // below. At t = 1 all remaining runs finish, whatever the rounding.
  while (target && done < times && (t >= 1.0 || done + 1 <= runs)) {
    if (!innerStarted) {
      inner->startWithTarget(target);
      innerStarted = true;
    }
    inner->update(1.0);
    if (!target) return;
    if (inner->getTarget()) inner->stop();
    innerStarted = false;
    ++done;
  }
  if (!target || done >= times) return;
  if (!innerStarted) {
    inner->startWithTarget(target);
    innerStarted = true;
  }
  inner->update(runs - done);
}

}  // namespace engine
