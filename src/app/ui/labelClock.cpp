#include "app/ui/labelClock.h"

#include <cmath>
#include <cstdio>

#include "engine/core/WallClock.h"

namespace {
// Far beyond any countdown the server sends, and small enough that nothing below can overflow.
constexpr double kMaxSeconds = 1e12;
}  // namespace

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
  char text[64];
  std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld", static_cast<long long>(s / 3600),
                static_cast<long long>((s % 3600) / 60), static_cast<long long>(s % 60));
  return text;
}

std::int64_t labelClock::readSeconds(const Value& time) {
  // A number, or a text that reads as one; anything else (and NaN) is 0. Fractions are cut to whole
  // seconds; below zero counts as zero, since the clock only ever shows what is left.
  const double s = time.asNumber(0);
  if (!(s > 0)) return 0;
  return static_cast<std::int64_t>(std::floor(std::min(s, kMaxSeconds)));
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
