// The input recorder end to end: the developer's --record and --replay options on the real client
// (shell, login scene, layouts, connection) over real sockets, with both clocks driven by the test.
#include <gtest/gtest.h>

#include "../app/scenes/RoadFixture.h"
#include "app/replay/replaySystem.h"
#include "app/scenes/layer/setLayer.h"
#include "app/scenes/loginScene.h"
#include "engine/core/WallClock.h"
#include "engine/platform/Device.h"

namespace {

using roadtest::RoadFixture;

class Replay : public RoadFixture {
 protected:
  void SetUp() override {
    RoadFixture::SetUp();
    engine::WallClock::setCurrent(&wall);
    replaySystem::getInstance().resetForTests();
  }
  void TearDown() override {
    replaySystem::getInstance().resetForTests();
    engine::WallClock::setCurrent(nullptr);
    RoadFixture::TearDown();
  }
  void tick() {
    wall.advance(0.1);
    step(0.1);
  }
  bool settingsOpen() {
    for (const auto& c : current()->getChildren())
      if (dynamic_cast<setLayer*>(c.get())) return true;
    return false;
  }
  bool endAlertShown() {
    for (const auto& a : engine::Device::shared().alerts())
      if (a.title == replaySystem::TEXT_DONE_TITLE && a.message == replaySystem::TEXT_DONE) return true;
    return false;
  }

  engine::ManualWallClock wall;
};

TEST_F(Replay, ARecordedTapOnLoginAndBackPlayBackOnAFreshLoginScene) {
  startAtLogin();
  const char* record[] = {"client", "--headless", "--record"};
  ASSERT_TRUE(replaySystem::getInstance().startFromArguments(3, record, app()));
  tick();
  ASSERT_NE(openAccountLayer(), nullptr);
  tick();
  app().typeKey(engine::KeyCode::Back);
  step(0);
  ASSERT_TRUE(settingsOpen());

  // A new run: the recorder starts afresh on a login scene without the account layer.
  replaySystem::getInstance().resetForTests();
  reenterLogin();
  step(0);
  auto* scene = currentAs<loginScene>();
  ASSERT_NE(scene, nullptr);
  ASSERT_EQ(scene->getAccountLayer(), nullptr);
  ASSERT_FALSE(settingsOpen());
  const char* replay[] = {"client", "--headless", "--replay"};
  ASSERT_TRUE(replaySystem::getInstance().startFromArguments(3, replay, app()));
  for (int i = 0; i < 30 && !endAlertShown(); ++i) tick();
  EXPECT_NE(scene->getAccountLayer(), nullptr);
  EXPECT_TRUE(settingsOpen());
  EXPECT_TRUE(endAlertShown());
}

TEST_F(Replay, ReleaseBuildsIgnoreTheOptions) {
  resetBuildFlagsForTesting();
  ASSERT_TRUE(setBuildFlags({4, false, true}));
  const char* record[] = {"client", "--record"};
  EXPECT_FALSE(replaySystem::getInstance().startFromArguments(2, record, app()));
  EXPECT_EQ(replaySystem::getInstance().getState(), replaySystem::STATE_NULL);
}

}  // namespace
