/*
 * Mirrors the ease-in curve: at rate 2, 0.5 becomes 0.75.
 */
#include "engine/scene/actions/EaseOut.h"

#include <cmath>

namespace engine {

double EaseOut::ease(double t) const {
  return 1.0 - std::pow(1.0 - t, rate);
}

}  // namespace engine
