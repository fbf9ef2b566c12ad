// The local game server program as the README runs it, started by the end-to-end tests on ports of
// the system's choice, and the road of the real client into its world.
#pragma once
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <regex>

#include "../app/scenes/RoadFixture.h"
#include "../app/scenes/StandInPages.h"
#include "app/common/net.h"
#include "app/data/playerData.h"
#include "app/scenes/initScene.h"
#include "app/scenes/layer/changeMapLayer.h"
#include "app/scenes/layer/createRoleLayer.h"
#include "app/scenes/layer/equipLayer.h"
#include "app/scenes/layer/equipPlayer.h"
#include "app/scenes/layer/equipShow.h"
#include "app/scenes/layer/fight/fightLayer.h"
#include "app/scenes/layer/fight/npcListLayer.h"
#include "app/scenes/layer/fight/npcLookLayer.h"
#include "app/scenes/layer/fight/peopleLayer.h"
#include "app/scenes/layer/hallLayer.h"
#include "app/scenes/layer/materialShow.h"
#include "app/scenes/layer/packageLayer.h"
#include "app/scenes/layer/popups/beatBossLayer.h"
#include "app/scenes/layer/popups/detailLayer.h"
#include "app/scenes/layer/popups/openNewLayer.h"
#include "app/scenes/layer/popups/successTip.h"
#include "app/scenes/layer/popups/upgradeLayer.h"
#include "app/scenes/layer/profitLayer.h"
#include "app/scenes/layer/selectFamilyLayer.h"
#include "app/scenes/layer/shop/marketLayer.h"
#include "app/scenes/layer/shop/shopItem.h"
#include "app/scenes/layer/skillLayer.h"
#include "app/scenes/layer/upgradeLog.h"
#include "app/scenes/loginLayer.h"
#include "app/scenes/mainScene.h"
#include "app/scenes/paymentPath.h"
#include "app/scenes/selectScene.h"
#include "app/ui/equipSlots.h"
#include "app/ui/itemCell.h"
#include "app/ui/itemDetailPanel.h"
#include "app/ui/warnTip.h"
#include "engine/core/WallClock.h"
#include "engine/scene/Director.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/ListView.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextField.h"

extern char** environ;

namespace devplay {

inline std::string playWith(const std::string& folder, const std::vector<std::string>& dropped,
                            const std::string& overlay);

class DevServer : public roadtest::RoadFixture {
 protected:
  // Starts the program on ports of the system's choice with a scenario; its console is read back.
  void spawn(const std::string& scenario) {
    int out[2];
    ASSERT_EQ(pipe(out), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 2);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    const std::string program = "tools/devserver/devserver";
    std::vector<std::string> args = {program, "--port-login", "0",     "--update-port",
                                     "0",     "--scenario",   scenario};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    ASSERT_EQ(posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    errors = out[0];
  }
  // Reads the program's console until `pattern` is found (bounded) and gives the match.
  std::smatch readUntil(const std::regex& pattern) {
    std::smatch found;
    for (int i = 0; i < 50 && !std::regex_search(console, found, pattern); ++i) {
      pollfd p{errors, POLLIN, 0};
      if (poll(&p, 1, 100) <= 0) continue;
      char buf[512];
      ssize_t n = read(errors, buf, sizeof buf);
      if (n <= 0) break;
      console.append(buf, static_cast<std::size_t>(n));
    }
    std::regex_search(console, found, pattern);
    return found;
  }
  // The default play (or another scenario of the program's folder), with the client pointed at its
  // login server.
  void startDefault(const std::string& scenario = "default.scenario") {
    startWith(std::string(DEVSERVER_SOURCE_DIR) + "/" + scenario);
  }
  void startWith(const std::string& path) {
    spawn(path);
    // The first line names the ports the system chose.
    std::smatch found = readUntil(
        std::regex("login server on 127\\.0\\.0\\.1:(\\d+), area server on 127\\.0\\.0\\.1:(\\d+)"));
    ASSERT_FALSE(found.empty()) << console;
    loginPort = std::stoi(found[1]);
    loginScene::setLoginServer("127.0.0.1", loginPort);
  }
  void SetUp() override {
    RoadFixture::SetUp();
    // Pages of the bottom menu that are not part of the build yet stand in as plain layers.
    pages = std::make_unique<maintest::moduleStandIns>();
    pages->pages();
    engine::WallClock::setCurrent(&wallClock);
  }
  void TearDown() override {
    // Every run of the local server numbers its orders from 1 again: the order ids paid in one play
    // must not count as paid in the next.
    paymentPath::forgetPaidForTests();
    engine::WallClock::setCurrent(nullptr);
    pages.reset();
    if (pid > 0) {
      kill(pid, SIGTERM);
      int status = 0;
      waitpid(pid, &status, 0);
    }
    if (errors >= 0) close(errors);
    RoadFixture::TearDown();
  }
  // From the start of the client through the account login with `account` (password 123456).
  void logIn(const std::string& account) {
    shell->run();
    step();
    ASSERT_TRUE(connectedTo(loginPort));
    auto* scene = currentAs<loginScene>();
    ASSERT_NE(scene, nullptr);
    app().tapNode(scene->getLoginButton());
    step(0);
    loginLayer* layer = scene->getAccountLayer();
    ASSERT_NE(layer, nullptr);
    layer->getAccountField()->insertText(account);
    layer->getPasswordField()->insertText("123456");
    app().tapNode(engine::findByTag(layer->getLayout(), loginLayer::TAG_LOGIN));
  }
  // The main scene covers the screen for a second before its tutorial; touches wait for that.
  void passTheTutorialsSecond() {
    for (int i = 0; i < 12; ++i) step(0.1);
  }
  bool connectedTo(int port) {
    return until([&] {
      auto& s = net::getInstance().socket;
      return s && s->isConnect() && net::getInstance().port == port;
    });
  }

  // From the start of the client with the account "test" through the area choice and the dialogue
  // of the default play into the main scene.
  mainScene* intoTheWorld() {
    logIn("test");
    if (!until([&] { return currentAs<selectScene>() != nullptr; })) return nullptr;
    auto* select = currentAs<selectScene>();
    step(1);
    EXPECT_TRUE(select->selectedid);
    EXPECT_EQ(select->slot(1)->getTitleText(), "江湖三区 · 华山论剑");
    app().tapNode(engine::findByTag(select->getAreaLayout(), selectScene::TAG_ENTER));
    if (!until([&] { return currentAs<initScene>() != nullptr; })) return nullptr;
    auto* entry = currentAs<initScene>();
    EXPECT_NE(net::getInstance().port, loginPort);
    if (!until([&] { return entry->textTable.size() == 3; })) return nullptr;
    step(1);
    engine::Node* touchArea = engine::findByTag(entry->getDialogView(), initScene::TAG_TOUCH);
    for (int i = 0; i < 3; ++i) {
      app().tapNode(touchArea);
      step(0);
    }
    if (!until([&] { return entry->tip->isVisible(); })) return nullptr;
    step(1.05);
    return currentAs<mainScene>();
  }

  // The play's offline report is a modal popup over the main scene; it is taken away so that taps
  // reach the page.
  void closeOfflineReport(mainScene* main) {
    auto report = [main]() -> profitLayer* {
      for (const auto& c : main->getChildren())
        if (auto* p = dynamic_cast<profitLayer*>(c.get())) return p;
      return nullptr;
    };
    ASSERT_TRUE(until([&] { return report() != nullptr; }));
    while (profitLayer* p = report()) p->close();
  }

  // The default play without its timed lines (and with the lines of the test scenario `overlay`, if
  // any) into the main scene, past the tutorial's cover and with the offline report closed, so that
  // nothing covers the taps that follow.
  mainScene* intoTheQuietWorld(const std::string& overlay = "") {
    startWith(playWith(folder, {"at "}, overlay));
    mainScene* main = intoTheWorld();
    if (!main) return nullptr;
    if (!until([&] { return readCount(CMD_CHAR_ATTRIB) > 0; })) return nullptr;
    step(1.1);  // past the cover kept while the tutorial may start
    closeOfflineReport(main);
    return main;
  }

  std::unique_ptr<maintest::moduleStandIns> pages;
  engine::ManualWallClock wallClock;
  std::string console;
  pid_t pid = -1;
  int errors = -1;
  int loginPort = 0;
};

// The default play with the lines that begin with one of `dropped` taken out and the lines of a test
// scenario (tests/e2e/scenarios/<overlay>) put in their place; the path of the play written.
inline std::string playWith(const std::string& folder, const std::vector<std::string>& dropped,
                            const std::string& overlay) {
  std::ifstream in(std::string(DEVSERVER_SOURCE_DIR) + "/default.scenario");
  std::string scenario, line;
  while (std::getline(in, line)) {
    bool keep = true;
    for (const std::string& d : dropped) keep = keep && line.rfind(d, 0) != 0;
    if (keep) scenario += line + "\n";
  }
  if (!overlay.empty()) {
    std::ifstream extra(std::string(DEVSERVER_SOURCE_DIR) + "/../../tests/e2e/scenarios/" + overlay);
    EXPECT_TRUE(extra.good()) << overlay;
    while (std::getline(extra, line)) scenario += line + "\n";
  }
  const std::string path = folder + "/play.scenario";
  std::ofstream(path) << scenario;
  return path;
}

// The last child of `parent` that is a T, or nullptr.
template <class T>
T* topOf(engine::Node* parent) {
  T* found = nullptr;
  for (const auto& c : parent->getChildren())
    if (auto* t = dynamic_cast<T*>(c.get())) found = t;
  return found;
}

}  // namespace devplay
