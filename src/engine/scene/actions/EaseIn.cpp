/*
 * Bends time by a power: at rate 2, 0.5 becomes 0.25.
 */
#include "engine/scene/actions/EaseIn.h"

#include <cmath>

namespace engine {

double EaseIn::ease(double t) const {
  return std::pow(t, rate);
}

}  // namespace engine
