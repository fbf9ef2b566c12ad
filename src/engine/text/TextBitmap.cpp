/*
 * Renders each line to its own SDL surface, then composes them on one transparent RGBA canvas. The
 * first pass measures and renders, since the canvas size depends on the widest line; the second
 * places the lines by alignment. All surfaces are freed at the end, whether or not a canvas was
 * made.
 */
#include "engine/text/TextBitmap.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Returns a surface that the caller must free, or nullptr for an empty line or a failed render;
// blend() skips nullptr.
SDL_Surface* renderLine(const Font& font, const std::string& line, Color4B color) {
  if (line.empty()) return nullptr;
  SDL_Color c{color.r, color.g, color.b, color.a};
  SDL_Surface* rendered = TTF_RenderUTF8_Blended(font.handle(), line.c_str(), c);
  if (!rendered) return nullptr;
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ABGR8888, 0);  // bytes R, G, B, A
  SDL_FreeSurface(rendered);
  return rgba;
}

// Draws a rendered line onto the canvas at (x, y) (top-left), blending over what is there.
void blend(TextBitmap& canvas, SDL_Surface* line, int x, int y) {
  if (!line) return;
  SDL_LockSurface(line);
  const auto* src = static_cast<const std::uint8_t*>(line->pixels);
  for (int row = 0; row < line->h; ++row) {
    int cy = y + row;
    // Pixels outside the canvas are dropped, as writing them would run past the buffer or into
    // another row.
    if (cy < 0 || cy >= canvas.height) continue;
    for (int col = 0; col < line->w; ++col) {
      int cx = x + col;
      if (cx < 0 || cx >= canvas.width) continue;
      // Rows are stepped by pitch, which can be larger than the width times 4.
      const std::uint8_t* s = src + row * line->pitch + col * 4;
      std::uint8_t* d = canvas.rgba.data() + (static_cast<std::size_t>(cy) * canvas.width + cx) * 4;
      unsigned sa = s[3];
      if (sa == 0) continue;
      unsigned da = d[3];
      // Source-over with straight alpha: 200 at alpha 128 over opaque 100 gives outA 255 and
      // (25600 + 12700) / 255 = 150. Dividing by outA keeps colours from darkening on the
      // transparent canvas.
      unsigned outA = sa + da * (255 - sa) / 255;
      for (int k = 0; k < 3; ++k) {
        unsigned v = (s[k] * sa + d[k] * da * (255 - sa) / 255) / (outA ? outA : 1);
        d[k] = static_cast<std::uint8_t>(std::min(v, 255u));
      }
      d[3] = static_cast<std::uint8_t>(outA);
    }
  }
  SDL_UnlockSurface(line);
}

}  // namespace

TextBitmap TextBitmap::render(const Font& font, const std::vector<std::string>& lines, Color4B color,
                              TextHAlignment align, float boxWidth, const Font* outlineFont,
                              Color4B outlineColor) {
  TextBitmap out;
  int outline = outlineFont ? outlineFont->outline() : 0;
  struct Rendered {
    SDL_Surface* text = nullptr;
    SDL_Surface* outline = nullptr;
    float width = 0;
  };
  std::vector<Rendered> rendered(lines.size());
  float widest = 0;
  int drawnWidest = 0;
  bool anyText = false;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    rendered[i].width = font.width(lines[i]);
    rendered[i].text = renderLine(font, lines[i], color);
    if (outlineFont) rendered[i].outline = renderLine(*outlineFont, lines[i], outlineColor);
    widest = std::max(widest, rendered[i].width);
    if (rendered[i].text) drawnWidest = std::max(drawnWidest, rendered[i].text->w);
    // When no line renders, as with only empty lines, the result stays 0 by 0.
    anyText = anyText || rendered[i].text;
  }
  if (anyText) {
    float box = std::max(widest, boxWidth);
    int lineHeight = static_cast<int>(std::ceil(font.lineHeight()));
    // The drawn glyphs may reach a pixel past their advances; the image holds them whole.
    out.width = std::max(static_cast<int>(std::ceil(box)), drawnWidest) + 2 * outline;
    // Empty lines count too, so a blank line keeps its row. The outline margin is added once for
    // the whole image, not per line.
    out.height = lineHeight * static_cast<int>(lines.size()) + 2 * outline;
    out.rgba.assign(static_cast<std::size_t>(out.width) * out.height * 4, 0);
    for (std::size_t i = 0; i < lines.size(); ++i) {
      // A width of 60 in a box of 100 leaves 40 free: x is 0, 20 or 40 for left, centre or right.
      float free = std::max(0.0f, box - rendered[i].width);
      int x = align == TextHAlignment::LEFT     ? 0
              : align == TextHAlignment::CENTER ? static_cast<int>(free / 2)
                                                : static_cast<int>(free);
      int y = static_cast<int>(i) * lineHeight;
      // The outline goes first so that the text covers its middle. Outlined glyphs reach `outline`
      // pixels further on each side, hence the shift of the text on the next line.
      blend(out, rendered[i].outline, x, y);
      blend(out, rendered[i].text, x + outline, y + outline);
    }
  }
  for (auto& r : rendered) {
    if (r.text) SDL_FreeSurface(r.text);
    if (r.outline) SDL_FreeSurface(r.outline);
  }
  return out;
}

}  // namespace engine
