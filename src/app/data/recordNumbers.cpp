#include "app/data/recordNumbers.h"

#include <cmath>

#include "app/common/Value.h"

std::optional<double> numberOf(const Value& v) {
  if (!v.isNumber() && !v.isString()) return std::nullopt;
  // Two different fallbacks tell "not a number" apart from a number that equals one of them.
  const double a = v.asNumber(0);
  const double b = v.asNumber(1);
  if (a != b || !std::isfinite(a)) return std::nullopt;
  return a;
}

std::optional<long long> wholeNumberOf(const Value& v) {
  const auto d = numberOf(v);
  if (!d) return std::nullopt;
  const long long a = v.asInt64(0);
  const long long b = v.asInt64(1);
  if (a != b) return std::nullopt;  // out of range
  // asInt64 cuts a fraction off, so compare with the value itself. Past 2^53 the double is not exact
  // and the exact integer text (which asInt64 read) decides.
  if (std::fabs(*d) < 9.0e15 && static_cast<double>(a) != *d) return std::nullopt;
  return a;
}
