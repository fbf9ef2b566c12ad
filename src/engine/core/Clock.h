// The engine clock: monotonic seconds that drive the scheduler, the actions and the socket polls.
// The main loop reads it once per frame; tests use the manual clock and advance it by hand.
#pragma once

namespace engine {

class Clock {
 public:
  virtual ~Clock() = default;
  // Seconds since an arbitrary start; never goes backwards.
  virtual double now() const = 0;
};

class RealClock : public Clock {
 public:
  RealClock();
  double now() const override;

 private:
  long long start;  // steady clock ticks at construction, so now() starts near zero
};

class ManualClock : public Clock {
 public:
  explicit ManualClock(double start = 0.0) : current(start) {}
  double now() const override { return current; }
  // Moves the clock forward. Negative amounts are ignored: the engine clock never goes back.
  void advance(double seconds);

 private:
  double current;
};

}  // namespace engine
