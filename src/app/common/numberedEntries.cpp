/*
 * Reads the number out of a key digit by digit and gathers the matching fields of a table, sorted
 * by that number.
 */
#include "app/common/numberedEntries.h"

#include <algorithm>

std::optional<long> numberedKey::numberOf(std::string_view key) const {
  // Also keeps substr(wordLength) below within the key's length.
  if (key.size() <= wordLength || key.size() > wordLength + digits) return std::nullopt;
  if (!anyWord && key.substr(0, wordLength) != word) return std::nullopt;
  long n = 0;
  for (char c : key.substr(wordLength)) {
    if (c < '0' || c > '9') return std::nullopt;
    // Tested before multiplying, as signed overflow is undefined: at n = LONG_MAX / 10 a further 7
    // still fits and an 8 is refused.
    if (n > (LONG_MAX - (c - '0')) / 10) return std::nullopt;
    n = n * 10 + (c - '0');
  }
  if (n < least || n > most) return std::nullopt;
  return n;
}

std::optional<long> numberedKey::numberOf(const Value& key) const {
  if (!key.isString()) return std::nullopt;
  return numberOf(key.textView());
}

std::vector<numberedEntry> numberedEntries(const Value& table, const numberedKey& form) {
  std::vector<numberedEntry> found;
  for (const Value::Field& f : table.fields()) {
    if (std::optional<long> n = form.numberOf(f.key)) found.push_back({*n, &f.key, &f.value});
  }
  // With two digits allowed, "item1" and "item01" both give 1.
  std::stable_sort(found.begin(), found.end(),
                   [](const numberedEntry& a, const numberedEntry& b) { return a.number < b.number; });
  return found;
}
