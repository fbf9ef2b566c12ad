/*
 * Runs an inner action in step with this one, passing on start and stop and giving it ease(t) in
 * place of t.
 */
#include "engine/scene/actions/ActionEase.h"

#include "engine/core/Logger.h"

namespace engine {

// A rate that is zero, negative or NaN becomes 1.
ActionEase::ActionEase(const Ref<ActionInterval>& action, float r)
    : ActionInterval(action ? action->getDuration() : 0), rate(r > 0 ? r : 1), inner(action) {
  if (!action) ENGINE_LOG_ERROR("Ease: no action to ease");
}

void ActionEase::startWithTarget(Node* node) {
  ActionInterval::startWithTarget(node);
  if (inner) inner->startWithTarget(node);
}

void ActionEase::stop() {
  if (inner && inner->getTarget()) inner->stop();
  ActionInterval::stop();
}

void ActionEase::update(double t) {
  if (inner) inner->update(ease(t));
}

}  // namespace engine
