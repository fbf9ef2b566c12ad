/*
 * Reads the SDK's credentials from a small text file and checks their form. load() finds and reads
 * the file and leaves the text to parse(), which accepts any input and leaves missing settings
 * empty. Judging the values is left to problems(), so a caller can warn about a bad setting and
 * still go on.
 */
#include "app/sdk/sdkSettings.h"

#include <cctype>

#include "engine/core/Files.h"
#include "engine/core/Logger.h"

namespace {

// Narrows the view without copying. It also removes the '\r' of Windows line ends. The casts are
// needed because std::isspace is undefined for negative char values.
std::string_view trim(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

// An empty run passes, so callers check the length themselves.
bool isHexRun(std::string_view s, bool upper) {
  for (char c : s) {
    bool digit = c >= '0' && c <= '9';
    bool letter = upper ? (c >= 'A' && c <= 'F') : (c >= 'a' && c <= 'f');
    if (!digit && !letter) return false;
  }
  return true;
}

// Walks the five groups, which end at positions 8, 13, 18, 23 and 36. Each length is tested before
// substr(), and the final comparison rejects trailing characters.
bool isGuid(std::string_view s) {
  static constexpr size_t groups[] = {8, 4, 4, 4, 12};
  size_t at = 0;
  for (size_t i = 0; i < 5; ++i) {
    if (i > 0) {
      if (at >= s.size() || s[at] != '-') return false;
      ++at;
    }
    if (s.size() < at + groups[i] || !isHexRun(s.substr(at, groups[i]), true)) return false;
    at += groups[i];
  }
  return at == s.size();
}

bool isLoginServer(std::string_view s) {
  constexpr std::string_view scheme = "http://";
  constexpr std::string_view tail = ":1008/login";
  // Strictly greater, so at least one character stands between the 7 of the scheme and the 11 of
  // the tail. That host part itself is not checked.
  return s.size() > scheme.size() + tail.size() && s.substr(0, scheme.size()) == scheme &&
         s.substr(s.size() - tail.size()) == tail;
}

}  // namespace

// A path that is not found and a failed read both give nothing. A readable but empty file gives
// four empty settings, which problems() then names.
std::optional<sdkSettings> sdkSettings::load(const std::string& path) {
  engine::Files& files = engine::Files::shared();
  std::string full = files.fullPathFor(path);
  if (full.empty()) return std::nullopt;
  std::optional<std::string> text = files.readFile(full, {.maxBytes = 64 * 1024});
  if (!text) return std::nullopt;
  return parse(*text);
}

sdkSettings sdkSettings::parse(std::string_view text) {
  sdkSettings settings;
  while (!text.empty()) {
    size_t end = text.find('\n');
    std::string_view line = trim(text.substr(0, end));
    // The last line may lack a newline: find() then returns npos, the substr() above took the
    // whole rest, and the empty view ends the loop.
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    if (line.empty() || line.front() == '#') continue;
    // Splits at the first '=', so "appKey = A=B" gives the value "A=B". A name that occurs twice
    // keeps its last value.
    size_t eq = line.find('=');
    if (eq == std::string_view::npos) continue;
    std::string_view name = trim(line.substr(0, eq));
    std::string value(trim(line.substr(eq + 1)));
    if (name == "appKey")
      settings.appKey = std::move(value);
    else if (name == "appSecret")
      settings.appSecret = std::move(value);
    else if (name == "privateKey")
      settings.privateKey = std::move(value);
    else if (name == "loginServer")
      settings.loginServer = std::move(value);
  }
  return settings;
}

std::vector<std::string> sdkSettings::problems() const {
  std::vector<std::string> names;
  if (!isGuid(appKey)) names.emplace_back("appKey");
  if (appSecret.size() != 32 || !isHexRun(appSecret, false)) names.emplace_back("appSecret");
  if (privateKey.size() != 32 || !isHexRun(privateKey, true)) names.emplace_back("privateKey");
  if (!isLoginServer(loginServer)) names.emplace_back("loginServer");
  return names;
}

void sdkSettings::registerSecrets() const {
  for (const std::string* value : {&appKey, &appSecret, &privateKey, &loginServer}) {
    // An empty value has nothing to mask and is skipped.
    if (!value->empty()) engine::Logger::addSecretValue(*value);
  }
}
