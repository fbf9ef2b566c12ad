/*
 * Turns six hexadecimal characters into a colour, so "ff8000" gives 255, 128, 0.
 */
#include "app/common/richColor.h"

#include <cstdint>

#include "engine/core/Logger.h"

namespace {

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  ENGINE_LOG_WARN("Wrong color value.");
  // Reading goes on with 0 for this digit alone: "g1" gives 1.
  return 0;
}

// Two digits reach at most 15 * 16 + 15 = 255, so the cast loses nothing.
std::uint8_t channel(char high, char low) {
  return static_cast<std::uint8_t>(hexDigit(high) * 16 + hexDigit(low));
}

}  // namespace

engine::Color3B richColor(std::string_view value) {
  if (value.size() != 6) return engine::Color3B{255, 255, 255};
  return engine::Color3B{channel(value[0], value[1]), channel(value[2], value[3]),
                         channel(value[4], value[5])};
}
