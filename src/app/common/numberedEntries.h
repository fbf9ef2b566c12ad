// The one reader of numbered entries in a reply: fields whose key is a word followed by a number
// ("item1", "RecentArea3", "Family12"), in ascending order of the number.
//
// A key is read when it is a text, starts with the word (or, for a form that names only a length,
// with that many characters of any kind), and the rest of it is 1 to `digits` decimal digits giving a
// number from `least` to `most`. Every other key is passed over: a sign, a blank, a letter after the
// digits, more digits than the form allows, a number out of range.
#pragma once

#include <climits>
#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

#include "app/common/Value.h"

struct numberedKey {
  std::string_view word;     // what the key starts with; compared unless anyWord
  std::size_t wordLength;    // characters before the number
  bool anyWord;              // the characters before the number are not compared
  std::size_t digits;        // the most characters the number may take
  long least;
  long most;

  // "<word><number>".
  static constexpr numberedKey of(std::string_view word, std::size_t digits, long least = 1,
                                  long most = LONG_MAX) {
    return {word, word.size(), false, digits, least, most};
  }
  // Any `count` characters, then the number.
  static constexpr numberedKey after(std::size_t count, std::size_t digits, long least = 1,
                                     long most = LONG_MAX) {
    return {{}, count, true, digits, least, most};
  }

  // The number a key stands for in this form, or nothing.
  std::optional<long> numberOf(std::string_view key) const;
  std::optional<long> numberOf(const Value& key) const;
};

struct numberedEntry {
  long number;
  const Value* key;
  const Value* value;
};

// The entries of `table` in this form, ascending by number; entries with the same number keep their
// order of arrival. The pointers are into `table`.
std::vector<numberedEntry> numberedEntries(const Value& table, const numberedKey& form);
