#include "app/MyApp.h"
#include "app/common/Value.h"

#include <gtest/gtest.h>

#include <any>
#include <map>
#include <string>
#include <vector>

#include "GameRunFixture.h"
#include "app/common/baseScene.h"
#include "config.h"
#include "engine/app/Application.h"
#include "engine/core/Files.h"
#include "engine/core/Logger.h"
#include "engine/core/ReleasePool.h"
#include "engine/platform/Device.h"
#include "engine/scene/Director.h"

namespace {

// A scene that keeps what it was made with.
class StandInScene : public baseScene {
 public:
  StandInScene(std::string name, std::any args) : name(std::move(name)), args(std::move(args)) {}
  std::string name;
  std::any args;
};

// A channel SDK bridge whose flags the test raises by hand; it writes down what the shell asks of it.
class StandInBridge : public MyApp::AgentBridge {
 public:
  // The shell is told this code through loginFailedCode(). The channel table uses 5 as the failure
  // and 5 + 1 = 6 as a result that must be ignored.
  static constexpr int kLoginFailed = 5;
  std::optional<std::string> channel;
  bool switchAccount = false, switchAccountFail = false, logoutSuccess = false;
  std::optional<int> loginResult;
  // Only init, the resets, logout and exit are written down. The getters leave no trace, so the
  // shell may poll them freely without disturbing the expected lists.
  std::vector<std::string> calls;

  void init() override { calls.push_back("init"); }
  std::optional<std::string> getChannelId() override { return channel; }
  bool getSwitchAccount() override { return switchAccount; }
  // Lowers the flag as well as recording the call, as the other resets do. If it stayed up, the
  // watcher would find it again on its next look and send the player back a second time.
  void resetSwitchAccount() override {
    switchAccount = false;
    calls.push_back("resetSwitchAccount");
  }
  std::optional<int> getLoginResult() override { return loginResult; }
  void resetLoginResult() override {
    loginResult.reset();
    calls.push_back("resetLoginResult");
  }
  int loginFailedCode() const override { return kLoginFailed; }
  bool getSwitchAccountFail() override { return switchAccountFail; }
  void resetSwitchAccountFail() override {
    switchAccountFail = false;
    calls.push_back("resetSwitchAccountFail");
  }
  bool getLogoutSuccess() override { return logoutSuccess; }
  void resetLogoutSuccess() override {
    logoutSuccess = false;
    calls.push_back("resetLogoutSuccess");
  }
  void logout() override { calls.push_back("logout"); }
  void exit() override { calls.push_back("exit"); }
};

class ShellTest : public GameRunFixture {
 protected:
  // The shell goes first, while the director and device it works with are still as the test left
  // them; the base class then resets both.
  void TearDown() override {
    shell.reset();
    GameRunFixture::TearDown();
  }

  // A shell with stand-ins for every scene of the road, built with the given flags.
  MyApp& makeShell(BuildFlags flags = {4, false, true}, std::string version = "0.0.0") {
    // Must succeed, because SetUp() leaves the flags unfilled. A second makeShell() in the same
    // test needs a TearDown() and SetUp() in between.
    EXPECT_TRUE(setBuildFlags(flags));
    // The bridge is handed over here, so a test that wants a fresh one has to assign it before
    // calling makeShell().
    shell = std::make_unique<MyApp>(std::move(version), false, bridge);
    // Records the exit code instead of ending the process, which would take the whole test run
    // with it.
    shell->setTerminator([this](int code) { terminated.push_back(code); });
    for (const char* name : {"logoScene", "loginScene", "selectScene", "initScene", "mainScene"}) {
      shell->registerScene(name, [this, name](const std::any& args) {
        entered.push_back(name);
        auto scene = engine::make<StandInScene>(name, args);
        // Looked up when a scene is made, not when the factory is registered, so a test may set
        // the hook after makeShell(). By now the name is already in `entered`.
        if (beforeEnter) beforeEnter(name);
        return engine::Ref<engine::Scene>(scene);
      });
    }
    return *shell;
  }
  void step(double seconds, double frame = 0.1) {
    // The small tolerance keeps rounding from adding a frame. Ten additions of 0.1 give slightly
    // less than 1, so without it step(1) would run eleven frames instead of ten, and step(0.9)
    // would reach the one-second mark too early.
    for (double t = 0; t + 1e-9 < seconds; t += frame) {
      engine::Director::instance().update(frame);
      engine::ReleasePool::drain();
    }
  }
  StandInScene* current() { return dynamic_cast<StandInScene*>(shell->getCurrentScene()); }

  std::shared_ptr<StandInBridge> bridge = std::make_shared<StandInBridge>();
  std::unique_ptr<MyApp> shell;
  std::vector<std::string> entered;
  std::function<void(const char*)> beforeEnter;
  std::vector<int> terminated;
};

struct LoginReply {
  int Result;
  std::string AreaList;
};

TEST_F(ShellTest, EnterSceneHandsTheArgumentsAsOneRecordAndAnEmptyOneWithout) {
  MyApp& s = makeShell();
  s.enterScene("loginScene");
  ASSERT_NE(current(), nullptr);
  EXPECT_EQ(current()->name, "loginScene");
  // A scene entered without arguments gets an empty table, not an empty std::any. The pointer form
  // of any_cast yields nullptr on a wrong type, which the assertion then reports.
  const auto* empty = std::any_cast<Value>(&current()->args);
  ASSERT_NE(empty, nullptr);
  EXPECT_TRUE(empty->isTable());
  EXPECT_EQ(empty->size(), 0u);
  EXPECT_EQ(empty->fieldCount(), 0u);

  s.enterScene("selectScene", LoginReply{1, "{AreaID=3}"}, "fade", 1);
  ASSERT_EQ(current()->name, "selectScene");
  const auto* reply = std::any_cast<LoginReply>(&current()->args);
  ASSERT_NE(reply, nullptr);
  EXPECT_EQ(reply->Result, 1);
  EXPECT_EQ(reply->AreaList, "{AreaID=3}");
}

TEST_F(ShellTest, CurrentSceneIsTheSceneLastEnteredAlsoWhileTheFadeStillShowsTheOldOne) {
  MyApp& s = makeShell();
  EXPECT_EQ(s.getCurrentScene(), nullptr);
  engine::Scene* login = s.enterScene("loginScene");
  step(0.1);
  engine::Director& director = engine::Director::instance();
  ASSERT_EQ(director.getRunningScene(), login);
  // A weak reference does not keep the old scene alive, so its expiry after the fade shows that
  // nothing else still holds it.
  engine::WeakRef<engine::Scene> oldScene(login);

  engine::Scene* select = s.enterScene("selectScene", {}, "fade", 1);
  EXPECT_EQ(s.getCurrentScene(), select);
  // Half of the one-second fade: the director still runs the old scene while the shell already
  // names the new one. The next 0.7 bring the total to 1.2 seconds, past the end of the fade.
  step(0.5);
  EXPECT_EQ(director.getRunningScene(), login);
  EXPECT_EQ(s.getCurrentScene(), select);
  step(0.7);
  EXPECT_EQ(director.getRunningScene(), select);
  EXPECT_TRUE(oldScene.expired());

  // An unknown name changes nothing.
  EXPECT_EQ(s.enterScene("noSuchScene"), nullptr);
  EXPECT_EQ(s.getCurrentScene(), select);
}

// The login scene is already current at the second call, yet the factory must run again instead of
// the shell keeping the scene it has.
TEST_F(ShellTest, EnteringTheLoginSceneAgainBuildsAFreshOne) {
  MyApp& s = makeShell();
  engine::Scene* first = s.enterScene("loginScene");
  engine::Scene* second = s.enterScene("loginScene", {}, "fade", 1);
  EXPECT_NE(first, second);
  EXPECT_EQ(s.getCurrentScene(), second);
}

TEST_F(ShellTest, DirectStartOnTheDesktopHasVersionText4000) {
  MyApp& s = makeShell();
  EXPECT_EQ(s.getVersion().first, "4.0.0.0");
  EXPECT_FALSE(s.getVersion().second);
  EXPECT_EQ(MyApp::instance(), &s);
  EXPECT_EQ(app, &s);
  shell.reset();
  EXPECT_EQ(MyApp::instance(), nullptr);
}

// The version code leads the text only on Android: code 7 with list version 1.2.3 gives 7.1.2.3.
// Without a code, or on iOS even with code 9, the leading part is 4.
TEST_F(ShellTest, VersionTextTakesThePhonesVersionCodeWhereItHasOne) {
  engine::Device& device = engine::Device::shared();
  device.setPlatformNameForTests("android");
  device.setAppVersionCodeForTests(7);
  EXPECT_EQ(makeShell({4, true, true}, "1.2.3").getVersion().first, "7.1.2.3");
  device.setAppVersionCodeForTests(std::nullopt);
  EXPECT_EQ(MyApp::appVersionText(), "4");
  device.setPlatformNameForTests("ios");
  device.setAppVersionCodeForTests(9);
  EXPECT_EQ(MyApp::appVersionText(), "4");
}

TEST_F(ShellTest, RunStartsInOrderAndEntersTheFirstSceneByTheUpdaterFlag) {
  struct Case {
    bool autopatch;
    const char* first;
  };
  for (Case c : {Case{false, "loginScene"}, Case{true, "logoScene"}}) {
    SCOPED_TRACE(c.first);
    TearDown();
    SetUp();
    entered.clear();
    bridge = std::make_shared<StandInBridge>();
    MyApp& s = makeShell({4, c.autopatch, true});
    // Writes scene entries into the bridge's own list, so that one list shows init coming before
    // the first scene.
    beforeEnter = [this](const char*) { bridge->calls.push_back("enter"); };
    s.run();
    EXPECT_EQ(entered, std::vector<std::string>{c.first});
    EXPECT_EQ(bridge->calls, (std::vector<std::string>{"init", "enter"}));
    EXPECT_FALSE(engine::Director::instance().isInTransition());
    EXPECT_TRUE(s.accountWatchers().empty());  // the desktop bridge reports no channel
    auto paths = engine::Files::shared().searchPaths();
    bool hasRes = false;
    for (const auto& p : paths) hasRes = hasRes || p.find("res/") != std::string::npos;
    EXPECT_TRUE(hasRes);
    beforeEnter = nullptr;
  }
}

// One row per channel: which flag is raised, and whether the player is sent back to the login scene.
struct WatcherCase {
  // Decides which watchers run() sets up, so it is put on the bridge before the shell starts.
  const char* channel;
  const char* flag;
  bool backToLogin;
  // The exact calls in order, for example logout before resetLogoutSuccess. An empty list means
  // that the shell must leave the bridge alone.
  std::vector<std::string> bridgeCalls;
};

TEST_F(ShellTest, AccountWatchersFollowTheChannelTable) {
  const WatcherCase cases[] = {
      {"110000", "switch", true, {"resetSwitchAccount"}},
      {"000020", "switch", true, {"resetSwitchAccount"}},
      {"000108", "switch", true, {"resetSwitchAccount"}},
      {"110000", "loginFailed", true, {"logout", "resetLoginResult"}},
      {"110000", "loginOther", false, {}},
      {"000020", "loginFailed", false, {}},
      {"000054", "switchFail", true, {"resetSwitchAccountFail"}},
      {"110000", "switchFail", false, {}},
      {"500020", "logout", true, {"logout", "resetLogoutSuccess"}},
      {"000108", "logout", true, {"logout", "resetLogoutSuccess"}},
      {"001104", "logout", true, {"logout", "resetLogoutSuccess"}},
      {"000009", "logout", true, {"logout", "resetLogoutSuccess"}},
      {"000054", "logout", false, {}},
      {"999999", "switch", false, {}},
      {"999999", "logout", false, {}},
  };
  for (const WatcherCase& c : cases) {
    SCOPED_TRACE(std::string(c.channel) + " " + c.flag);
    TearDown();
    SetUp();
    bridge = std::make_shared<StandInBridge>();
    bridge->channel = c.channel;
    MyApp& s = makeShell();
    s.run();
    // Drops the init call and the first scene that run() itself caused, so only the watchers'
    // doings are compared.
    bridge->calls.clear();
    entered.clear();
    std::string flag = c.flag;
    // Turns the row's word into a raised flag. A new word in the table needs its own line here, or
    // its row raises nothing.
    if (flag == "switch") bridge->switchAccount = true;
    if (flag == "loginFailed") bridge->loginResult = StandInBridge::kLoginFailed;
    if (flag == "loginOther") bridge->loginResult = StandInBridge::kLoginFailed + 1;
    if (flag == "switchFail") bridge->switchAccountFail = true;
    if (flag == "logout") bridge->logoutSuccess = true;
    step(0.9);
    EXPECT_TRUE(entered.empty());  // a watcher first looks one second after the start
    // The tenth frame completes the first second, and the watcher looks.
    step(0.1);
    EXPECT_EQ(entered, c.backToLogin ? std::vector<std::string>{"loginScene"} : std::vector<std::string>{});
    EXPECT_EQ(bridge->calls, c.bridgeCalls);
    if (c.backToLogin) {
      EXPECT_NE(engine::Director::instance().getEnteringScene(), nullptr);  // with its fade
    }
    // Three more looks: a flag left standing would enter the login scene again.
    step(3);
    EXPECT_EQ(entered.size(), c.backToLogin ? 1u : 0u);  // the flag was cleared
  }
}

TEST_F(ShellTest, OnChannel000108SwitchAndLogoutEachSendBackOnATickOfTheirOwn) {
  bridge->channel = "000108";
  MyApp& s = makeShell();
  s.run();
  EXPECT_EQ(s.accountWatchers().size(), 2u);
  entered.clear();
  bridge->switchAccount = true;
  step(1);
  EXPECT_EQ(entered, std::vector<std::string>{"loginScene"});
  // Raised only after the first tick has dealt with the account switch, so the second entry can
  // come from the logout watcher alone.
  bridge->logoutSuccess = true;
  step(1);
  EXPECT_EQ(entered, (std::vector<std::string>{"loginScene", "loginScene"}));
  step(5);
  EXPECT_EQ(entered.size(), 2u);

  // The watchers go with the shell.
  shell.reset();
  // The fixture still owns the bridge after the shell is gone, so the flag can be raised; a
  // watcher left behind would enter the login scene within these two seconds.
  bridge->switchAccount = true;
  step(2);
  EXPECT_EQ(entered.size(), 2u);
}

TEST_F(ShellTest, BackgroundAndForegroundNoticesReachTheListenersUntilRemoved) {
  MyApp& s = makeShell();
  std::vector<std::string> heard;
  auto bg = s.addEventListener(AppBase::APP_ENTER_BACKGROUND_EVENT,
                               [&](const engine::Event& e) { heard.push_back(e.name); });
  s.addEventListener(AppBase::APP_ENTER_FOREGROUND_EVENT,
                     [&](const engine::Event& e) { heard.push_back(e.name); });
  s.onEnterBackground();
  s.onEnterForeground();
  // Removes only the background listener. Of the four notices sent, three are therefore heard, the
  // last being the second foreground one.
  s.removeEventListener(bg);
  s.onEnterBackground();
  s.onEnterForeground();
  EXPECT_EQ(heard, (std::vector<std::string>{"APP_ENTER_BACKGROUND_EVENT", "APP_ENTER_FOREGROUND_EVENT",
                                             "APP_ENTER_FOREGROUND_EVENT"}));
}

// Here the notices are given to the engine's application instead of the shell, and each must reach
// the shell's listeners exactly once.
TEST_F(ShellTest, ThePlatformsNoticesArriveThroughTheEngine) {
  engine::Application engineApp;  // before the shell: the main loop starts with a fresh director
  MyApp& s = makeShell();
  std::vector<std::string> heard;
  for (const char* name : {AppBase::APP_ENTER_BACKGROUND_EVENT, AppBase::APP_ENTER_FOREGROUND_EVENT}) {
    s.addEventListener(name, [&](const engine::Event& e) { heard.push_back(e.name); });
  }
  engineApp.enterBackground();
  engineApp.step(1);
  engineApp.enterForeground();
  EXPECT_EQ(heard, (std::vector<std::string>{"APP_ENTER_BACKGROUND_EVENT", "APP_ENTER_FOREGROUND_EVENT"}));
}

// On Android the director still ends and the device is still asked to exit; only the terminator is
// left uncalled. Elsewhere it gets code 0.
TEST_F(ShellTest, ExitEndsTheLoopAndTheProcessExceptOnAndroid) {
  const std::pair<const char*, bool> cases[] = {
      {"linux", true}, {"windows", true}, {"ios", true}, {"mac", true}, {"android", false}};
  for (auto [platform, ends] : cases) {
    SCOPED_TRACE(platform);
    TearDown();
    SetUp();
    bridge = std::make_shared<StandInBridge>();
    // The fixture object lives on through the manual TearDown() and SetUp(), so codes from the
    // previous platform must be cleared by hand.
    terminated.clear();
    // Set after SetUp(), which resets the device, and before the shell is made.
    engine::Device::shared().setPlatformNameForTests(platform);
    MyApp& s = makeShell();
    s.exit();
    EXPECT_TRUE(engine::Director::instance().isEnding());
    EXPECT_TRUE(engine::Device::shared().exitRequested());
    EXPECT_EQ(terminated, ends ? std::vector<int>{0} : std::vector<int>{});
    EXPECT_EQ(bridge->calls, std::vector<std::string>{"exit"});
  }
}

}  // namespace
