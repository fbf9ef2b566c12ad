// The shell's account watchers driven by the real bridge over the stand-in SDK, with the SDK's
// reports coming from a thread of its own.
#include "app/sdk/agentShellBridge.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/GameRunFixture.h"
#include "app/MyApp.h"
#include "app/common/baseScene.h"
#include "engine/core/ReleasePool.h"
#include "engine/platform/Device.h"
#include "engine/platform/Digest.h"
#include "engine/scene/Director.h"
#include "support/StandInSdk.h"

namespace {

using Calls = std::vector<std::string>;

// An empty scene is enough, since the tests look only at the name under which a scene was entered.
class NamedScene : public baseScene {};

class ShellOverAgentTest : public GameRunFixture {
 protected:
  void SetUp() override {
    GameRunFixture::SetUp();
    settingsPath =
        (std::filesystem::temp_directory_path() /
         (std::string("shell_agent_") + ::testing::UnitTest::GetInstance()->current_test_info()->name()))
            .string();
    // Only appKey is written, and the bridge still starts with it, as the isInit() check in
    // start() requires.
    std::ofstream(settingsPath) << "appKey=0A1B2C3D-4E5F-6A7B-8C9D-0E1F2A3B4C5D\n";
  }
  // The shell goes first because its adapter was built on a reference to the bridge. One test
  // calls this in the middle of its run, so it has to work repeatedly.
  void TearDown() override {
    shell.reset();
    bridge.reset();
    std::filesystem::remove(settingsPath);
    GameRunFixture::TearDown();
  }

  // A shell on a phone of the given channel whose bridge runs over the stand-in SDK, after run().
  void start(std::string channel) {
    engine::Device::shared().setPlatformNameForTests("android");
    sdk = std::make_shared<StandInSdk>(StandInSdk::Options{.channelId = std::move(channel)});
    bridge = std::make_unique<agentManager>(sdk, settingsPath);
    ASSERT_TRUE(setBuildFlags({4, false, true}));
    shell = std::make_unique<MyApp>("0.0.0", false, std::make_shared<agentShellBridge>(*bridge));
    // Replaces the terminator with one that does nothing, so a test can call exit() on the shell
    // and go on checking.
    shell->setTerminator([](int) {});
    for (const char* name : {"logoScene", "loginScene", "selectScene", "initScene", "mainScene"}) {
      shell->registerScene(name, [this, name](const std::any&) {
        entered.push_back(name);
        return engine::Ref<engine::Scene>(engine::make<NamedScene>());
      });
    }
    // run() starts the bridge, so the SDK's report can only follow it. The scenes and calls of the
    // start are then cleared, leaving only what the test triggers.
    shell->run();
    sdk->emitUserFromThread(sdkUserResult::initSucceeded);
    ASSERT_TRUE(bridge->isInit());
    entered.clear();
    sdk->clearCalls();
  }
  void step(double seconds) {
    // Ten additions of 0.1 come to slightly less than 1, so without the small margin step(1) would
    // make an eleventh update.
    for (double t = 0; t + 1e-9 < seconds; t += 0.1) {
      engine::Director::instance().update(0.1);
      engine::ReleasePool::drain();
    }
  }

  std::string settingsPath;
  std::shared_ptr<StandInSdk> sdk;
  std::unique_ptr<agentManager> bridge;
  std::unique_ptr<MyApp> shell;
  std::vector<std::string> entered;
};

TEST_F(ShellOverAgentTest, AnAccountSwitchReportedFromAnotherThreadSendsThePlayerBackToTheLogin) {
  start("110000");
  EXPECT_EQ(shell->accountWatchers().size(), 2u);
  sdk->emitUserFromThread(sdkUserResult::accountSwitchSucceeded);
  step(1);
  EXPECT_EQ(entered, Calls{"loginScene"});
  EXPECT_FALSE(bridge->getSwitchAccount());  // the watcher cleared it
  // Three more seconds show that the watcher reacts once per report and not again on later ticks.
  step(3);
  EXPECT_EQ(entered.size(), 1u);
}

TEST_F(ShellOverAgentTest, AFailedLoginOnChannel110000LogsOutAndGoesBackToTheLogin) {
  start("110000");
  sdk->logined = true;
  // Gives the bridge an account; without one, the logout checked below would send no analytics
  // record.
  bridge->analyticsLogin("user1", "Hero", "12", "30", "1", "7");
  sdk->clearCalls();
  sdk->emitUserFromThread(sdkUserResult::loginFailed);
  step(1);
  EXPECT_EQ(entered, Calls{"loginScene"});
  EXPECT_EQ(sdk->calls(), (Calls{"analytics.setAccount", "user.logout"}));
  // The watcher clears the result as well, so the failed login is not handled a second time.
  EXPECT_EQ(bridge->getLoginResult(), std::nullopt);

  // Any other login result is the login scene's business.
  entered.clear();
  sdk->emitUserFromThread(sdkUserResult::loginCancelled);
  step(2);
  EXPECT_TRUE(entered.empty());
  EXPECT_EQ(bridge->getLoginResult(), toInt(sdkUserResult::loginCancelled));
}

TEST_F(ShellOverAgentTest, WatchersFollowTheChannelsOfTheBridge) {
  struct Case {
    const char* channel;
    sdkUserResult report;
    bool backToLogin;
  };
  // The same report can matter on one channel and not on another: a failed account switch leads
  // back to the login on 000054 but not on 110000, and a logout does so on 000108 but not on
  // 000020.
  const Case cases[] = {
      {"000054", sdkUserResult::accountSwitchFailed, true},
      {"110000", sdkUserResult::accountSwitchFailed, false},
      {"000108", sdkUserResult::logoutSucceeded, true},
      {"000108", sdkUserResult::accountSwitchSucceeded, true},
      {"000020", sdkUserResult::logoutSucceeded, false},
      {"999999", sdkUserResult::accountSwitchSucceeded, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.channel) + " " + std::to_string(toInt(c.report)));
    // The framework has already set the fixture up once, so each row tears it down before building
    // it anew. The last row leaves it standing for the framework's own TearDown.
    TearDown();
    SetUp();
    entered.clear();
    start(c.channel);
    sdk->emitUserFromThread(c.report);
    step(1);
    EXPECT_EQ(entered, c.backToLogin ? Calls{"loginScene"} : Calls{});
  }
}

TEST_F(ShellOverAgentTest, TheDesktopShellUsesTheRunsAgentWithNoChannelAndNoWatchers) {
  engine::Device::shared().setPlatformNameForTests("linux");
  ASSERT_TRUE(setBuildFlags({4, false, true}));
  // No adapter is passed, so this shell falls back on the run's own agent, which on a desktop is
  // initialised without any SDK report.
  shell = std::make_unique<MyApp>("0.0.0");
  shell->setTerminator([](int) {});
  shell->registerScene(
      "loginScene", [](const std::any&) { return engine::Ref<engine::Scene>(engine::make<NamedScene>()); });
  shell->run();
  EXPECT_TRUE(agent().isInit());
  EXPECT_EQ(agent().getChannelId(), std::nullopt);
  EXPECT_TRUE(shell->accountWatchers().empty());
  shell->agent().logError(0, "boom");  // nothing to log to, and nothing breaks
}

TEST_F(ShellOverAgentTest, TheErrorLogAndExitOfTheShellReachTheSdk) {
  start("110000");
  shell->agent().logError(0, "stack");
  shell->exit();
  EXPECT_EQ(sdk->calls(), (Calls{"analytics.logError", "analytics.stopSession", "manager.unloadAllPlugins"}));
  // The shell takes the id as a number and it reaches the SDK as text.
  EXPECT_EQ(sdk->analyticsRecords().front().at("id"), "0");
}

}  // namespace
