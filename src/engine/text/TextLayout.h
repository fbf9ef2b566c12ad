// Measuring and wrapping text with a real font. Lines break at line feeds; a line longer than the
// width breaks between any two CJK characters, at spaces between Latin words, and inside a Latin word
// that alone is wider than the width. Spaces at a break are dropped. Every produced line fits the
// width, except a single character that is wider than the width on its own.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Geometry.h"
#include "engine/text/Font.h"

namespace engine {

class TextLayout {
 public:
  // The text cut into lines; `width` <= 0 wraps only at line feeds.
  static std::vector<std::string> wrap(const Font& font, std::string_view text, float width);
  // Bytes of `text` that make its first line at `width` (the rest starts a new line once the spaces
  // at the break are skipped). The first line is always a prefix of the text.
  static std::size_t firstLineLength(const Font& font, std::string_view text, float width);
  // The widest line and the lines' total height (at least one line high).
  static Size measureLines(const Font& font, const std::vector<std::string>& lines);
  // wrap() then measureLines().
  static Size measure(const Font& font, std::string_view text, float width = 0);
};

}  // namespace engine
