#include "engine/core/Logger.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <mutex>
#include <vector>

#include "engine/core/SecretMask.h"

namespace engine {
namespace {

struct LoggerState {
  std::mutex mutex;  // lines may come from a helper thread of a library; the game itself has one thread
  LogLevel level = LogLevel::Debug;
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
      pos += std::char_traits<char>::length(Logger::kMask);
    }
  }
  return s;
}

}  // namespace

void Logger::setLevel(LogLevel level) {
  std::lock_guard<std::mutex> lock(state().mutex);
  state().level = level;
}

LogLevel Logger::level() {
  std::lock_guard<std::mutex> lock(state().mutex);
  return state().level;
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
    std::lock_guard<std::mutex> lock(state().mutex);
    keys = state().secretKeys;
    values = state().secretValues;
  }
  return maskValues(maskSecretKeys(line, keys, kMask), values);
}

void Logger::write(LogLevel level, std::string_view line) {
  Sink sink;
  {
    std::lock_guard<std::mutex> lock(state().mutex);
    if (level < state().level) return;
    sink = state().sink;
  }
  std::string clean = redact(line);
  while (!clean.empty() && clean.back() == '\n') clean.pop_back();
  if (sink) {
    sink(level, clean);
  } else {
    std::fprintf(stderr, "[%s] %s\n", levelName(level), clean.c_str());
  }
}

void vlogf(LogLevel level, const char* fmt, va_list args) {
  va_list copy;
  va_copy(copy, args);
  int n = std::vsnprintf(nullptr, 0, fmt, copy);
  va_end(copy);
  if (n < 0) return;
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
