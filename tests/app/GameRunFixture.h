// A fresh run of the game for each test: a clean director and device (alerts recorded, not shown),
// build flags not yet filled, and the console captured in `logged`.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "config.h"
#include "engine/core/Logger.h"
#include "engine/platform/Device.h"
#include "engine/scene/Director.h"

class GameRunFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Director::instance().reset();
    engine::Device::shared().resetForTests();
    engine::Device::shared().setAlertMode(engine::Device::AlertMode::Record);
    resetBuildFlagsForTesting();
    engine::Logger::setSink([this](engine::LogLevel, std::string_view line) { logged.emplace_back(line); });
  }
  void TearDown() override {
    engine::Director::instance().reset();
    engine::Device::shared().resetForTests();
    resetBuildFlagsForTesting();
    engine::Logger::setSink({});
    engine::Logger::clearSecretValues();
    engine::Logger::setLevel(engine::LogLevel::Debug);
  }

  // Whether a console line of the test holds `part` (what happened is then checked; no test waits
  // on a console line).
  bool loggedLine(const std::string& part) const {
    for (const auto& l : logged)
      if (l.find(part) != std::string::npos) return true;
    return false;
  }

  std::vector<std::string> logged;
};
