// A countdown label "hh:mm:ss" that follows real seconds. Every tenth of a second it looks at the wall
// clock; each time the wall-clock second has changed since its last look it lowers the remaining
// seconds by one (however many seconds passed: time while the label is off screen or the program is
// in the background is not made up). One second after it shows 00:00:00 it shows it once more and
// stops looking; updateTime starts it again.
#pragma once

#include <cstdint>
#include <string>

#include "app/common/Value.h"
#include "engine/core/Ids.h"
#include "engine/ui/Text.h"

class labelClock : public engine::Text {
 public:
  static constexpr const char* FONT = "font/numberfont.ttf";
  static constexpr float FONT_SIZE = 24;
  static constexpr double POLL = 0.1;

  // `time`: seconds, as a number or a text holding one; anything else counts as 0.
  labelClock(const Value& time, float posX, float posY);

  // Sets the remaining seconds again; a clock that had stopped starts counting again.
  void updateTime(const Value& time);

  std::int64_t getRemaining() const { return remaining; }
  bool isCounting() const { return poll.valid(); }
  // "%02d:%02d:%02d" of a number of seconds.
  static std::string format(std::int64_t seconds);

 private:
  static std::int64_t readSeconds(const Value& time);
  static std::int64_t wallSecond();
  void start();
  void step();

  std::int64_t remaining = 0;
  std::int64_t lastSecond = 0;
  engine::TimerId poll;
};
