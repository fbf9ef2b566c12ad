// UTF-8 helpers for text that comes from the server, the player or a layout file. Nothing here trusts
// its input: a malformed sequence counts as one character of one byte, so lengths and cuts never run
// past the end of the text and never split a well-formed character.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Utf8 {
 public:
  // Bytes taken by the character that starts at `text[0]` (1 for a malformed lead or a cut sequence).
  static std::size_t charLength(std::string_view text);
  // The code point of that character (U+FFFD for a malformed one).
  static char32_t decode(std::string_view text);
  // Number of characters.
  static std::size_t length(std::string_view text);
  // The text cut into its characters.
  static std::vector<std::string_view> split(std::string_view text);
  // The first `count` characters (the whole text when it is shorter).
  static std::string_view prefix(std::string_view text, std::size_t count);
  // The longest start of the text that is at most `maxBytes` long and ends between two characters.
  static std::string_view clip(std::string_view text, std::size_t maxBytes);
  // The text without its last character.
  static std::string_view dropLast(std::string_view text);
  // Characters after which a line may break with nothing else around: the ideographs, kana, hangul and
  // the full-width forms and punctuation that go with them.
  static bool isBreakAnywhere(char32_t c);
  static bool isSpace(char32_t c) { return c == ' ' || c == '\t' || c == 0x3000; }
};

}  // namespace engine
