#include "engine/text/Font.h"

#include <SDL_ttf.h>

#include <string>

namespace engine {

std::unique_ptr<Font> Font::open(const std::string& fullPath, int size, int outline) {
  if (fullPath.empty() || size <= 0) return nullptr;
  TTF_Font* f = TTF_OpenFont(fullPath.c_str(), size);
  if (!f) return nullptr;
  if (outline > 0) TTF_SetFontOutline(f, outline);
  return std::unique_ptr<Font>(new Font(f, fullPath, size, outline));
}

Font::Font(TTF_Font* f, std::string path, int size, int outline)
    : font(f), filePath(std::move(path)), pointSize(size), outlineWidth(outline), lineSkip(TTF_FontLineSkip(f)) {}

Font::~Font() {
  // Fonts can outlive TTF_Quit only if the cache is cleared late; closing then would touch freed state.
  if (TTF_WasInit()) TTF_CloseFont(font);
}

Size Font::measure(std::string_view text) const {
  if (text.empty()) return Size(0, lineHeight());
  // SDL_ttf wants a terminated string; the text may hold a NUL, which ends what is drawn as well.
  std::string copy(text);
  int w = 0, h = 0;
  if (TTF_SizeUTF8(font, copy.c_str(), &w, &h) != 0) return Size(0, lineHeight());
  return Size(static_cast<float>(w), static_cast<float>(h > lineSkip ? h : lineSkip));
}

}  // namespace engine
