/*
 * Interpolates from the opacity found at start to the end value.
 */
#include "engine/scene/actions/FadeTo.h"

#include <cmath>

#include "engine/scene/Node.h"

namespace engine {

void FadeTo::startWithTarget(Node* node) {
  ActionInterval::startWithTarget(node);
  start = node->getOpacity();
}

void FadeTo::update(double t) {
  // Halfway from 255 to 0 is 127.5, rounded to 128.
  if (target) target->setOpacity(static_cast<std::uint8_t>(std::lround(start + (end - start) * t)));
}

}  // namespace engine
