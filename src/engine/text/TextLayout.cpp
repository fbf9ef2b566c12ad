#include "engine/text/TextLayout.h"

#include <algorithm>

#include "engine/text/Utf8.h"

namespace engine {

namespace {

enum class TokenKind { Space, Word, Ideograph };

struct Token {
  TokenKind kind;
  std::string_view text;
};

// Cuts a paragraph into what a line may break between: runs of spaces, Latin words, and single CJK
// characters.
std::vector<Token> tokenize(std::string_view paragraph) {
  std::vector<Token> tokens;
  std::size_t pos = 0;
  while (pos < paragraph.size()) {
    std::string_view rest = paragraph.substr(pos);
    std::size_t n = Utf8::charLength(rest);
    char32_t c = Utf8::decode(rest);
    TokenKind kind = Utf8::isSpace(c)           ? TokenKind::Space
                     : Utf8::isBreakAnywhere(c) ? TokenKind::Ideograph
                                                : TokenKind::Word;
    if (kind != TokenKind::Ideograph && !tokens.empty() && tokens.back().kind == kind &&
        tokens.back().text.data() + tokens.back().text.size() == rest.data()) {
      tokens.back().text = std::string_view(tokens.back().text.data(), tokens.back().text.size() + n);
    } else {
      tokens.push_back({kind, rest.substr(0, n)});
    }
    pos += n;
  }
  return tokens;
}

void wrapParagraph(const Font& font, std::string_view paragraph, float width, std::vector<std::string>& out,
                   std::size_t maxLines = 0) {
  std::vector<Token> tokens = tokenize(paragraph);
  std::string line;
  std::string pendingSpaces;
  bool firstLine = true;
  auto flush = [&] {
    out.push_back(line);
    line.clear();
    pendingSpaces.clear();
    firstLine = false;
  };
  std::size_t startCount = out.size();
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    if (maxLines && out.size() - startCount >= maxLines) return;
    const Token& t = tokens[i];
    if (t.kind == TokenKind::Space) {
      // Spaces that open the paragraph are kept (an indent); spaces at a break are dropped.
      if (line.empty() && firstLine)
        line.append(t.text);
      else if (!line.empty())
        pendingSpaces.append(t.text);
      continue;
    }
    std::string candidate = line + pendingSpaces;
    candidate.append(t.text);
    if (font.width(candidate) <= width) {
      line = std::move(candidate);
      pendingSpaces.clear();
      continue;
    }
    bool lineHoldsText = !line.empty() && line.find_first_not_of(" \t") != std::string::npos;
    if (lineHoldsText) {
      flush();
      if (font.width(t.text) <= width) {
        line.assign(t.text);
        continue;
      }
    }
    // The word does not fit on a line of its own: break it between characters (after an indent, if
    // the line holds one).
    std::string current = line + pendingSpaces;
    pendingSpaces.clear();
    for (std::string_view ch : Utf8::split(t.text)) {
      std::string next = current;
      next.append(ch);
      bool holdsText = current.find_first_not_of(" \t") != std::string::npos;
      if (font.width(next) > width && holdsText) {
        line = current;
        flush();
        current.assign(ch);
      } else {
        current = std::move(next);
      }
    }
    line = std::move(current);
  }
  if (maxLines && out.size() - startCount >= maxLines) return;
  out.push_back(line);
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
      wrapParagraph(font, paragraph, width, lines);
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return lines;
}

std::size_t TextLayout::firstLineLength(const Font& font, std::string_view text, float width) {
  std::size_t end = text.find('\n');
  std::string_view paragraph = text.substr(0, end);
  if (width <= 0 || paragraph.empty()) return paragraph.size();
  std::vector<std::string> lines;
  wrapParagraph(font, paragraph, width, lines, 1);
  return lines.empty() ? 0 : lines.front().size();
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
