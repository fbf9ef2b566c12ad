/*
 * Interpolates in a straight line from the position read at the start, so each update is
 * independent of the last.
 */
#include "engine/scene/actions/MoveTo.h"

#include "engine/scene/Node.h"

namespace engine {

void MoveTo::startWithTarget(Node* node) {
  ActionInterval::startWithTarget(node);
  start = node->getPosition();
}

void MoveTo::update(double t) {
  if (target) target->setPosition(start + (end - start) * static_cast<float>(t));
}

}  // namespace engine
