#include "app/data/filterWord.h"

#include <algorithm>

#include "engine/core/Files.h"
#include "engine/core/Logger.h"

namespace {

char lowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

std::string foldAscii(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(), lowerAscii);
  return out;
}

}  // namespace

filterWord& filterWord::getInstance() {
  static filterWord instance;
  // Until the list has been read it is tried again on each use: the first test may come before the
  // resource folder was added to the search paths.
  if (!instance.loaded) instance.reload();
  return instance;
}

bool filterWord::contains(std::string_view text) const {
  if (words.empty() || text.empty()) return false;
  // UTF-8 is self-synchronising, so a byte search never matches across the middle of a character.
  const std::string folded = foldAscii(text);
  for (const std::string& w : words) {
    if (folded.find(w) != std::string::npos) return true;
  }
  return false;
}

void filterWord::setWords(std::vector<std::string> list) {
  words.clear();
  words.reserve(list.size());
  for (std::string& w : list) {
    // An empty entry would match every text.
    if (w.empty()) continue;
    words.push_back(foldAscii(w));
  }
}

std::vector<std::string> filterWord::parseList(std::string_view fileText) {
  std::vector<std::string> out;
  size_t pos = 0;
  while (pos < fileText.size()) {
    size_t end = fileText.find('\n', pos);
    if (end == std::string_view::npos) end = fileText.size();
    std::string_view line = fileText.substr(pos, end - pos);
    pos = end + 1;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty() || line.front() == '#') continue;
    out.emplace_back(line);
  }
  return out;
}

bool filterWord::reload() {
  engine::Files& files = engine::Files::shared();
  const std::string path = files.fullPathFor(kListPath);
  const std::optional<std::string> text = path.empty() ? std::nullopt : files.readFile(path);
  if (!text) {
    if (!warned) ENGINE_LOG_WARN("filterWord: cannot read %s, no word is filtered", kListPath);
    warned = true;
    return false;
  }
  setWords(parseList(*text));
  loaded = true;
  return true;
}
