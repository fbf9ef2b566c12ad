#include "app/ui/labelClock.h"

#include "app/common/functions.h"
#include "engine/core/WallClock.h"

labelClock::labelClock(const Value& time, float posX, float posY) {
  setFontName(FONT);
  setFontSize(FONT_SIZE);
  setTextColor(engine::Color4B{255, 0, 0, 255});
  setAnchorPoint(engine::Vec2(0, 0.5f));
  setPosition(posX, posY);
  remaining = readSeconds(time);
  start();
}

void labelClock::updateTime(const Value& time) {
  remaining = readSeconds(time);
  if (!poll.valid()) start();
}

std::string labelClock::format(std::int64_t s) {
  return formatHms(s);
}

// Below zero counts as zero, since the clock only ever shows what is left.
std::int64_t labelClock::readSeconds(const Value& time) {
  return wholeSeconds(time);
}

std::int64_t labelClock::wallSecond() {
  const std::int64_t ms = engine::WallClock::current().nowMillis();
  return ms >= 0 ? ms / 1000 : -((-ms + 999) / 1000);
}

void labelClock::start() {
  // The second of the start counts as seen, so the first change comes within one second.
  lastSecond = wallSecond();
  poll = schedule([this](double) { step(); }, POLL);
}

void labelClock::step() {
  const std::int64_t now = wallSecond();
  if (now == lastSecond) return;
  lastSecond = now;
  if (remaining > 0) {
    --remaining;
  } else {
    remaining = 0;
    unschedule(poll);
    poll = {};
  }
  setString(format(remaining));
}
