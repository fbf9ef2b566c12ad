/*
 * Implements a real clock counting from its construction and a manual one that moves only when
 * told.
 */
#include "engine/core/Clock.h"

#include <chrono>

#include "engine/core/Logger.h"

namespace engine {

namespace {
long long steadyTicks() { return std::chrono::steady_clock::now().time_since_epoch().count(); }
}  // namespace

RealClock::RealClock() : start(steadyTicks()) {}

double RealClock::now() const {
  using Period = std::chrono::steady_clock::period;
  return static_cast<double>(steadyTicks() - start) * Period::num / Period::den;
}

void ManualClock::advance(double seconds) {
  // Written as a negation so that NaN is refused too; added once, it would stay in current for
  // good.
  if (!(seconds >= 0.0)) {
    ENGINE_LOG_WARN("ManualClock: ignored a move back by %g s", seconds);
    return;
  }
  current += seconds;
}

}  // namespace engine
