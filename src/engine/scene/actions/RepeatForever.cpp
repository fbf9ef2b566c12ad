#include "engine/scene/actions/RepeatForever.h"

#include <cmath>

#include "engine/core/Logger.h"

namespace engine {

RepeatForever::RepeatForever(const Ref<ActionInterval>& action) : inner(action) {
  if (!action) ENGINE_LOG_ERROR("RepeatForever: no action to repeat");
}

void RepeatForever::startWithTarget(Node* node) {
  Action::startWithTarget(node);
  if (inner) inner->startWithTarget(node);
}

void RepeatForever::stop() {
  if (inner && inner->getTarget()) inner->stop();
  Action::stop();
}

void RepeatForever::step(double dt) {
  if (!inner || !target) return;
  inner->step(dt);
  if (!target || !inner->isDone()) return;
  // Start the next run with the time that overshot this one, so the rhythm does not drift; a frame
  // longer than a whole run still starts only one new run.
  double d = inner->getDuration();
  double over = d > 0 ? std::fmod(inner->getElapsed() - d, d) : 0;
  inner->stop();
  inner->startWithTarget(target);
  if (over > 0) inner->step(over);
}

}  // namespace engine
