/*
 * Joins two mirrored power curves at 0.5; rate 2 maps 0.25 to 0.125.
 */
#include "engine/scene/actions/EaseInOut.h"

#include <cmath>

namespace engine {

double EaseInOut::ease(double t) const {
  return t < 0.5 ? 0.5 * std::pow(2 * t, rate) : 1.0 - 0.5 * std::pow(2 - 2 * t, rate);
}

}  // namespace engine
