// A running scene in a headless application for the dialog tests: touches are injected, time moves
// only by step(), the click sound exists, and every tutorial touch event is written to `log`.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/common/guideManager.h"
#include "app/common/net.h"
#include "app/common/touchButton.h"
#include "app/data/playerData.h"
#include "engine/app/Application.h"
#include "engine/audio/Audio.h"
#include "engine/core/ReleasePool.h"
#include "engine/input/InputDispatcher.h"
#include "engine/res/ImageResolver.h"
#include "engine/res/ResourceFolder.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"

class UiSceneFixture : public ::testing::Test {
 protected:
  using Log = std::vector<std::string>;

  void SetUp() override {
    ASSERT_TRUE(res.writeText(touchButton::CLICK_SOUND, "click"));
    engine::ImageResolver::shared().installForSprites();
    playerData::resetForTesting();
    engine::Audio::shared().clearHistory();
    guideManager::getInstance().setObserver([this](const guideEvent& e) {
      if (e.type == "touch") log.push_back("guide " + std::to_string(e.tagID));
    });
    scene = engine::Scene::create();
    app.director().runWithScene(scene.get());
    app.step(0);
  }
  void TearDown() override {
    guideManager::getInstance().setObserver({});
    net::getInstance().resetForTesting();
    engine::ReleasePool::drain();
  }

  // A layer under everything that claims every touch and writes "below".
  void addGround() {
    engine::TouchListener below;
    below.onTouchBegan = [this](const engine::Touch&) {
      log.push_back("below");
      return true;
    };
    auto ground = engine::Layer::create();
    scene->addChild(ground.get(), -1);
    app.director().getInputDispatcher().addTouchListener(ground.get(), below);
  }

  std::size_t clicks() const {
    std::size_t n = 0;
    for (const auto& p : engine::Audio::shared().history()) n += p.path == touchButton::CLICK_SOUND;
    return n;
  }

  engine::fixtures::ResourceFolder res;
  engine::Application app;
  engine::Ref<engine::Scene> scene;
  Log log;
};
