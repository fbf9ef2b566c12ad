#include "engine/text/TextLayout.h"

#include <algorithm>

#include "engine/text/Utf8.h"

namespace engine {

namespace {

enum class TokenKind { Space, Word, Ideograph };

// What a line may break between: a run of spaces, a Latin word, or a single CJK character, with the
// sum of its characters' advances. Tokens are read one at a time, so cutting only the first line of a
// long text reads no further than that line.
struct Token {
  TokenKind kind;
  std::size_t begin;
  std::size_t end;
  int width;
};

TokenKind kindOf(char32_t c) {
  return Utf8::isSpace(c) ? TokenKind::Space : Utf8::isBreakAnywhere(c) ? TokenKind::Ideograph : TokenKind::Word;
}

class Tokens {
 public:
  Tokens(const Font& font, std::string_view text) : font(font), text(text) {}
  bool next(Token& t) {
    if (pos >= text.size()) return false;
    std::string_view rest = text.substr(pos);
    const char32_t c = Utf8::decode(rest);
    t = {kindOf(c), pos, pos + Utf8::charLength(rest), font.advance(c)};
    if (t.kind != TokenKind::Ideograph) {
      while (t.end < text.size()) {
        rest = text.substr(t.end);
        const char32_t d = Utf8::decode(rest);
        if (kindOf(d) != t.kind) break;
        t.end += Utf8::charLength(rest);
        t.width += font.advance(d);
      }
    }
    pos = t.end;
    return true;
  }

 private:
  const Font& font;
  std::string_view text;
  std::size_t pos = 0;
};

// Cuts a paragraph into lines, each handed to `emit` as a piece of the paragraph; `emit` returns false
// to stop. Every character's advance is looked up at most twice (once for its token, once more when
// its word has to be cut between characters) and widths are summed as the line grows, so the work
// grows with the paragraph's length.
template <typename Emit>
void wrapParagraph(const Font& font, std::string_view paragraph, float width, Emit&& emit) {
  const auto fits = [width](int w) { return static_cast<float>(w) <= width; };
  // The line being filled is paragraph[lineBegin, lineEnd); spaces read after it wait in
  // [lineEnd, pendingEnd) until a word follows them on the same line.
  std::size_t lineBegin = 0, lineEnd = 0, pendingEnd = 0;
  int lineWidth = 0, pendingWidth = 0;
  bool lineHoldsText = false;  // more than an indent
  bool firstLine = true;
  const auto flush = [&](std::size_t nextBegin) {
    firstLine = false;
    const bool more = emit(paragraph.substr(lineBegin, lineEnd - lineBegin));
    lineBegin = lineEnd = pendingEnd = nextBegin;
    lineWidth = pendingWidth = 0;
    lineHoldsText = false;
    return more;
  };
  Tokens tokens(font, paragraph);
  Token t{};
  while (tokens.next(t)) {
    const bool lineEmpty = lineEnd == lineBegin;
    if (t.kind == TokenKind::Space) {
      // Spaces that open the paragraph are kept (an indent); spaces at a break are dropped.
      if (lineEmpty && firstLine) {
        lineEnd = pendingEnd = t.end;
        lineWidth += t.width;
      } else if (!lineEmpty) {
        pendingEnd = t.end;
        pendingWidth += t.width;
      } else {
        lineBegin = lineEnd = pendingEnd = t.end;
      }
      continue;
    }
    if (fits(lineWidth + pendingWidth + t.width)) {
      lineEnd = pendingEnd = t.end;
      lineWidth += pendingWidth + t.width;
      pendingWidth = 0;
      lineHoldsText = true;
      continue;
    }
    if (lineHoldsText) {
      if (!flush(t.begin)) return;
      if (fits(t.width)) {
        lineEnd = pendingEnd = t.end;
        lineWidth = t.width;
        lineHoldsText = true;
        continue;
      }
    }
    // The word does not fit on a line of its own: break it between characters (after an indent, if
    // the line holds one).
    lineEnd = pendingEnd;
    lineWidth += pendingWidth;
    pendingWidth = 0;
    std::size_t at = t.begin;
    while (at < t.end) {
      std::string_view rest = paragraph.substr(at, t.end - at);
      const std::size_t n = Utf8::charLength(rest);
      const int a = font.advance(Utf8::decode(rest));
      if (!fits(lineWidth + a) && lineHoldsText) {
        if (!flush(at)) return;
      }
      lineEnd = pendingEnd = at + n;
      lineWidth += a;
      lineHoldsText = true;
      at += n;
    }
  }
  emit(paragraph.substr(lineBegin, lineEnd - lineBegin));
}

}  // namespace

std::vector<std::string> TextLayout::wrap(const Font& font, std::string_view text, float width) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (true) {
    std::size_t end = text.find('\n', start);
    std::string_view paragraph =
        text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    if (!paragraph.empty() && paragraph.back() == '\r') paragraph.remove_suffix(1);
    if (width <= 0 || paragraph.empty())
      lines.emplace_back(paragraph);
    else
      wrapParagraph(font, paragraph, width, [&lines](std::string_view line) {
        lines.emplace_back(line);
        return true;
      });
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return lines;
}

std::size_t TextLayout::firstLineLength(const Font& font, std::string_view text, float width) {
  std::size_t end = text.find('\n');
  std::string_view paragraph = text.substr(0, end);
  if (width <= 0 || paragraph.empty()) return paragraph.size();
  std::size_t length = 0;
  wrapParagraph(font, paragraph, width, [&length](std::string_view line) {
    length = line.size();
    return false;
  });
  return length;
}

Size TextLayout::measureLines(const Font& font, const std::vector<std::string>& lines) {
  float w = 0;
  for (const auto& line : lines) w = std::max(w, font.width(line));
  std::size_t n = std::max<std::size_t>(lines.size(), 1);
  return Size(w, font.lineHeight() * static_cast<float>(n));
}

Size TextLayout::measure(const Font& font, std::string_view text, float width) {
  return measureLines(font, wrap(font, text, width));
}

}  // namespace engine
