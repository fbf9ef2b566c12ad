/*
 * Each typed reader looks its field up through raw() and takes one of three paths: an absent field
 * gives the default at once, a good value is converted and returned, and a faulty one goes through
 * bad() and still gives a usable fallback. Callers can therefore read a whole object without
 * branching and test ok() once at the end. List readers go through numbersOf(), which checks
 * elements with checkNumber().
 */
#include "engine/layout/JsonFields.h"

#include <cmath>
#include <cstdint>

namespace engine {

using json = nlohmann::json;

JsonFields::JsonFields(const json& o, std::string& e, std::string w) : object(o), error(e), where(std::move(w)) {}

bool JsonFields::has(const char* key) const { return object.is_object() && object.contains(key); }

// A field holding JSON null is present here, so the typed readers refuse it instead of using the
// default.
const json* JsonFields::raw(const char* key) const {
  if (!object.is_object()) return nullptr;
  auto it = object.find(key);
  return it == object.end() ? nullptr : &*it;
}

float JsonFields::number(const char* key, float def, float lo, float hi) {
  const json* v = raw(key);
  if (!v) return def;
  return checkNumber(key, *v, lo, hi).value_or(def);
}

int JsonFields::integer(const char* key, int def, int lo, int hi) {
  const json* v = raw(key);
  if (!v) return def;
  if (!v->is_number_integer()) {
    bad(key, "is not a whole number");
    return def;
  }
  std::int64_t value = 0;
  bool inRange = true;
  // A value above the signed range would turn negative in the cast: 18446744073709551615 would
  // become -1 and could pass a lower bound of -1, so the range is settled on the unsigned value
  // first.
  if (v->is_number_unsigned()) {
    std::uint64_t u = v->get<std::uint64_t>();
    inRange = u <= static_cast<std::uint64_t>(INT64_MAX);
    value = static_cast<std::int64_t>(u);
  } else {
    value = v->get<std::int64_t>();
  }
  if (!inRange || value < lo || value > hi) {
    bad(key, "is out of range");
    return def;
  }
  return static_cast<int>(value);
}

bool JsonFields::boolean(const char* key, bool def) {
  const json* v = raw(key);
  if (!v) return def;
  if (!v->is_boolean()) {
    bad(key, "is not true or false");
    return def;
  }
  return v->get<bool>();
}

std::string JsonFields::text(const char* key, const std::string& def) {
  const json* v = raw(key);
  if (!v) return def;
  if (!v->is_string()) {
    bad(key, "is not a text");
    return def;
  }
  return v->get<std::string>();
}

std::string JsonFields::resourceName(const char* key) {
  std::string name = text(key);
  if (name.empty()) return name;
  bool escapes = name.front() == '/' || name.find('\\') != std::string::npos || name.find('\0') != std::string::npos;
  // Compares whole path segments: "a/../b" yields "a" and then "..", which is refused, while
  // "a..b" is one segment and passes. A trailing slash leaves an empty last segment at start ==
  // size, still a valid position for compare().
  for (std::size_t start = 0; !escapes && start <= name.size();) {
    std::size_t end = name.find('/', start);
    if (end == std::string::npos) end = name.size();
    if (name.compare(start, end - start, "..") == 0) escapes = true;
    start = end + 1;
  }
  if (escapes) {
    bad(key, "is not a relative resource name");
    return {};
  }
  return name;
}

bool JsonFields::numbers(const char* key, float* out, int n, float lo, float hi) {
  const json* v = raw(key);
  return v && numbersOf(key, *v, out, n, lo, hi);
}

Vec2 JsonFields::vec2(const char* key, Vec2 def, float lo, float hi) {
  float xy[2];
  return numbers(key, xy, 2, lo, hi) ? Vec2(xy[0], xy[1]) : def;
}

Color3B JsonFields::color3(const char* key, Color3B def) {
  float c[3];
  if (!numbers(key, c, 3, 0, 255)) return def;
  auto byte = [](float x) { return static_cast<std::uint8_t>(std::lround(x)); };
  return Color3B{byte(c[0]), byte(c[1]), byte(c[2])};
}

// Writes `out` element by element, so on failure the first elements may already be overwritten;
// vec2() and color3() pass a local buffer and give the default then.
bool JsonFields::numbersOf(const char* key, const json& v, float* out, int n, float lo, float hi) {
  if (!v.is_array() || v.size() != static_cast<std::size_t>(n)) {
    bad(key, "is not a list of " + std::to_string(n) + " numbers");
    return false;
  }
  for (int i = 0; i < n; ++i) {
    auto x = checkNumber(key, v[i], lo, hi);
    if (!x) return false;
    out[i] = *x;
  }
  return true;
}

std::optional<float> JsonFields::checkNumber(const char* key, const json& v, float lo, float hi) {
  if (!v.is_number()) {
    bad(key, "is not a number");
    return std::nullopt;
  }
  double d = v.get<double>();
  if (!std::isfinite(d) || d < lo || d > hi) {
    bad(key, "is out of range");
    return std::nullopt;
  }
  return static_cast<float>(d);
}

void JsonFields::bad(const char* key, const std::string& what) {
  if (error.empty()) error = where + ": \"" + key + "\" " + what;
}

}  // namespace engine
