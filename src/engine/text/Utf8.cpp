/*
 * Reads UTF-8 text as characters. charLength decides where a character ends, and decoding,
 * counting and cutting step by its answer, so they agree on what one character is. For non-empty
 * text it returns at least 1, which is what lets the loops below come to an end.
 */
#include "engine/text/Utf8.h"

namespace engine {

namespace {
// Continuation bytes have the form 10xxxxxx, that is 0x80 to 0xBF.
bool isContinuation(unsigned char c) {
  return (c & 0xC0) == 0x80;
}
}  // namespace

std::size_t Utf8::charLength(std::string_view text) {
  if (text.empty()) return 0;
  auto lead = static_cast<unsigned char>(text[0]);
  std::size_t n = 1;
  if (lead >= 0xC2 && lead <= 0xDF)
    n = 2;
  else if (lead >= 0xE0 && lead <= 0xEF)
    n = 3;
  else if (lead >= 0xF0 && lead <= 0xF4)
    n = 4;
  // Has to come before the loop, which would read past the end of a sequence that is cut short.
  if (n > text.size()) return 1;
  for (std::size_t i = 1; i < n; ++i)
    if (!isContinuation(static_cast<unsigned char>(text[i]))) return 1;
  return n;
}

char32_t Utf8::decode(std::string_view text) {
  std::size_t n = charLength(text);
  if (n == 0) return 0;
  auto lead = static_cast<unsigned char>(text[0]);
  // A length of 1 means either ASCII or a malformed byte; the lead's top bit tells them apart.
  if (n == 1) return lead < 0x80 ? lead : 0xFFFD;
  // The mask keeps the lead's own bits and each continuation byte adds six more: E4 B8 AD gives
  // 0x4, then 0x138, then 0x4E2D.
  char32_t c = lead & (n == 2 ? 0x1F : n == 3 ? 0x0F : 0x07);
  for (std::size_t i = 1; i < n; ++i) c = (c << 6) | (static_cast<unsigned char>(text[i]) & 0x3F);
  return c;
}

std::size_t Utf8::length(std::string_view text) {
  std::size_t count = 0;
  while (!text.empty()) {
    text.remove_prefix(charLength(text));
    ++count;
  }
  return count;
}

std::vector<std::string_view> Utf8::split(std::string_view text) {
  std::vector<std::string_view> out;
  while (!text.empty()) {
    std::size_t n = charLength(text);
    out.push_back(text.substr(0, n));
    text.remove_prefix(n);
  }
  return out;
}

std::string_view Utf8::prefix(std::string_view text, std::size_t count) {
  std::size_t bytes = 0;
  for (std::size_t i = 0; i < count && bytes < text.size(); ++i) bytes += charLength(text.substr(bytes));
  return text.substr(0, bytes);
}

std::string_view Utf8::clip(std::string_view text, std::size_t maxBytes) {
  if (text.size() <= maxBytes) return text;
  std::size_t bytes = 0;
  while (bytes < text.size()) {
    const std::size_t n = charLength(text.substr(bytes));
    // Stops before a character that would cross the limit: two three-byte characters with maxBytes
    // 4 give 3 bytes, not 4.
    if (bytes + n > maxBytes) break;
    bytes += n;
  }
  return text.substr(0, bytes);
}

std::string_view Utf8::dropLast(std::string_view text) {
  if (text.empty()) return text;
  // Walk from the front so a malformed tail is dropped one byte at a time, as length() counts it.
  std::size_t last = 0, pos = 0;
  while (pos < text.size()) {
    last = pos;
    pos += charLength(text.substr(pos));
  }
  return text.substr(0, last);
}

bool Utf8::isBreakAnywhere(char32_t c) {
  return (c >= 0x2E80 && c <= 0x9FFF) ||  // CJK radicals, punctuation, kana, ideographs
         (c >= 0xAC00 && c <= 0xD7AF) ||  // hangul
         (c >= 0xF900 && c <= 0xFAFF) ||  // compatibility ideographs
         (c >= 0xFE30 && c <= 0xFE4F) ||  // compatibility forms
         (c >= 0xFF00 && c <= 0xFFEF) ||  // full-width forms
         (c >= 0x20000 && c <= 0x3FFFF);  // supplementary ideographs
}

}  // namespace engine
