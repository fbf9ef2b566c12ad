#include "engine/text/Font.h"

#include <SDL_ttf.h>

#include <string>

#include "engine/text/Utf8.h"

namespace engine {

std::unique_ptr<Font> Font::open(const std::string& fullPath, int size, int outline) {
  if (fullPath.empty() || size <= 0) return nullptr;
  TTF_Font* f = TTF_OpenFont(fullPath.c_str(), size);
  if (!f) return nullptr;
  if (outline > 0) TTF_SetFontOutline(f, outline);
  TTF_SetFontKerning(f, 0);
  return std::unique_ptr<Font>(new Font(f, fullPath, size, outline));
}

Font::Font(TTF_Font* f, std::string path, int size, int outline)
    : font(f),
      filePath(std::move(path)),
      pointSize(size),
      outlineWidth(outline),
      lineSkip(TTF_FontLineSkip(f)) {}

Font::~Font() {
  // Fonts can outlive TTF_Quit only if the cache is cleared late; closing then would touch freed state.
  if (TTF_WasInit()) TTF_CloseFont(font);
}

int Font::advance(char32_t c) const {
  auto it = advances.find(c);
  if (it == advances.end()) {
    int a = 0;
    // A character the font lacks is drawn as its missing-glyph box; that box's advance is used.
    if (TTF_GlyphMetrics32(font, static_cast<Uint32>(c), nullptr, nullptr, nullptr, nullptr, &a) != 0) a = 0;
    it = advances.emplace(c, a).first;
  }
  return it->second;
}

Size Font::measure(std::string_view text) const {
  int w = 0;
  while (!text.empty()) {
    w += advance(Utf8::decode(text));
    text.remove_prefix(Utf8::charLength(text));
  }
  return Size(static_cast<float>(w), lineHeight());
}

bool Font::canDraw(std::string_view text) const {
  while (!text.empty()) {
    const char32_t c = Utf8::decode(text);
    text.remove_prefix(Utf8::charLength(text));
    if (!TTF_GlyphIsProvided32(font, static_cast<Uint32>(c))) return false;
  }
  return true;
}

}  // namespace engine
