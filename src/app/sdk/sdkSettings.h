// The four credentials the channel SDK is initialised with. They are settings of the build, written
// into a small settings file next to the resources, and read when the bridge starts the SDK. Every
// value read is registered with the logger as a secret, so none of them can reach the console.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The settings file's name, looked up through the resource search paths.
inline constexpr const char* SDK_SETTINGS_FILE = "channel_sdk.conf";

class sdkSettings {
 public:
  std::string appKey;       // 8-4-4-4-12 upper-case hexadecimal digits
  std::string appSecret;    // 32 lower-case hexadecimal digits
  std::string privateKey;   // 32 upper-case hexadecimal digits
  std::string loginServer;  // http://<host>:1008/login

  // Reads the file (a resource name or an absolute path): one "name=value" per line, lines starting
  // with '#' and blank lines ignored, unknown names ignored. Nothing when the file cannot be read.
  static std::optional<sdkSettings> load(const std::string& path = SDK_SETTINGS_FILE);
  static sdkSettings parse(std::string_view text);

  // The names of the settings that are empty or not in the form the channel issues them in. Only
  // names: the values themselves are never shown.
  std::vector<std::string> problems() const;

  // Masks every non-empty value in all later console lines.
  void registerSecrets() const;
};
