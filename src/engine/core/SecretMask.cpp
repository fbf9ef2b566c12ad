/*
 * Copies a line to the output from left to right and puts the mask in place of values that follow
 * a secret key. maskSecretKeys recognises a written key and asks isSecret about its name. Scanner
 * does the lexical work: its methods take a position and return the one after a comment, a quoted
 * text, a long bracket or a whole value. It holds only a view, so the line must outlive it. Text
 * outside the masked values, spacing and comments included, is copied unchanged.
 */
#include "engine/core/SecretMask.h"

#include <cctype>

namespace engine {
namespace {

// Bytes from 0x80 up count as key characters, so a word with UTF-8 letters in it is not cut at
// them.
bool keyChar(char c) {
  unsigned char u = static_cast<unsigned char>(c);
  return std::isalnum(u) || c == '_' || u >= 0x80;
}

bool blank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

class Scanner {
 public:
  explicit Scanner(std::string_view s) : s(s) {}
  std::string_view s;

  // At "[": the level of a long bracket "[==[", or -1.
  int longLevel(size_t i) const {
    size_t j = i + 1;
    while (j < s.size() && s[j] == '=') ++j;
    // For "[==[" j stops three places after i, which gives level 2; "[[" gives 0.
    return j < s.size() && s[j] == '[' ? static_cast<int>(j - i - 1) : -1;
  }

  // Past the closing bracket of the long bracket opened at i; the content goes to `content`.
  size_t closeLong(size_t i, int level, std::string* content) const {
    // The opener is level + 2 characters long. The closer must have the same level, so "]]" inside
    // "[==[" is content; with no closer the content runs to the end of the text.
    size_t start = i + static_cast<size_t>(level) + 2;
    std::string close = "]" + std::string(static_cast<size_t>(level), '=') + "]";
    size_t end = s.find(close, start);
    if (end == std::string_view::npos) {
      if (content) content->assign(s.substr(start));
      return s.size();
    }
    if (content) content->assign(s.substr(start, end - start));
    return end + close.size();
  }

  // Blanks and comments.
  size_t skipBlank(size_t i) const {
    // Loops because blanks and comments may alternate: a line comment stops at its line break,
    // which the next turn skips as a blank.
    for (;;) {
      while (i < s.size() && blank(s[i])) ++i;
      if (i + 1 < s.size() && s[i] == '-' && s[i + 1] == '-') {
        i += 2;
        int level = i < s.size() && s[i] == '[' ? longLevel(i) : -1;
        if (level >= 0) {
          i = closeLong(i, level, nullptr);
        } else {
          while (i < s.size() && s[i] != '\n' && s[i] != '\r') ++i;
        }
        continue;
      }
      return i;
    }
  }

  // At a quote: past the closing quote; the text with its escapes read goes to `text`.
  size_t quoted(size_t i, std::string* text) const {
    const char q = s[i++];
    while (i < s.size() && s[i] != q) {
      char c = s[i++];
      if (c != '\\' || i >= s.size()) {
        if (text) text->push_back(c);
        continue;
      }
      char e = s[i++];
      // Without an output only the end matters, and stepping over the escaped character is enough
      // to keep \' from closing the text.
      if (!text) continue;
      switch (e) {
        case 'a': text->push_back('\a'); break;
        case 'b': text->push_back('\b'); break;
        case 'f': text->push_back('\f'); break;
        case 'n': text->push_back('\n'); break;
        case 'r': text->push_back('\r'); break;
        case 't': text->push_back('\t'); break;
        case 'v': text->push_back('\v'); break;
        case 'x':
          if (i + 1 < s.size() && std::isxdigit(static_cast<unsigned char>(s[i])) &&
              std::isxdigit(static_cast<unsigned char>(s[i + 1]))) {
            text->push_back(static_cast<char>(std::stoi(std::string(s.substr(i, 2)), nullptr, 16)));
            i += 2;
          }
          break;
        default:
          if (e >= '0' && e <= '9') {
            int byte = e - '0';
            // Up to three decimal digits in all: \112 builds 1, 11, 112, which is "p"; a fourth
            // digit is plain text.
            for (int n = 0; n < 2 && i < s.size() && s[i] >= '0' && s[i] <= '9'; ++n) byte = byte * 10 + (s[i++] - '0');
            text->push_back(static_cast<char>(byte));
          } else {
            text->push_back(e);  // \\ \' \" and an escaped line break
          }
      }
    }
    return i < s.size() ? i + 1 : i;
  }

  // The end of the value that starts at i.
  size_t valueEnd(size_t i) const {
    if (i >= s.size()) return i;
    if (s[i] == '\'' || s[i] == '"') return quoted(i, nullptr);
    if (s[i] == '[' && longLevel(i) >= 0) return closeLong(i, longLevel(i), nullptr);
    if (s[i] == '{') {
      int depth = 0;
      while (i < s.size()) {
        // Quoted texts are stepped over whole, so a brace inside one leaves the depth alone:
        // {a='}',b=1} ends at its last brace.
        if (s[i] == '\'' || s[i] == '"') {
          i = quoted(i, nullptr);
          continue;
        }
        if (s[i] == '{') ++depth;
        if (s[i] == '}' && --depth == 0) return i + 1;
        ++i;
      }
      return i;
    }
    // Stopping at "&" and at quotes limits the value to abc in pwd=abc&id=7 and keeps a quote that
    // encloses the whole pair.
    while (i < s.size() && s[i] != ',' && s[i] != '}' && s[i] != ';' && s[i] != '&' && s[i] != '\'' &&
           s[i] != '"' && !blank(s[i]))
      ++i;
    return i;
  }
};

std::string lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

bool isSecret(std::string_view key, const std::vector<std::string>& keys) {
  std::string k = lower(key);
  for (const std::string& secret : keys)
    if (k == secret) return true;
  return false;
}

}  // namespace

std::string maskSecretKeys(std::string_view line, const std::vector<std::string>& keys, std::string_view mask) {
  if (keys.empty()) return std::string(line);
  Scanner sc(line);
  std::string out;
  out.reserve(line.size());
  size_t i = 0;
  while (i < line.size()) {
    // Where the value of a secret key starts, if a key is written at i.
    size_t valueAt = std::string_view::npos;
    size_t keyEnd = i;
    if (keyChar(line[i]) && (i == 0 || !keyChar(line[i - 1]))) {
      while (keyEnd < line.size() && keyChar(line[keyEnd])) ++keyEnd;
      size_t k = sc.skipBlank(keyEnd);
      // The whole word is compared: with pwd as a secret, my_pwd=1 is left alone.
      if (k < line.size() && (line[k] == '=' || line[k] == ':') && isSecret(line.substr(i, keyEnd - i), keys))
        valueAt = sc.skipBlank(k + 1);
    } else if (line[i] == '[') {
      size_t k = sc.skipBlank(i + 1);
      std::string key;
      bool isKey = false;
      if (k < line.size() && (line[k] == '\'' || line[k] == '"')) {
        k = sc.quoted(k, &key);
        isKey = true;
      } else if (k < line.size() && line[k] == '[' && sc.longLevel(k) >= 0) {
        k = sc.closeLong(k, sc.longLevel(k), &key);
        isKey = true;
      }
      if (isKey) {
        keyEnd = k;
        k = sc.skipBlank(k);
        if (k < line.size() && line[k] == ']') {
          k = sc.skipBlank(k + 1);
          if (k < line.size() && line[k] == '=' && isSecret(key, keys)) valueAt = sc.skipBlank(k + 1);
        }
      }
    }
    if (valueAt == std::string_view::npos) {
      // Not a secret key: copy the word or the bracketed key whole, so that no part of it is taken
      // for a key of its own.
      size_t to = keyEnd > i ? keyEnd : i + 1;
      out.append(line.substr(i, to - i));
      i = to;
      continue;
    }
    out.append(line.substr(i, valueAt - i));
    const size_t end = sc.valueEnd(valueAt);
    // A quoted value keeps its quotes: with *** as the mask, pwd='abc' becomes pwd='***'. Long
    // brackets and records are replaced together with their delimiters.
    if (valueAt < line.size() && (line[valueAt] == '\'' || line[valueAt] == '"')) {
      out.push_back(line[valueAt]);
      out.append(mask);
      // The length test keeps a lone opening quote from also counting as the closing one.
      if (end > valueAt + 1 && line[end - 1] == line[valueAt]) out.push_back(line[valueAt]);
    } else if (end > valueAt) {
      out.append(mask);
    }
    // valueAt lies past the key, so the loop advances even when the value is empty.
    i = end;
  }
  return out;
}

}  // namespace engine
