/*
 * Interpolates each axis separately from the scale read at the start, so unequal factors reach
 * their ends together.
 */
#include "engine/scene/actions/ScaleTo.h"

#include "engine/scene/Node.h"

namespace engine {

void ScaleTo::startWithTarget(Node* node) {
  ActionInterval::startWithTarget(node);
  startX = node->getScaleX();
  startY = node->getScaleY();
}

void ScaleTo::update(double t) {
  if (!target) return;
  float f = static_cast<float>(t);
  target->setScale(startX + (endX - startX) * f, startY + (endY - startY) * f);
}

}  // namespace engine
