// The effects under test run on a headless application whose time moves only by run(): engine time in
// frames, and the wall clock (for the countdown label) by hand.
#pragma once

#include <cmath>
#include <string>

#include "UiSceneFixture.h"
#include "engine/core/WallClock.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/ui/Text.h"

class EffectsFixture : public UiSceneFixture {
 protected:
  void SetUp() override {
    UiSceneFixture::SetUp();
    engine::WallClock::setCurrent(&wall);
    engine::ParticleSystem::setDefaultSeed(7);
  }
  void TearDown() override {
    engine::WallClock::setCurrent(nullptr);
    UiSceneFixture::TearDown();
  }

  // Runs `seconds` of frames of `frame` seconds.
  void run(double seconds, double frame = 1.0 / 60) {
    const int frames = static_cast<int>(std::lround(seconds / frame));
    for (int i = 0; i < frames; ++i) app.step(frame);
  }

  static std::string textOf(engine::Node* node) {
    auto* t = dynamic_cast<engine::Text*>(node);
    return t ? t->getString() : "<no text>";
  }

  engine::ManualWallClock wall{1'700'000'000'000};  // on a whole second
};
