#include "app/common/Value.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <utility>

#include "app/common/Body.h"
#include "app/common/ParseScriptData.h"

namespace {

const Value& nilValue() {
  static const Value nil;
  return nil;
}

std::string_view trimmed(std::string_view s) {
  const char* spaces = " \t\n\r\f\v";
  size_t first = s.find_first_not_of(spaces);
  if (first == std::string_view::npos) return {};
  size_t last = s.find_last_not_of(spaces);
  return s.substr(first, last - first + 1);
}

// A plain decimal integer ("-12", "123456789012345678") read exactly; false for anything else,
// including one that does not fit.
bool exactInteger(std::string_view s, int64_t& out) {
  if (s.empty()) return false;
  size_t digitsAt = s[0] == '-' ? 1 : 0;
  if (digitsAt == s.size()) return false;
  for (size_t i = digitsAt; i < s.size(); ++i)
    if (s[i] < '0' || s[i] > '9') return false;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && end == s.data() + s.size();
}

// Whole-number conversion of a double: toward zero, and only inside the target's range.
template <class Int>
bool wholeNumber(double d, Int& out) {
  if (!std::isfinite(d)) return false;
  double t = std::trunc(d);
  // The upper limit of a 64-bit type is not a double, so compare against 2^63 exclusively.
  constexpr double lo = static_cast<double>(std::numeric_limits<Int>::min());
  constexpr double hi = -lo;
  if (t < lo || t >= hi) return false;
  out = static_cast<Int>(t);
  return true;
}

}  // namespace

Value Value::numberWithText(double n, std::string_view sourceText) {
  Value v(n);
  v.text = sourceText;
  return v;
}

Value Value::makeInteger(double n, std::string digits) {
  Value v(n);
  if (digits.size() - (digits[0] == '-') <= 14)
    v.boolean = true;
  else
    v.text = std::move(digits);
  return v;
}

std::string Value::numberText() const {
  if (kind != Type::Number) return {};
  return boolean ? formatPayloadNumber(number) : text;
}

Value Value::table() {
  Value v;
  v.kind = Type::Table;
  return v;
}

Value::Value(const Value& other)
    : kind(other.kind),
      boolean(other.boolean),
      number(other.number),
      text(other.text),
      entriesAndFields(other.entriesAndFields ? std::make_unique<Table>(*other.entriesAndFields) : nullptr) {}

Value& Value::operator=(const Value& other) {
  if (this != &other) *this = Value(other);
  return *this;
}

bool Value::asBool(bool fallback) const { return kind == Type::Boolean ? boolean : fallback; }

double Value::asNumber(double fallback) const {
  if (kind == Type::Number) return number;
  double d;
  if (kind == Type::String && readPayloadNumber(text, d)) return d;
  return fallback;
}

int Value::asInt(int fallback) const {
  int64_t n;
  if (kind != Type::Number && kind != Type::String) return fallback;
  if (exactInteger(trimmed(text), n))
    return n >= std::numeric_limits<int>::min() && n <= std::numeric_limits<int>::max() ? static_cast<int>(n)
                                                                                         : fallback;
  int out;
  return wholeNumber(asNumber(std::nan("")), out) ? out : fallback;
}

int64_t Value::asInt64(int64_t fallback) const {
  if (kind != Type::Number && kind != Type::String) return fallback;
  int64_t n;
  if (exactInteger(trimmed(text), n)) return n;
  // A plain integer that does not fit is out of range, not something to round.
  std::string_view t = trimmed(text);
  if (!t.empty() && t.find_first_not_of("-0123456789") == std::string_view::npos) return fallback;
  return wholeNumber(asNumber(std::nan("")), n) ? n : fallback;
}

std::string Value::asString(std::string_view fallback) const {
  if (kind == Type::String) return text;
  if (kind == Type::Number) return boolean || text.empty() ? formatPayloadNumber(number) : text;
  return std::string(fallback);
}

const Value* Value::find(std::string_view name) const {
  if (!entriesAndFields) return nullptr;
  for (const Field& f : entriesAndFields->fields)
    if (f.key.kind == Type::String && f.key.text == name) return &f.value;
  return nullptr;
}

Value* Value::find(std::string_view name) { return const_cast<Value*>(std::as_const(*this).find(name)); }

const Value& Value::get(std::string_view name) const {
  const Value* v = find(name);
  return v ? *v : nilValue();
}

const Value& Value::get(double key) const {
  if (!entriesAndFields) return nilValue();
  const auto& array = entriesAndFields->array;
  if (key >= 1 && key <= static_cast<double>(array.size()) && key == std::floor(key))
    return array[static_cast<size_t>(key) - 1];
  for (const Field& f : entriesAndFields->fields)
    if (f.key.kind == Type::Number && f.key.number == key) return f.value;
  return nilValue();
}

const Value& Value::getKey(const Value& key) const {
  if (key.kind == Type::Number) return get(key.number);
  if (!entriesAndFields) return nilValue();
  for (const Field& f : entriesAndFields->fields)
    if (sameKey(f.key, key)) return f.value;
  return nilValue();
}

const Value& Value::at(size_t index) const {
  if (!entriesAndFields || index >= entriesAndFields->array.size()) return nilValue();
  return entriesAndFields->array[index];
}

size_t Value::size() const { return entriesAndFields ? entriesAndFields->array.size() : 0; }

std::span<const Value> Value::entries() const {
  if (!entriesAndFields) return {};
  return entriesAndFields->array;
}

size_t Value::fieldCount() const { return entriesAndFields ? entriesAndFields->fields.size() : 0; }

std::span<const Value::Field> Value::fields() const {
  if (!entriesAndFields) return {};
  return entriesAndFields->fields;
}

Value::Table& Value::mutableTable() {
  if (kind != Type::Table) {
    *this = table();
  }
  if (!entriesAndFields) entriesAndFields = std::make_unique<Table>();
  return *entriesAndFields;
}

Value& Value::set(std::string_view name, Value value) {
  setField(Value(name), std::move(value));
  return *this;
}

Value& Value::setKey(const Value& key, Value value) {
  if (key.kind == Type::Nil || (key.kind == Type::Number && std::isnan(key.number))) return *this;
  setField(key, std::move(value));
  return *this;
}

Value& Value::push(Value value) {
  mutableTable().array.push_back(std::move(value));
  // Trailing nils are not entries.
  auto& array = entriesAndFields->array;
  while (!array.empty() && array.back().isNil()) array.pop_back();
  return *this;
}

void Value::setField(Value key, Value value) {
  Table& t = mutableTable();
  if (key.kind == Type::Number && key.number >= 1 && key.number == std::floor(key.number) &&
      key.number <= static_cast<double>(t.array.size()) + 1) {
    size_t index = static_cast<size_t>(key.number) - 1;
    if (index == t.array.size()) {
      if (value.isNil()) return;
      t.array.push_back(std::move(value));
      // Fields that now follow the positional entries move into them.
      for (;;) {
        double next = static_cast<double>(t.array.size()) + 1;
        auto it = std::find_if(t.fields.begin(), t.fields.end(),
                               [&](const Field& f) { return f.key.kind == Type::Number && f.key.number == next; });
        if (it == t.fields.end()) break;
        t.array.push_back(std::move(it->value));
        t.fields.erase(it);
      }
    } else {
      t.array[index] = std::move(value);
      while (!t.array.empty() && t.array.back().isNil()) t.array.pop_back();
    }
    return;
  }
  auto it = std::find_if(t.fields.begin(), t.fields.end(), [&](const Field& f) { return sameKey(f.key, key); });
  if (it != t.fields.end()) {
    if (value.isNil())
      t.fields.erase(it);
    else
      it->value = std::move(value);
  } else if (!value.isNil()) {
    t.fields.push_back(Field{std::move(key), std::move(value)});
  }
}

bool Value::operator==(const Value& other) const {
  if (kind != other.kind) return false;
  switch (kind) {
    case Type::Nil:
      return true;
    case Type::Boolean:
      return boolean == other.boolean;
    case Type::Number:
      return number == other.number;
    case Type::String:
      return text == other.text;
    case Type::Table: {
      auto a = entries(), b = other.entries();
      auto fa = fields(), fb = other.fields();
      return std::equal(a.begin(), a.end(), b.begin(), b.end()) && std::equal(fa.begin(), fa.end(), fb.begin(), fb.end());
    }
  }
  return false;
}

bool sameKey(const Value& a, const Value& b) {
  if (a.type() != b.type()) return false;
  switch (a.type()) {
    case Value::Type::Boolean:
      return a.asBool() == b.asBool();
    case Value::Type::Number:
      return a.asNumber() == b.asNumber();
    case Value::Type::String:
      return a.textView() == b.textView();
    default:
      return false;
  }
}
