/*
 * Sets the horizontal scale alone, to the natural scale times the cosine of the current angle.
 */
#include "engine/scene/actions/OrbitY.h"

#include "engine/scene/Node.h"

namespace engine {

namespace {
float cosDegrees(float degrees) {
  return std::cos(degrees * static_cast<float>(M_PI) / 180.0f);
}
}  // namespace

void OrbitY::startWithTarget(Node* node) {
  ActionInterval::startWithTarget(node);
  if (!std::isnan(givenScale)) {
    scale = givenScale;
  } else {
    float c = cosDegrees(from);
    // At 60 degrees a scale of 0.5 gives 0.5 / 0.5 = 1; near 90 the division would blow up.
    scale = std::fabs(c) > 0.01f ? std::fabs(node->getScaleX() / c) : std::fabs(node->getScaleY());
  }
}

void OrbitY::update(double t) {
  if (!target) return;
  float angle = from + (to - from) * static_cast<float>(t);
  float sx = scale * cosDegrees(angle);
  // Rounding leaves a tiny cosine at 90 degrees; edge-on becomes exactly 0.
  if (std::fabs(sx) < 1e-6f) sx = 0;
  target->setScaleX(sx);
}

}  // namespace engine
