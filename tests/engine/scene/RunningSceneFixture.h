// A fresh engine with a running scene, frames advanced by hand, and the log captured.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Logger.h"
#include "engine/core/ReleasePool.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

namespace enginetest {

class RunningSceneFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Director::instance().reset();
    engine::Logger::setSink([this](engine::LogLevel level, std::string_view line) {
      if (level >= engine::LogLevel::Warn) logLines.emplace_back(line);
    });
    engine::Sprite::setResolver({});
    scene = engine::Scene::create();
    engine::Director::instance().runWithScene(scene.get());
    frame(0);
  }
  void TearDown() override {
    scene.reset();
    engine::Director::instance().reset();
    engine::Sprite::setResolver({});
    engine::Logger::setSink({});
  }
  // One frame of `dt` seconds.
  void frame(double dt) { engine::Director::instance().update(dt); }
  // `seconds` of frames at 60 a second.
  void run(double seconds) {
    int n = static_cast<int>(seconds * 60 + 0.5);
    for (int i = 0; i < n; ++i) frame(1.0 / 60);
  }
  bool logged(const std::string& part) const {
    for (const auto& l : logLines) {
      if (l.find(part) != std::string::npos) return true;
    }
    return false;
  }

  engine::Ref<engine::Scene> scene;
  std::vector<std::string> logLines;
};

}  // namespace enginetest
