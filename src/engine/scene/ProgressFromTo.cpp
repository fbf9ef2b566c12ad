/*
 * Interpolates a progress timer's percentage linearly with time: 20 to 80 at t = 0.25 gives 35. A
 * target of another type gets a warning at start, and its updates do nothing.
 */
#include "engine/scene/ProgressFromTo.h"

#include "engine/core/Logger.h"
#include "engine/scene/ProgressTimer.h"

namespace engine {

ProgressFromTo::ProgressFromTo(double seconds, float f, float t, bool remove)
    : ActionInterval(seconds), from(f), to(t), removeAtEnd(remove) {}

void ProgressFromTo::startWithTarget(Node* node) {
  ActionInterval::startWithTarget(node);
  if (!dynamic_cast<ProgressTimer*>(node)) ENGINE_LOG_WARN("ProgressFromTo: the target is not a progress timer");
}

void ProgressFromTo::update(double t) {
  auto* timer = dynamic_cast<ProgressTimer*>(getTarget());
  if (!timer) return;
  timer->setPercentage(static_cast<float>(from + (to - from) * t));
  // A timer already without a parent is left alone.
  if (t >= 1 && removeAtEnd && timer->getParent()) timer->removeFromParent();
}

}  // namespace engine
