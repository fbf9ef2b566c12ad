/*
 * Hands out the clock given to setCurrent, or a single system clock built on first use while none
 * is installed.
 */
#include "engine/core/WallClock.h"

#include <chrono>

namespace engine {

namespace {
WallClock* installed = nullptr;
}  // namespace

WallClock& WallClock::current() {
  static RealWallClock real;
  return installed ? *installed : real;
}

void WallClock::setCurrent(WallClock* clock) { installed = clock; }

std::int64_t RealWallClock::nowMillis() const {
  using namespace std::chrono;
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

}  // namespace engine
