#include "engine/text/TextBitmap.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Draws one line onto the canvas at (x, y) (top-left), blending over what is there.
void blendLine(TextBitmap& canvas, const Font& font, const std::string& line, Color4B color, int x, int y) {
  if (line.empty()) return;
  SDL_Color c{color.r, color.g, color.b, color.a};
  SDL_Surface* rendered = TTF_RenderUTF8_Blended(font.handle(), line.c_str(), c);
  if (!rendered) return;
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ABGR8888, 0);  // bytes R, G, B, A
  SDL_FreeSurface(rendered);
  if (!rgba) return;
  SDL_LockSurface(rgba);
  const auto* src = static_cast<const std::uint8_t*>(rgba->pixels);
  for (int row = 0; row < rgba->h; ++row) {
    int cy = y + row;
    if (cy < 0 || cy >= canvas.height) continue;
    for (int col = 0; col < rgba->w; ++col) {
      int cx = x + col;
      if (cx < 0 || cx >= canvas.width) continue;
      const std::uint8_t* s = src + row * rgba->pitch + col * 4;
      std::uint8_t* d = canvas.rgba.data() + (static_cast<std::size_t>(cy) * canvas.width + cx) * 4;
      unsigned sa = s[3];
      if (sa == 0) continue;
      unsigned da = d[3];
      unsigned outA = sa + da * (255 - sa) / 255;
      for (int k = 0; k < 3; ++k) {
        unsigned v = (s[k] * sa + d[k] * da * (255 - sa) / 255) / (outA ? outA : 1);
        d[k] = static_cast<std::uint8_t>(std::min(v, 255u));
      }
      d[3] = static_cast<std::uint8_t>(outA);
    }
  }
  SDL_UnlockSurface(rgba);
  SDL_FreeSurface(rgba);
}

}  // namespace

TextBitmap TextBitmap::render(const Font& font, const std::vector<std::string>& lines, Color4B color,
                              TextHAlignment align, float boxWidth, const Font* outlineFont, Color4B outlineColor) {
  TextBitmap out;
  int outline = outlineFont ? outlineFont->outline() : 0;
  float widest = 0;
  bool anyText = false;
  for (const auto& line : lines) {
    widest = std::max(widest, font.width(line));
    anyText = anyText || !line.empty();
  }
  if (!anyText) return out;
  int lineHeight = static_cast<int>(std::ceil(font.lineHeight()));
  out.width = static_cast<int>(std::ceil(std::max(widest, boxWidth))) + 2 * outline;
  out.height = lineHeight * static_cast<int>(lines.size()) + 2 * outline;
  out.rgba.assign(static_cast<std::size_t>(out.width) * out.height * 4, 0);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    float free = std::max(widest, boxWidth) - font.width(lines[i]);
    int x = align == TextHAlignment::LEFT ? 0 : align == TextHAlignment::CENTER ? static_cast<int>(free / 2) : static_cast<int>(free);
    int y = static_cast<int>(i) * lineHeight;
    if (outlineFont) blendLine(out, *outlineFont, lines[i], outlineColor, x, y);
    blendLine(out, font, lines[i], color, x + outline, y + outline);
  }
  return out;
}

}  // namespace engine
