// The one logger of the program. Every console line goes through it, and every line passes one
// redaction pass first, so a secret that was registered never reaches the console, a file or a report.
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

  static constexpr const char* kMask = "***";
};

// printf-style helpers, the usual way to write a line.
void logf(LogLevel level, const char* fmt, ...) __attribute__((format(printf, 2, 3)));
void vlogf(LogLevel level, const char* fmt, va_list args);
#define ENGINE_LOG_DEBUG(...) ::engine::logf(::engine::LogLevel::Debug, __VA_ARGS__)
#define ENGINE_LOG_INFO(...) ::engine::logf(::engine::LogLevel::Info, __VA_ARGS__)
#define ENGINE_LOG_WARN(...) ::engine::logf(::engine::LogLevel::Warn, __VA_ARGS__)
#define ENGINE_LOG_ERROR(...) ::engine::logf(::engine::LogLevel::Error, __VA_ARGS__)

}  // namespace engine
