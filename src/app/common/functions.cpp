/*
 * Measures, cleans and formats text and numbers for display, resource names and payload bodies,
 * and reads a few values from shared objects such as the player data, the font cache and the
 * device. The text helpers take a view and return a new string or a byte count, so the caller's
 * text stays as it was. Helpers that check their input return an empty optional when it does not
 * fit, not a corrected value. A record is printed in two stages: printLines builds the list of
 * lines through the recursive tableLines, then printTable logs that list or tableText joins it.
 */
#include "app/common/functions.h"

#include <cmath>
#include <cstdio>
#include <vector>

#include "app/common/Body.h"
#include "app/common/ParseScriptData.h"
#include "app/common/Value.h"
#include "app/common/moduleRegistry.h"
#include "app/data/playerData.h"
#include "app/data/filterWord.h"
#include "config.h"
#include "engine/core/Logger.h"
#include "engine/platform/Device.h"
#include "engine/text/FontCache.h"
#include "engine/ui/Text.h"

namespace {

// Size of a character from its first byte. Bytes below 192 count as one character each, so a stray
// continuation byte never swallows the bytes after it.
int utf8CharSize(unsigned char c) {
  if (c < 192) return 1;
  // Each bound is the lowest first byte of the next longer sequence: a first byte of 228 passes
  // this test and the one above, and gives 3.
  if (c < 224) return 2;
  if (c < 240) return 3;
  if (c < 248) return 4;
  if (c < 252) return 5;
  return 6;
}

// Every byte a becomes x and every byte b becomes y, in one pass.
std::string replaceBytes(std::string_view text, char a, char x, char b, char y) {
  std::string out(text);
  for (char& c : out) {
    // The else keeps a byte that was just rewritten from being tested again, so x may equal b
    // without being turned into y.
    if (c == a) c = x;
    else if (c == b) c = y;
  }
  return out;
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

int getlenutf8(std::string_view text, int limit) {
  // Must come before the cast, which would turn a negative limit into a huge one.
  if (limit <= 0) return 0;
  const size_t cap = static_cast<size_t>(limit);
  size_t pos = 0;
  while (pos < text.size()) {
    size_t size = static_cast<size_t>(utf8CharSize(static_cast<unsigned char>(text[pos])));
    // Clamps a cut-off last character so that pos never passes the end. The loop condition keeps
    // pos below the size, so the subtraction cannot wrap.
    if (size > text.size() - pos) size = text.size() - pos;
    // A character that would cross the limit is left out whole: with "a", a three-byte character
    // and limit 3, pos reaches 1, then 1 + 3 exceeds 3 and the result is 1.
    if (pos + size > cap) break;
    pos += size;
  }
  return static_cast<int>(pos);
}

std::string bracket2special(std::string_view text) { return replaceBytes(text, '[', '\x01', ']', '\x02'); }

// Undoes bracket2special exactly only when the text held no byte 1 or 2 beforehand; such bytes
// come back as brackets too.
std::string special2bracket(std::string_view text) { return replaceBytes(text, '\x01', '[', '\x02', ']'); }

std::string num2expression(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  size_t i = 0;
  while (i < text.size()) {
    // "#12a" becomes "[image=#12]12.png[/image]a", while a "#" without a digit after it is copied
    // as it stands. The length test must precede the read of the next byte.
    if (text[i] == '#' && i + 1 < text.size() && isDigit(text[i + 1])) {
      size_t end = i + 1;
      while (end < text.size() && isDigit(text[end])) ++end;
      const std::string_view digits = text.substr(i + 1, end - i - 1);
      out += "[image=#";
      out += digits;
      out += "]";
      out += digits;
      out += ".png[/image]";
      i = end;
    } else {
      out += text[i++];
    }
  }
  return out;
}

// Apply it once per text: a second pass would double the backslashes that the first one added.
std::string special2string(std::string_view text) {
  std::string out;
  out.reserve(text.size() + 8);
  for (char c : text) {
    switch (c) {
      case '\\': out += "\\\\"; break;
      case '"': out += "\\\""; break;
      case '\'': out += "\xE2\x80\x98"; break;
      default: out += c;
    }
  }
  return out;
}

bool haveSpecial(std::string_view text) {
  for (char c : text) {
    switch (c) {
      case '\\': case '"': case '\'': case '/': case ' ': case '\t': case '\n': case '\r':
      case ',': case ';': case '=': case '{': case '}': case '[': case ']':
        return true;
      default: break;
    }
  }
  return false;
}

std::string trimBlanks(std::string_view text) {
  constexpr std::string_view ideographicSpace = "\xE3\x80\x80";
  auto asciiSpace = [](char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
  };
  // Both kinds of blank are tested again after each removal, so a mixed run of them goes in any
  // order. An empty view matches neither test and ends the loop.
  for (;;) {
    if (!text.empty() && asciiSpace(text.front())) {
      text.remove_prefix(1);
    } else if (text.starts_with(ideographicSpace)) {
      text.remove_prefix(ideographicSpace.size());
    } else {
      break;
    }
  }
  for (;;) {
    if (!text.empty() && asciiSpace(text.back())) {
      text.remove_suffix(1);
    } else if (text.ends_with(ideographicSpace)) {
      text.remove_suffix(ideographicSpace.size());
    } else {
      break;
    }
  }
  return std::string(text);
}

bool isBlankText(std::string_view text) {
  return trimBlanks(text).empty();
}

std::optional<std::string> plainFileName(std::string_view text) {
  // The empty test comes first because front() needs at least one character. The search for ".."
  // also refuses it in the middle, as in "a..b".
  if (text.empty() || text.size() > 64 || text.front() == '.' || text.find("..") != std::string_view::npos)
    return std::nullopt;
  for (char c : text) {
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
                       c == '-' || c == '.';
    if (!plain) return std::nullopt;
  }
  return std::string(text);
}

std::optional<std::string> plainFileName(const Value& name) {
  if (!name.isString()) return std::nullopt;
  return plainFileName(name.textView());
}

bool fontCanDraw(std::string_view text, const std::string& fontName) {
  std::shared_ptr<engine::Font> font = engine::FontCache::shared().get(fontName, 20);
  return !font || font->canDraw(text);
}

bool isFilterWord(std::string_view text) {
  return filterWord::getInstance().contains(text);
}

const std::any* reloadModule(std::string_view name) {
  const std::any* found = moduleRegistry::getInstance().find(name);
  // A string_view need not end in a zero byte, so the length is passed along with the pointer.
  if (!found) ENGINE_LOG_WARN("can't find module: %.*s", static_cast<int>(name.size()), name.data());
  return found;
}

std::int64_t wholeSeconds(const Value& time) {
  // Far beyond any time the server sends, and small enough that nothing after it can overflow.
  constexpr double kMaxSeconds = 1e12;
  const double s = time.asNumber(0);
  // Written as a negated comparison so that NaN, for which every comparison is false, also gives
  // 0.
  if (!(s > 0)) return 0;
  // The cap is applied before the cast, because converting a double outside the integer's range is
  // undefined. 12.9 gives 12.
  return static_cast<std::int64_t>(std::floor(std::min(s, kMaxSeconds)));
}

std::string formatHms(std::int64_t seconds) {
  const long long s = seconds > 0 ? static_cast<long long>(seconds) : 0;
  char text[64];
  // Hours do not roll over into days: 90061 gives "25:01:01". The width of 2 is only a minimum, so
  // 100 hours or more print in full.
  std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld", s / 3600, (s % 3600) / 60, s % 60);
  return text;
}

std::optional<std::string> numberImage(std::string_view prefix, const Value& number,
                                       std::string_view suffix) {
  if (!number.isNumber() && !number.isString()) return std::nullopt;
  const double n = number.asNumber(-1);
  // Text that does not read as a number arrives as -1 and fails the range test; NaN fails it too,
  // and 3.5 fails the floor test.
  if (!(n >= 0 && n <= 999999999) || n != std::floor(n)) return std::nullopt;
  std::string name(prefix);
  // The cast makes to_string write "3" and not "3.000000".
  name += std::to_string(static_cast<long long>(n));
  name += suffix;
  return name;
}

void logModuleClassMismatch(std::string_view name) {
  ENGINE_LOG_WARN("module %.*s is not of the class asked for", static_cast<int>(name.size()), name.data());
}

std::optional<int> getAppVersion() {
  const std::string& platform = engine::Device::shared().platformName();
  // The Linux desktop takes the desktop's branch.
  if (platform == "linux" || platform == "windows" || platform == "ios") return buildFlags().APP_VERSION;
  if (platform == "android") return engine::Device::shared().appVersionCode();
  return std::nullopt;
}

accountInformation getAccountInformation() {
  const playerData& pd = playerData::getInstance();
  const Value& prop = pd.propData;
  accountInformation info;
  info.user = pd.loginInfo.user;
  // Only a text or a number is converted; a value of another type gives an empty string.
  info.shortName = prop["short"].isString() || prop["short"].isNumber() ? prop["short"].asString() : std::string();
  info.level = prop["level"].asInt(0);
  info.age = prop["age"].asInt(0);
  info.gender = prop["gender"].asInt(0);
  info.comefrom = pd.comefrom.isString() || pd.comefrom.isNumber() ? pd.comefrom.asString() : std::string();
  return info;
}

namespace {

void appendScalar(std::string& out, const Value& v) {
  switch (v.type()) {
    case Value::Type::Nil: out += "nil"; break;
    case Value::Type::Boolean: out += v.asBool() ? "true" : "false"; break;
    // Quotes keep the text "true" distinct from the boolean true, which prints without them.
    case Value::Type::String: appendQuotedText(out, v.textView(), '"'); break;
    default: out += v.asString(); break;
  }
}

void appendKey(std::string& out, const Value& key) {
  if (key.isString() && isBareText(key.textView())) {
    out += key.textView();
    return;
  }
  out += '[';
  appendScalar(out, key);
  out += ']';
}

// Appends one line per scalar and recurses for tables. depth starts at 1 for the members of the
// outermost table, so these are indented by four blanks.
void tableLines(std::vector<std::string>& lines, const Value& t, int depth) {
  const std::string indent(static_cast<size_t>(depth) * 4, ' ');
  auto line = [&](const Value& key, const Value& value) {
    std::string text = indent;
    appendKey(text, key);
    text += " = ";
    if (!value.isTable()) {
      appendScalar(text, value);
      lines.push_back(std::move(text));
      return;
    }
    // Stops the recursion at the depth limit; a deeper table shows as "{...}" on its key's line.
    if (depth >= kMaxPayloadDepth) {
      lines.push_back(text + "{...}");
      return;
    }
    lines.push_back(text + "{");
    tableLines(lines, value, depth + 1);
    lines.push_back(indent + "}");
  };
  const auto entries = t.entries();
  // List entries come first, numbered from 1, so the first one starts with "[1] = ". The keyed
  // fields follow.
  for (size_t i = 0; i < entries.size(); ++i) line(Value(static_cast<long long>(i + 1)), entries[i]);
  for (const Value::Field& f : t.fields()) line(f.key, f.value);
}

std::vector<std::string> printLines(const Value& value) {
  std::vector<std::string> lines;
  if (!value.isTable()) {
    std::string text;
    appendScalar(text, value);
    lines.push_back(std::move(text));
    return lines;
  }
  lines.emplace_back("{");
  tableLines(lines, value, 1);
  lines.emplace_back("}");
  return lines;
}

}  // namespace

void printTable(const Value& value) {
  // The line is passed as an argument and not as the format, so a percent sign in the data prints
  // as it is.
  for (const std::string& line : printLines(value)) ENGINE_LOG_INFO("%s", line.c_str());
}

std::string tableText(const Value& value) {
  std::string out;
  for (const std::string& line : printLines(value)) {
    // The break goes before each line but the first, so the text does not end in one.
    if (!out.empty()) out += '\n';
    out += line;
  }
  return out;
}

void setLabelCount(engine::Node* label, const Value& count) {
  // The cast also gives null for a null label, which therefore ends in the same warning.
  auto* text = dynamic_cast<engine::Text*>(label);
  if (!text) {
    ENGINE_LOG_WARN("setLabelCount: not Label widget");
    return;
  }
  const double n = count.asNumber(0);
  text->setString(n > 1 ? "x" + formatPayloadNumber(n) : std::string());
}
