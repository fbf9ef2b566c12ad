// The one logger of the program. Every console line goes through it, and every line passes one
// redaction pass first, so a secret that was registered never reaches the console, a file or a report.
// Lines are written as UTF-8: well-formed characters as they are, every byte that is not part of one
// (server texts may carry any bytes) as \xNN, so the console and its files stay valid text.
// A line below the level costs the level check alone: the helpers and macros check before they
// format, and the macros do not even evaluate their arguments then.
#pragma once

#include <cstdarg>
#include <functional>
#include <string>
#include <string_view>

namespace engine {

enum class LogLevel { Debug = 0, Info = 1, Warn = 2, Error = 3 };

class Logger {
 public:
  using Sink = std::function<void(LogLevel, std::string_view line)>;

  // Lines below this level are dropped. The default is Debug.
  static void setLevel(LogLevel level);
  static LogLevel level();
  // Whether a line of `level` would be written (no lock taken).
  static bool enabled(LogLevel level);

  // Replaces where lines go (stderr by default); an empty sink restores stderr. Tests capture lines here.
  static void setSink(Sink sink);

  // Writes one line (a trailing newline is not needed) after redaction.
  static void write(LogLevel level, std::string_view line);

  // Redaction. A secret key masks the value written after it in a line, in every form the payload
  // notation has for a key (see SecretMask.h), as in "{pwd='...'}", "SessionID=123" or
  // "['SessionID']=123"; a secret value is masked wherever it appears. Keys match without regard to
  // case. Both stay registered for the rest of the run.
  static void addSecretKey(std::string key);
  static bool isSecretKey(std::string_view key);
  static void addSecretValue(std::string value);
  static void clearSecretValues();
  static std::string redact(std::string_view line);

  // The text with every byte that does not belong to a well-formed UTF-8 character written as \xNN
  // (overlong forms, surrogates and code points past U+10FFFF count as malformed).
  static std::string escapeInvalidUtf8(std::string_view text);

  static constexpr const char* kMask = "***";
};

// printf-style helpers, the usual way to write a line.
void logf(LogLevel level, const char* fmt, ...) __attribute__((format(printf, 2, 3)));
void vlogf(LogLevel level, const char* fmt, va_list args);
#define ENGINE_LOG_AT(lvl, ...)                                             \
  do {                                                                      \
    if (::engine::Logger::enabled(lvl)) ::engine::logf(lvl, __VA_ARGS__);   \
  } while (0)
#define ENGINE_LOG_DEBUG(...) ENGINE_LOG_AT(::engine::LogLevel::Debug, __VA_ARGS__)
#define ENGINE_LOG_INFO(...) ENGINE_LOG_AT(::engine::LogLevel::Info, __VA_ARGS__)
#define ENGINE_LOG_WARN(...) ENGINE_LOG_AT(::engine::LogLevel::Warn, __VA_ARGS__)
#define ENGINE_LOG_ERROR(...) ENGINE_LOG_AT(::engine::LogLevel::Error, __VA_ARGS__)

}  // namespace engine
