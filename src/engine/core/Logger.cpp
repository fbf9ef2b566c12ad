/*
 * Filters log lines by level, masks secrets, escapes malformed bytes and hands the result to the
 * sink or stderr. The printf-style helpers format a line and pass it to write(), which runs the
 * other steps in that order. All settings live in one process-wide state: the level is atomic so
 * that dropped lines take no lock, and the mutex guards the rest. The lock is held only to change,
 * search or copy settings, not during masking or output.
 */
#include "engine/core/Logger.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstdio>
#include <mutex>
#include <vector>

#include "engine/core/SecretMask.h"

namespace engine {
namespace {

struct LoggerState {
  std::mutex mutex;  // lines may come from a helper thread of a library; the game itself has one thread
  std::atomic<int> level{static_cast<int>(LogLevel::Debug)};  // read without the lock
  Logger::Sink sink;
  std::vector<std::string> secretKeys;    // lower case
  std::vector<std::string> secretValues;  // as given
};

LoggerState& state() {
  static LoggerState* s = new LoggerState();  // never destroyed: lines may be written during exit
  return *s;
}

const char* levelName(LogLevel level) {
  switch (level) {
    case LogLevel::Debug: return "D";
    case LogLevel::Info: return "I";
    case LogLevel::Warn: return "W";
    case LogLevel::Error: return "E";
  }
  return "?";
}

std::string maskValues(std::string s, const std::vector<std::string>& values) {
  for (const auto& v : values) {
    if (v.empty()) continue;
    size_t pos = 0;
    while ((pos = s.find(v, pos)) != std::string::npos) {
      s.replace(pos, v.size(), Logger::kMask);
      // Continues behind the inserted mask, so the mask itself is not searched again and the loop
      // always moves forward.
      pos += std::char_traits<char>::length(Logger::kMask);
    }
  }
  return s;
}

}  // namespace

void Logger::setLevel(LogLevel level) {
  state().level.store(static_cast<int>(level), std::memory_order_relaxed);
}

LogLevel Logger::level() {
  return static_cast<LogLevel>(state().level.load(std::memory_order_relaxed));
}

bool Logger::enabled(LogLevel level) {
  // Relies on the numeric order of LogLevel: with the level at Warn (2), Info (1) is dropped and
  // Error (3) passes.
  return static_cast<int>(level) >= state().level.load(std::memory_order_relaxed);
}

void Logger::setSink(Sink sink) {
  std::lock_guard<std::mutex> lock(state().mutex);
  state().sink = std::move(sink);
}

void Logger::addSecretKey(std::string key) {
  std::transform(key.begin(), key.end(), key.begin(), [](unsigned char c) { return std::tolower(c); });
  std::lock_guard<std::mutex> lock(state().mutex);
  auto& keys = state().secretKeys;
  if (!key.empty() && std::find(keys.begin(), keys.end(), key) == keys.end()) keys.push_back(std::move(key));
}

bool Logger::isSecretKey(std::string_view key) {
  std::string k(key);
  // Folded the same way as in addSecretKey(), so the stored lower-case keys can be compared
  // exactly.
  std::transform(k.begin(), k.end(), k.begin(), [](unsigned char c) { return std::tolower(c); });
  std::lock_guard<std::mutex> lock(state().mutex);
  const auto& keys = state().secretKeys;
  return std::find(keys.begin(), keys.end(), k) != keys.end();
}

void Logger::addSecretValue(std::string value) {
  // Very short values would mask ordinary text; such a value is no secret worth the damage.
  if (value.size() < 4) return;
  std::lock_guard<std::mutex> lock(state().mutex);
  auto& values = state().secretValues;
  // The order matters to maskValues(): with "abcd" and "abcdef" registered, masking the shorter
  // first would turn "abcdef" into "***ef" and leak the tail.
  if (std::find(values.begin(), values.end(), value) == values.end()) values.push_back(std::move(value));
  // Longest first, so a secret that contains another is masked whole.
  std::sort(values.begin(), values.end(), [](const auto& a, const auto& b) { return a.size() > b.size(); });
}

void Logger::clearSecretValues() {
  std::lock_guard<std::mutex> lock(state().mutex);
  state().secretValues.clear();
}

std::string Logger::redact(std::string_view line) {
  std::vector<std::string> keys, values;
  {
    // Copies both lists so that the masking, which may be slow on long lines, runs without the
    // lock.
    std::lock_guard<std::mutex> lock(state().mutex);
    keys = state().secretKeys;
    values = state().secretValues;
  }
  return maskValues(maskSecretKeys(line, keys, kMask), values);
}

// Decides by the lead byte how many continuation bytes must follow. C3 A9 is copied as it is. E0
// 80 80 is overlong, so its first byte is escaped and the scan restarts at the next one, giving
// \xE0\x80\x80. C0, C1 and F5 to FF match no branch and are escaped as well.
std::string Logger::escapeInvalidUtf8(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const auto follows = [&](std::size_t i) { return i < text.size() && (byte(i) & 0xC0) == 0x80; };
  std::size_t i = 0;
  while (i < text.size()) {
    const unsigned char c = byte(i);
    std::size_t n = 0;  // bytes of a well-formed character starting here, 0 when malformed
    if (c < 0x80) {
      n = 1;
    } else if (c >= 0xC2 && c <= 0xDF) {
      n = follows(i + 1) ? 2 : 0;
    } else if (c >= 0xE0 && c <= 0xEF) {
      if (follows(i + 1) && follows(i + 2)) {
        const unsigned char c1 = byte(i + 1);
        const bool overlong = c == 0xE0 && c1 < 0xA0;
        const bool surrogate = c == 0xED && c1 >= 0xA0;
        n = overlong || surrogate ? 0 : 3;
      }
    } else if (c >= 0xF0 && c <= 0xF4) {
      if (follows(i + 1) && follows(i + 2) && follows(i + 3)) {
        const unsigned char c1 = byte(i + 1);
        const bool overlong = c == 0xF0 && c1 < 0x90;
        const bool tooHigh = c == 0xF4 && c1 >= 0x90;
        n = overlong || tooHigh ? 0 : 4;
      }
    }
    if (n == 0) {
      static const char hex[] = "0123456789ABCDEF";
      out += "\\x";
      out += hex[c >> 4];
      out += hex[c & 0xF];
      // Only one byte is skipped, so a valid character right after a broken lead byte survives: C3
      // followed by "(" gives "\xC3(".
      ++i;
    } else {
      out.append(text.substr(i, n));
      i += n;
    }
  }
  return out;
}

void Logger::write(LogLevel level, std::string_view line) {
  if (!enabled(level)) return;
  Sink sink;
  {
    std::lock_guard<std::mutex> lock(state().mutex);
    // The sink is copied and called after the lock is released, so it may itself use functions
    // that take the mutex, such as setSink().
    sink = state().sink;
  }
  // Redaction comes first because secret values are compared byte by byte; escaping beforehand
  // would change a secret holding malformed bytes, and it would no longer match.
  std::string clean = escapeInvalidUtf8(redact(line));
  while (!clean.empty() && clean.back() == '\n') clean.pop_back();
  if (sink) {
    sink(level, clean);
  } else {
    std::fprintf(stderr, "[%s] %s\n", levelName(level), clean.c_str());
  }
}

void vlogf(LogLevel level, const char* fmt, va_list args) {
  if (!Logger::enabled(level)) return;
  va_list copy;
  // The first pass only measures, but it uses up its argument list, so it works on a copy and
  // leaves args for the second pass.
  va_copy(copy, args);
  int n = std::vsnprintf(nullptr, 0, fmt, copy);
  va_end(copy);
  if (n < 0) return;
  // One extra byte for the terminator that vsnprintf writes: "abc" needs 4, and the resize below
  // brings the string back to 3.
  std::string buf(static_cast<size_t>(n) + 1, '\0');
  std::vsnprintf(buf.data(), buf.size(), fmt, args);
  buf.resize(static_cast<size_t>(n));
  Logger::write(level, buf);
}

void logf(LogLevel level, const char* fmt, ...) {
  va_list args;
  va_start(args, fmt);
  vlogf(level, fmt, args);
  va_end(args);
}

}  // namespace engine
