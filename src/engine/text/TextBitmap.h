// Text turned into pixels for the renderer: RGBA, 8 bits per channel, rows from the top.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Geometry.h"
#include "engine/text/Font.h"
#include "engine/text/TextAlignment.h"

namespace engine {

struct TextBitmap {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;

  // Draws the lines, one under the other, aligned within `boxWidth` (the widest line's width when
  // smaller). With an outline font (the same face opened with an outline) each line is first drawn in
  // `outlineColor` with it and the text is drawn on top. An empty result (0 by 0) for nothing to draw.
  static TextBitmap render(const Font& font, const std::vector<std::string>& lines, Color4B color,
                           TextHAlignment align = TextHAlignment::LEFT, float boxWidth = 0,
                           const Font* outlineFont = nullptr, Color4B outlineColor = Color4B{0, 0, 0, 255});
};

}  // namespace engine
