/*
 * Sets each position from the recorded start, so rounding does not build up and outside moves are
 * overwritten.
 */
#include "engine/scene/actions/MoveBy.h"

#include "engine/scene/Node.h"

namespace engine {

void MoveBy::startWithTarget(Node* node) {
  ActionInterval::startWithTarget(node);
  start = node->getPosition();
}

void MoveBy::update(double t) {
  if (target) target->setPosition(start + delta * static_cast<float>(t));
}

}  // namespace engine
