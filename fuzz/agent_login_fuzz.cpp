// The account data a channel SDK hands back after a login: any bytes, taken as they are and as
// Base64 of themselves. The bridge must end with either a readable record and a successful login, or
// no new record and a network error, and never report the data anywhere.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "app/common/ParseScriptData.h"
#include "app/sdk/agentManager.h"
#include "engine/core/Logger.h"
#include "engine/platform/Digest.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool quiet = [] {
    engine::Logger::setSink([](engine::LogLevel, std::string_view) {});
    setParseFailureHandler([](std::string_view) { std::abort(); });
    return true;
  }();
  (void)quiet;
  std::string raw(reinterpret_cast<const char*>(data), size);
  for (const std::string& message : {raw, engine::Digest::base64Encode(raw)}) {
    agentManager bridge;
    bridge.onActionListener("fuzz", static_cast<int>(sdkUserResult::loginSucceeded), message);
    bool success = bridge.isLoginSuccess();
    if (success != bridge.getLoginData().has_value()) std::abort();
    if (!success && bridge.getLoginResult() != static_cast<int>(sdkUserResult::loginNetworkError))
      std::abort();
    if (success && !bridge.getLoginData()->isTable()) std::abort();
  }
  // Each run registers its data as secret; the list must not grow over a long fuzzing session.
  engine::Logger::clearSecretValues();
  return 0;
}
