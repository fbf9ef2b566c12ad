// The banned-word list that comes with the program. Role names and chat lines are tested against it
// before they are sent; the server has the final word, this only spares the player a refused request.
#pragma once

#include <string>
#include <string_view>
#include <vector>

class filterWord {
 public:
  // Where the list lives below the resource search paths.
  static constexpr const char* kListPath = "data/filterWord.txt";

  // The one list, read from kListPath on first use. A missing or unreadable file gives an empty list
  // (logged once, read again on the next use), so the test lets everything through rather than
  // refusing every name.
  static filterWord& getInstance();

  // The whole list, each entry as it is matched (Latin letters in lower case).
  const std::vector<std::string>& _getFilterWord() const { return words; }

  // True when the text holds any entry. Entries are plain texts, never patterns; Latin letters match
  // without regard to case.
  bool contains(std::string_view text) const;

  // Replaces the list (the file loader and tests use it).
  void setWords(std::vector<std::string> list);

  // Reads the list file format: one entry per line, "#" lines and empty lines skipped, a line's
  // trailing carriage return dropped and every other byte (trailing blanks too) kept.
  static std::vector<std::string> parseList(std::string_view fileText);

  // Reads the list again through the resource search paths; false when the file cannot be read.
  bool reload();

 private:
  filterWord() = default;
  std::vector<std::string> words;
  bool loaded = false;  // the list file was read
  bool warned = false;  // the unreadable list was logged
};
