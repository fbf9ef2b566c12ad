/*
 * Each error is counted under its text and stack, logged when the count is a power of two, and
 * then handled by platform and build: a report, an alert or nothing more. The counts, the report
 * total and the alert flag live in the one shared trap, so they hold for the whole run. The sender
 * and SDK hooks may be unset, and each is tested before use.
 */
#include "app/common/errorTrap.h"

#include <bit>
#include <exception>

#include "app/common/cmd.h"
#include "config.h"
#include "engine/core/ErrorTrap.h"
#include "engine/core/Logger.h"
#include "engine/platform/Device.h"
#include "framework/mvc/AppBase.h"

errorTrap& errorTrap::shared() {
  static errorTrap* trap = new errorTrap();  // never destroyed: errors may arise during exit
  return *trap;
}

void errorTrap::install() {
  engine::ErrorTrap::setHandler(
      [this](const std::string& what, const std::string& stack) { onError(what, stack); });
}

void errorTrap::resetForTesting() {
  // The version text is left as it is.
  packetSender = nullptr;
  sdkErrorLog = nullptr;
  seen.clear();
  untracked = 0;
  reports = 0;
  reportLimitLogged = false;
  alertShowing = false;
}

std::string errorTrap::reportText(const std::string& version, const std::string& what,
                                  const std::string& stack) {
  return engine::Logger::redact("{version=" + version + ",errorStack=" + what + "\n" + stack + "}");
}

std::string errorTrap::currentVersion() {
  if (const std::string& text = shared().versionText; !text.empty()) return text;
  return std::to_string(buildFlags().APP_VERSION) + ".unknown";
}

errorTrap::Reaction errorTrap::reactionFor(const std::string& platform, bool release) {
  // Our Linux desktop takes the branch of the Windows desktop.
  if (platform == "windows" || platform == "linux") return Reaction::Alert;
  if (platform == "android" || platform == "ios") return release ? Reaction::Report : Reaction::Alert;
  return Reaction::ConsoleOnly;
}

long errorTrap::countOccurrence(const std::string& key) {
  auto it = seen.find(key);
  if (it != seen.end()) return ++it->second;
  // With 64 errors tracked, a new one only raises the shared count and is not stored, which bounds
  // the map; errors already in it keep their own counts.
  if (seen.size() >= kMaxTracked) return ++untracked;
  seen.emplace(key, 1);
  return 1;
}

void errorTrap::onError(const std::string& what, const std::string& stack) noexcept {
  try {
    handle(what, stack);
  } catch (const std::exception& e) {
    // Logging can throw as well, and an exception leaving a noexcept function would end the
    // program, hence the inner barrier.
    try {
      ENGINE_LOG_ERROR("error trap failed: %s", e.what());
    } catch (...) {
    }
  } catch (...) {
    try {
      ENGINE_LOG_ERROR("error trap failed");
    } catch (...) {
    }
  }
}

void errorTrap::handle(const std::string& what, const std::string& stack) {
  // The same text from another stack counts as a different error.
  const std::string key = what + '\n' + stack;
  const long count = countOccurrence(key);
  const bool firstTime = count == 1;

  // The whole block for the first occurrence and then at every power of two, so an error repeated each
  // frame stays readable without filling the console.
  if (std::has_single_bit(static_cast<unsigned long>(count))) {
    const std::string separator(40, '-');
    ENGINE_LOG_ERROR("%s", separator.c_str());
    if (firstTime) {
      ENGINE_LOG_ERROR("ERROR: %s", what.c_str());
    } else {
      ENGINE_LOG_ERROR("ERROR (seen %ld times): %s", count, what.c_str());
    }
    ENGINE_LOG_ERROR("%s", stack.c_str());
    ENGINE_LOG_ERROR("%s", separator.c_str());
  }

  engine::Device& device = engine::Device::shared();
  switch (reactionFor(device.platformName(), buildFlags().CONFIG_RELEASE)) {
    case Reaction::Report: {
      // The first untracked error also has count 1, but it is missing from the map and so is not
      // reported.
      if (!firstTime || seen.find(key) == seen.end()) return;  // each distinct error is reported once
      if (reports >= kMaxReports) {
        if (!reportLimitLogged) {
          ENGINE_LOG_WARN("error trap: %d reports sent in this run; further errors stay on the console",
                          reports);
          reportLimitLogged = true;
        }
        return;
      }
      // Counted before the hooks run, so an attempt uses up one of the kMaxReports even when no
      // sender is set.
      ++reports;
      const std::string text = reportText(currentVersion(), what, stack);
      if (packetSender) {
        packetSender(CMD_CLIENT_LOG, text);
      } else {
        ENGINE_LOG_WARN("error report not sent: there is no connection yet");
      }
      if (sdkErrorLog) sdkErrorLog(0, text);
      return;
    }
    case Reaction::Alert: {
      if (alertShowing) return;  // one alert at a time; the console has the rest
      // Set before the alert opens, so an error raised meanwhile cannot open a second one; the
      // button callback clears it.
      alertShowing = true;
      const std::string message = engine::Logger::redact(what + "\n" + stack);
      device.alert(currentVersion(), message, {kContinue, kQuit}, [this](int button) {
        alertShowing = false;
        // Buttons count from 1 in the order given, so 2 is kQuit.
        if (button != 2) return;
        if (app) {
          app->exit();
        } else {
          engine::Device::shared().requestExit();
        }
      });
      return;
    }
    case Reaction::ConsoleOnly:
      return;
  }
}
