#include "config.h"

#include "engine/core/Logger.h"
#include "engine/platform/Device.h"
#include "engine/scene/Director.h"

#ifndef CLIENT_APP_VERSION
#define CLIENT_APP_VERSION 4
#endif
#ifndef CLIENT_CONFIG_AUTOPATCH
#define CLIENT_CONFIG_AUTOPATCH 1
#endif
#ifndef CLIENT_CONFIG_RELEASE
#define CLIENT_CONFIG_RELEASE 1
#endif

namespace {

struct FlagsState {
  BuildFlags flags;
  bool fixed = false;
};

FlagsState& flagsState() {
  static FlagsState state;
  return state;
}

bool configurationApplied = false;

}  // namespace

BuildFlags BuildFlags::fromBuild() {
  BuildFlags f;
  f.APP_VERSION = CLIENT_APP_VERSION;
  f.CONFIG_AUTOPATCH = CLIENT_CONFIG_AUTOPATCH != 0;
  f.CONFIG_RELEASE = CLIENT_CONFIG_RELEASE != 0;
  return f;
}

bool setBuildFlags(const BuildFlags& flags) {
  FlagsState& s = flagsState();
  if (s.fixed) {
    ENGINE_LOG_WARN("build flags are fixed for this run; the new values are ignored");
    return false;
  }
  s.flags = flags;
  s.fixed = true;
  ENGINE_LOG_INFO("build flags: APP_VERSION=%d CONFIG_AUTOPATCH=%d CONFIG_RELEASE=%d", flags.APP_VERSION,
                  flags.CONFIG_AUTOPATCH ? 1 : 0, flags.CONFIG_RELEASE ? 1 : 0);
  return true;
}

const BuildFlags& buildFlags() {
  FlagsState& s = flagsState();
  if (!s.fixed) {
    s.flags = BuildFlags::fromBuild();
    s.fixed = true;
  }
  return s.flags;
}

void resetBuildFlagsForTesting() {
  flagsState() = FlagsState{};
  configurationApplied = false;
}

engine::LogLevel logLevelForDebug(int debugLevel) {
  if (debugLevel <= 0) return engine::LogLevel::Error;
  if (debugLevel == 1) return engine::LogLevel::Warn;
  if (debugLevel == 2) return engine::LogLevel::Info;
  return engine::LogLevel::Debug;
}

bool applyConfiguration() {
  if (configurationApplied) return false;
  configurationApplied = true;
  const Configuration config;
  engine::Logger::setLevel(logLevelForDebug(config.DEBUG));
  // The game is laid out for landscape; the orientation is the window's shape on the desktop. A phone's
  // screen has the shape the layout was made for; a desktop window may have any shape, and there the
  // whole design area is shown, as large as the window allows, with empty bands beside it.
  const std::string& platform = engine::Device::shared().platformName();
  const bool phone = platform == "android" || platform == "ios";
  engine::ResolutionPolicy policy =
      config.fixedWidth ? engine::ResolutionPolicy::FixedWidth : engine::ResolutionPolicy::FixedHeight;
  if (!phone) policy = engine::ResolutionPolicy::ShowAll;
  engine::Director::instance().setDesignResolutionSize(
      engine::Size(static_cast<float>(config.designWidth), static_cast<float>(config.designHeight)), policy);
  return true;
}
