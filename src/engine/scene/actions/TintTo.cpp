/*
 * Blends each colour channel from the start colour to the end colour.
 */
#include "engine/scene/actions/TintTo.h"

#include <cmath>

#include "engine/scene/Node.h"

namespace engine {

void TintTo::startWithTarget(Node* node) {
  ActionInterval::startWithTarget(node);
  start = node->getColor();
}

void TintTo::update(double t) {
  if (!target) return;
  auto mix = [t](std::uint8_t a, std::uint8_t b) {
    // The difference is a signed int, so fading down works: 200 to 100 at 0.25 gives 175.
    return static_cast<std::uint8_t>(std::lround(a + (b - a) * t));
  };
  target->setColor(Color3B{mix(start.r, end.r), mix(start.g, end.g), mix(start.b, end.b)});
}

}  // namespace engine
