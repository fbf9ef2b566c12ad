/*
 * Adds a share of `delta` to the rotation read at the start, so a full turn stays possible.
 */
#include "engine/scene/actions/RotateBy.h"

#include "engine/scene/Node.h"

namespace engine {

void RotateBy::startWithTarget(Node* node) {
  ActionInterval::startWithTarget(node);
  start = node->getRotation();
}

void RotateBy::update(double t) {
  if (target) target->setRotation(start + delta * static_cast<float>(t));
}

}  // namespace engine
