#include "app/common/Body.h"

#include <array>
#include <charconv>
#include <cstdint>
#include <cmath>

#include "app/common/ParseScriptData.h"
#include "engine/core/Logger.h"

namespace {

bool nameStart(char c) {
  unsigned char u = static_cast<unsigned char>(c);
  return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || u == '_' || u >= 0x80;
}

// A key written as key=value must read back as that name: a name, and not a word with a meaning.
bool isName(std::string_view s) { return !s.empty() && nameStart(s[0]) && isBareText(s); }

// Blanks, then the one character, then blanks.
bool onlyBlanksAround(std::string_view s, char c) {
  size_t at = s.find(c);
  if (at == std::string_view::npos) return false;
  for (size_t i = 0; i < s.size(); ++i)
    if (i != at && s[i] != ' ') return false;
  return true;
}

// A number as it reads back: a received number by its own text (which reads back as the number by
// construction, see Value::numberWithText), any other by the rule.
bool appendNumber(std::string& out, const Value& v) {
  const double n = v.asNumber();
  if (!std::isfinite(n)) return false;
  if (std::string_view own = v.ownNumberText(); !own.empty()) {
    out.append(own);
    return true;
  }
  char buf[64];
  char* end;
  if (n == std::trunc(n) && std::fabs(n) < 1e14 && !(n == 0 && std::signbit(n))) {
    // What the rule writes for a whole number below 10^14: its plain digits.
    end = std::to_chars(buf, buf + sizeof buf, static_cast<int64_t>(n)).ptr;
  } else {
    end = std::to_chars(buf, buf + sizeof buf, n, std::chars_format::general, 14).ptr;
  }
  out.append(buf, end);
  return true;
}

// Bytes that a key written bare may hold, and bytes of a text that need an escape.
constexpr std::array<uint8_t, 256> kNameByte = [] {
  std::array<uint8_t, 256> t{};
  for (int i = 0; i < 256; ++i)
    t[i] = (i >= 'a' && i <= 'z') || (i >= 'A' && i <= 'Z') || i == '_' || i >= 0x80 ? 2 : (i >= '0' && i <= '9');
  return t;
}();
constexpr std::array<bool, 256> kEscaped = [] {
  std::array<bool, 256> t{};
  for (int i = 0; i < 256; ++i) t[i] = i < 0x20 || i == 0x7f || i == '\\' || i == '\'' || i == '"';
  return t;
}();

// A name that is no reserved word: the key can be written bare.
bool bareKey(std::string_view s) {
  if (s.empty() || kNameByte[static_cast<unsigned char>(s[0])] != 2) return false;
  for (char c : s)
    if (!kNameByte[static_cast<unsigned char>(c)]) return false;
  return s.size() > 5 || !(s == "true" || s == "false" || s == "nil");
}

// Appends a value; on failure gives the reason.
const char* appendValue(std::string& out, const Value& v, int depth) {
  switch (v.type()) {
    case Value::Type::Nil:
      out.append("nil");
      return nullptr;
    case Value::Type::Boolean:
      out.append(v.asBool() ? "true" : "false");
      return nullptr;
    case Value::Type::Number:
      return appendNumber(out, v) ? nullptr : "a number that is not finite";
    case Value::Type::String:
      appendQuotedText(out, v.textView(), '\'');
      return nullptr;
    case Value::Type::Table:
      break;
  }
  if (depth > kMaxPayloadDepth) return "records nested too deep";
  out.push_back('{');
  bool first = true;
  for (const Value& e : v.entries()) {
    if (!first) out.push_back(',');
    first = false;
    if (const char* why = appendValue(out, e, depth + 1)) return why;
  }
  for (const Value::Field& f : v.fields()) {
    // A field set to nil through find() is no field: the notation would drop it when read.
    if (f.value.isNil()) continue;
    if (!first) out.push_back(',');
    first = false;
    if (f.key.isString() && bareKey(f.key.textView())) {
      out.append(f.key.textView());
    } else {
      out.push_back('[');
      if (const char* why = appendValue(out, f.key, depth + 1)) return why;
      out.push_back(']');
    }
    out.push_back('=');
    if (const char* why = appendValue(out, f.value, depth + 1)) return why;
  }
  out.push_back('}');
  return nullptr;
}

}  // namespace

Body::Body() : text("{") {}

Body& Body::separator(std::string_view s) {
  if (!onlyBlanksAround(s, ',') && !onlyBlanksAround(s, ';')) return refuse("", "separator is not , or ;");
  fieldSeparator = s;
  return *this;
}

Body& Body::equals(std::string_view s) {
  if (!onlyBlanksAround(s, '=')) return refuse("", "equals sign is not =");
  equalsSign = s;
  return *this;
}

Body& Body::refuse(std::string_view key, std::string_view why) {
  if (refusal.empty()) {
    refusal.assign(key).append(key.empty() ? "" : ": ").append(why);
    // The value itself is not logged: it may be a name or a code the player typed.
    ENGINE_LOG_WARN("body refused at field '%.*s': %.*s", static_cast<int>(key.size()), key.data(),
                    static_cast<int>(why.size()), why.data());
  }
  return *this;
}

bool Body::beginField(std::string_view key) {
  if (!ok()) return false;
  if (!isName(key)) {
    refuse(key, "key is not a name");
    return false;
  }
  if (!empty) text.append(fieldSeparator);
  empty = false;
  text.append(key).append(equalsSign);
  return true;
}

Body& Body::field(std::string_view key, const Value& value) {
  if (value.isNil()) return refuse(key, "no value");
  if (!beginField(key)) return *this;
  // The body itself is the first level of nesting.
  if (const char* why = appendValue(text, value, 2)) return refuse(key, why);
  return *this;
}

Body& Body::quoted(std::string_view key, std::string_view s) {
  if (beginField(key)) appendQuotedText(text, s, '\'');
  return *this;
}

Body& Body::doubleQuoted(std::string_view key, std::string_view s) {
  if (beginField(key)) appendQuotedText(text, s, '"');
  return *this;
}

Body& Body::bare(std::string_view key, const Value& value) {
  switch (value.type()) {
    case Value::Type::String:
      if (!isBareText(value.textView())) return refuse(key, "text would not read back as one bare value");
      if (beginField(key)) text.append(value.textView());
      return *this;
    case Value::Type::Number:
    case Value::Type::Boolean:
      return field(key, value);
    default:
      return refuse(key, value.isNil() ? "no value" : "a record cannot be written bare");
  }
}

std::optional<std::string> Body::str() const {
  if (!ok()) return std::nullopt;
  return text + "}";
}

std::optional<std::string> writePayload(const Value& value) {
  std::string out;
  // Most records written are a few hundred bytes: room for them at once spares the first regrowths.
  if (value.isTable()) out.reserve(512);
  if (appendValue(out, value, 1)) return std::nullopt;
  return out;
}

std::string formatPayloadNumber(double n) {
  char buf[64];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, n, std::chars_format::general, 14);
  return ec == std::errc() ? std::string(buf, end) : std::string();
}

void appendQuotedText(std::string& out, std::string_view s, char quote) {
  out.reserve(out.size() + s.size() + 2);
  out.push_back(quote);
  const char* p = s.data();
  const char* const end = p + s.size();
  while (p < end) {
    // The plain run up to the next byte that needs an escape, in one copy.
    const char* run = p;
    while (p < end && !kEscaped[static_cast<unsigned char>(*p)]) ++p;
    out.append(run, static_cast<size_t>(p - run));
    if (p == end) break;
    const char c = *p++;
    const unsigned char u = static_cast<unsigned char>(c);
    switch (c) {
      case '\\': out.append("\\\\"); break;
      case '\'': out.append("\\'"); break;
      case '"': out.append("\\\""); break;
      case '\a': out.append("\\a"); break;
      case '\b': out.append("\\b"); break;
      case '\f': out.append("\\f"); break;
      case '\n': out.append("\\n"); break;
      case '\r': out.append("\\r"); break;
      case '\t': out.append("\\t"); break;
      case '\v': out.append("\\v"); break;
      default: {
        // Always three digits, so a digit after the escape cannot join it.
        char esc[4] = {'\\', static_cast<char>('0' + u / 100), static_cast<char>('0' + u / 10 % 10),
                       static_cast<char>('0' + u % 10)};
        out.append(esc, 4);
      }
    }
  }
  out.push_back(quote);
}
