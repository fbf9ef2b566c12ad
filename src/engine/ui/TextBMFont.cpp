/*
 * Picks a TrueType font for a ".fnt" path and leaves measuring and drawing to Text.
 */
#include "engine/ui/TextBMFont.h"

#include "engine/core/Files.h"

namespace engine {

TextBMFont::TextBMFont() {
  setFontSize(kDefaultSize);
}

Ref<TextBMFont> TextBMFont::create(const std::string& text, const std::string& fnt) {
  Ref<TextBMFont> t = make<TextBMFont>();
  t->setFntFile(fnt);
  t->setString(text);
  return t;
}

// "a/score.fnt" gives "a/score.ttf" if that file is found. The ending is compared
// case-sensitively, so "score.FNT" gets the fallback.
std::string TextBMFont::fontFor(const std::string& fnt) {
  constexpr const char* kFallback = "font/numberfont.ttf";
  std::size_t dot = fnt.find_last_of('.');
  if (dot == std::string::npos || fnt.compare(dot, std::string::npos, ".fnt") != 0) return kFallback;
  std::string ttf = fnt.substr(0, dot) + ".ttf";
  return Files::shared().fullPathFor(ttf).empty() ? kFallback : ttf;
}

void TextBMFont::setFntFile(const std::string& fnt) {
  // Kept apart from the font name, which may be the fallback.
  fntFile = fnt;
  setFontName(fontFor(fnt));
}

void TextBMFont::copySpecialProperties(const Widget& from) {
  Text::copySpecialProperties(from);
  fntFile = static_cast<const TextBMFont&>(from).fntFile;
}

}  // namespace engine
