/*
 * Turns server values into picture names, answering nullopt instead of building a doubtful path.
 */
#include "app/common/imageNames.h"

#include "app/common/Value.h"

std::optional<std::string> numberImage(std::string_view prefix, long long number) {
  if (number <= 0) return std::nullopt;
  return std::string(prefix) + std::to_string(number) + ".png";
}

std::optional<std::string> plainFileName(const Value& name) {
  if (!name.isString()) return std::nullopt;
  const std::string_view text = name.textView();
  if (text.empty() || text.size() > 64 || text.front() == '.' || text.find("..") != std::string_view::npos)
    return std::nullopt;
  // One byte outside the list rejects the whole name, so "boots_2.png" passes while "a/b.png" and
  // any non-ASCII letter fail.
  for (const char c : text) {
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
                    c == '-' || c == '.';
    if (!ok) return std::nullopt;
  }
  return std::string(text);
}
