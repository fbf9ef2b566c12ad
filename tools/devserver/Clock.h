// The local server's own clock for its timed pushes, in seconds. The program runs on the steady
// clock; tests hand in a manual one and move it by hand, so no test waits for real time to pass.
#pragma once

#include <chrono>

namespace devserver {

class Clock {
 public:
  virtual ~Clock() = default;
  virtual double now() const = 0;
};

class SteadyClock : public Clock {
 public:
  double now() const override {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - origin).count();
  }

 private:
  std::chrono::steady_clock::time_point origin = std::chrono::steady_clock::now();
};

class ManualClock : public Clock {
 public:
  double now() const override { return seconds; }
  void advance(double by) { seconds += by; }

 private:
  double seconds = 0;
};

}  // namespace devserver
