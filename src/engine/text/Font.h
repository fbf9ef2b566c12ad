// One TrueType font at one size (and one outline width), opened through SDL_ttf. Works without a
// window: the text library needs no video system. Fonts are shared through FontCache; a Font is never
// copied.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/core/Geometry.h"

struct _TTF_Font;

namespace engine {

class Font {
 public:
  // Opens the file at `fullPath` (already resolved); nullptr when it cannot be opened.
  static std::unique_ptr<Font> open(const std::string& fullPath, int size, int outline = 0);
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  // The width and height a one-line text takes: the sum of its characters' advances (kerning is off,
  // both here and when drawing, so measuring a line piece by piece gives the same sum), one line
  // high. Advances are cached per character, which keeps wrapping long texts cheap.
  Size measure(std::string_view text) const;
  float width(std::string_view text) const { return measure(text).width; }
  // True when the font has a glyph of its own for every character of the text, so that none of it is
  // drawn as the missing-glyph box.
  bool canDraw(std::string_view text) const;
  // The advance of one character (what it adds to a line's width).
  int advance(char32_t c) const;
  // Distance from one baseline to the next.
  float lineHeight() const { return static_cast<float>(lineSkip); }
  int size() const { return pointSize; }
  int outline() const { return outlineWidth; }
  const std::string& path() const { return filePath; }
  _TTF_Font* handle() const { return font; }

 private:
  Font(_TTF_Font* font, std::string path, int size, int outline);
  _TTF_Font* font;
  std::string filePath;
  int pointSize;
  int outlineWidth;
  int lineSkip;
  mutable std::unordered_map<char32_t, int> advances;
};

}  // namespace engine
