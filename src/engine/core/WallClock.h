// The wall clock: real calendar time, for countdowns that must follow real seconds even when frames
// are late or the program was in the background. Kept apart from the engine clock and injectable, so
// a test can move calendar time without moving frame time and the other way round.
#pragma once

#include <cstdint>

namespace engine {

class WallClock {
 public:
  virtual ~WallClock() = default;
  // Milliseconds since the Unix epoch.
  virtual std::int64_t nowMillis() const = 0;
  double nowSeconds() const { return static_cast<double>(nowMillis()) / 1000.0; }

  // The wall clock the program reads. The real one unless a test installed another; passing nullptr
  // restores the real one. The installed clock is not owned and must outlive its use.
  static WallClock& current();
  static void setCurrent(WallClock* clock);
};

class RealWallClock : public WallClock {
 public:
  std::int64_t nowMillis() const override;
};

class ManualWallClock : public WallClock {
 public:
  explicit ManualWallClock(std::int64_t startMillis = 1'700'000'000'000) : millis(startMillis) {}
  std::int64_t nowMillis() const override { return millis; }
  void advance(double seconds) { millis += static_cast<std::int64_t>(seconds * 1000.0); }
  // Calendar time may jump either way (the user changes the device time), so set() takes any value.
  void set(std::int64_t startMillis) { millis = startMillis; }

 private:
  std::int64_t millis;
};

}  // namespace engine
