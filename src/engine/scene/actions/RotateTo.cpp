#include "engine/scene/actions/RotateTo.h"

#include <cmath>

#include "engine/scene/Node.h"

namespace engine {

void RotateTo::startWithTarget(Node* node) {
  ActionInterval::startWithTarget(node);
  start = std::fmod(node->getRotation(), 360.0f);
  delta = std::fmod(end - start, 360.0f);
  // Keeps the turn within half a circle: from 350 to 10 the difference is -340, which becomes +20.
  if (delta > 180) delta -= 360;
  if (delta < -180) delta += 360;
}

void RotateTo::update(double t) {
  if (target) target->setRotation(start + delta * static_cast<float>(t));
}

}  // namespace engine
