// The local game server program as the README runs it, played through by the real client: the
// account login, the recent area, the move to its area server with the session id, the dialogue of
// its default scenario and the request for the main scene.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <regex>

#include "../app/scenes/RoadFixture.h"
#include "app/scenes/initScene.h"
#include "app/scenes/layer/createRoleLayer.h"
#include "app/scenes/layer/selectFamilyLayer.h"
#include "app/scenes/layer/upgradeLog.h"
#include "app/scenes/loginLayer.h"
#include "app/scenes/selectScene.h"
#include "app/ui/warnTip.h"
#include "engine/ui/ListView.h"
#include "engine/ui/TextField.h"

extern char** environ;

namespace {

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
    spawn(std::string(DEVSERVER_SOURCE_DIR) + "/" + scenario);
    // The first line names the ports the system chose.
    std::smatch found = readUntil(
        std::regex("login server on 127\\.0\\.0\\.1:(\\d+), area server on 127\\.0\\.0\\.1:(\\d+)"));
    ASSERT_FALSE(found.empty()) << console;
    loginPort = std::stoi(found[1]);
    loginScene::setLoginServer("127.0.0.1", loginPort);
  }
  void TearDown() override {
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
  bool connectedTo(int port) {
    return until([&] {
      auto& s = net::getInstance().socket;
      return s && s->isConnect() && net::getInstance().port == port;
    });
  }

  std::string console;
  pid_t pid = -1;
  int errors = -1;
  int loginPort = 0;
};

TEST_F(DevServer, TheDefaultScenarioTakesTheClientFromTheLoginToTheRequestForTheMainScene) {
  startDefault();
  logIn("test");

  ASSERT_TRUE(until([&] { return currentAs<selectScene>() != nullptr; }));
  auto* select = currentAs<selectScene>();
  step(1);
  ASSERT_TRUE(select->selectedid);
  EXPECT_EQ(select->slot(1)->getTitleText(), "江湖三区 · 华山论剑");
  app().tapNode(engine::findByTag(select->getAreaLayout(), selectScene::TAG_ENTER));

  ASSERT_TRUE(until([&] { return currentAs<initScene>() != nullptr; }));
  auto* entry = currentAs<initScene>();
  EXPECT_NE(net::getInstance().port, loginPort);
  ASSERT_TRUE(until([&] { return entry->textTable.size() == 3; }));
  step(1);
  engine::Node* touchArea = engine::findByTag(entry->getDialogView(), initScene::TAG_TOUCH);
  for (int i = 0; i < 3; ++i) {
    app().tapNode(touchArea);
    step(0);
  }
  ASSERT_TRUE(until([&] { return entry->tip->isVisible(); }));
  step(1.05);
  EXPECT_TRUE(loggedLine("enter mainScene: that scene is not part of this build yet"));
}

TEST_F(DevServer, AScenarioItCannotReadStopsItAtStartWithTheLine) {
  const std::string path = folder + "/bad.scenario";
  std::ofstream(path) << "account test 123456\nsend CMD_NOPE {}\n";
  spawn(path);
  EXPECT_FALSE(readUntil(std::regex("line 2: unknown command CMD_NOPE")).empty()) << console;
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  pid = -1;
  EXPECT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 1);
}

// The first child of `parent` of the kind T, or nullptr.
template <class T>
T* childOf(engine::Node* parent) {
  for (const auto& c : parent->getChildren())
    if (auto* t = dynamic_cast<T*>(c.get())) return t;
  return nullptr;
}

// A new character's road: the role creation form, the sect choice and the notice board as the local
// server drives them, then the dialogue and the request for the main scene.
TEST_F(DevServer, ANewCharacterIsCreatedJoinsASectReadsTheNoticesAndAsksForTheWorld) {
  startDefault("role.scenario");
  logIn("new");
  ASSERT_TRUE(until([&] { return currentAs<selectScene>() != nullptr; }));
  step(1);
  app().tapNode(engine::findByTag(currentAs<selectScene>()->getAreaLayout(), selectScene::TAG_ENTER));
  ASSERT_TRUE(until([&] { return currentAs<initScene>() != nullptr; }));
  initScene* entry = currentAs<initScene>();

  ASSERT_TRUE(until([&] { return childOf<createRoleLayer>(entry->getDialogView()) != nullptr; }));
  createRoleLayer* form = childOf<createRoleLayer>(entry->getDialogView());
  step(1);
  app().tapNode(engine::findByTag(form->getLayout(), createRoleLayer::TAG_FEMALE));
  form->editBox->setString("青山");
  app().tapNode(engine::findByTag(form->getLayout(), createRoleLayer::TAG_CONFIRM));
  EXPECT_EQ(form->getLayout(), nullptr);

  ASSERT_TRUE(until([&] { return childOf<selectFamilyLayer>(entry->getDialogView()) != nullptr; }));
  selectFamilyLayer* sects = childOf<selectFamilyLayer>(entry->getDialogView());
  engine::Ref<selectFamilyLayer> keep(sects);
  step(1);
  sects->showPage(7);
  EXPECT_EQ(sects->currentFamily, "wudang");
  app().tapNode(engine::findByTag(sects->getLayout(), selectFamilyLayer::TAG_CONFIRM));
  ASSERT_NE(warnTip::getInstance(), nullptr);
  app().tapNode(engine::findByTag(warnTip::getInstance()->getLayout(), warnTip::TAG_YES));
  ASSERT_TRUE(until([&] { return sects->getParent() == nullptr; }));

  ASSERT_TRUE(until([&] { return childOf<upgradeLog>(entry) != nullptr; }));
  upgradeLog* board = childOf<upgradeLog>(entry);
  step(0.2);
  EXPECT_TRUE(entry->notify);
  EXPECT_EQ(board->getList()->count(), 3u);
  app().tapNode(engine::findByTag(board->getLayout(), upgradeLog::TAG_UPDATE_TAB));
  EXPECT_EQ(board->getCurrentTab(), 2);
  EXPECT_EQ(board->getList()->count(), 3u);
  app().tapNode(engine::findByTag(board->getLayout(), upgradeLog::TAG_CLOSE));
  EXPECT_EQ(childOf<upgradeLog>(entry), nullptr);

  ASSERT_TRUE(until([&] { return entry->textTable.size() == 2; }));
  engine::Node* touchArea = engine::findByTag(entry->getDialogView(), initScene::TAG_TOUCH);
  for (int i = 0; i < 2; ++i) {
    app().tapNode(touchArea);
    step(0);
  }
  // After a notice board the world is entered at once.
  ASSERT_TRUE(until([&] { return readCount(CMD_ENTER_WORLD) > 0; }));
  EXPECT_TRUE(loggedLine("enter mainScene: that scene is not part of this build yet"));
}

// The default play's account without a character goes along the new character's road.
TEST_F(DevServer, TheDefaultPlayTakesTheNewbieAccountToRoleCreation) {
  startDefault();
  logIn("newbie");
  ASSERT_TRUE(until([&] { return currentAs<selectScene>() != nullptr; }));
  step(1);
  app().tapNode(engine::findByTag(currentAs<selectScene>()->getAreaLayout(), selectScene::TAG_ENTER));
  ASSERT_TRUE(until([&] { return currentAs<initScene>() != nullptr; }));
  initScene* entry = currentAs<initScene>();
  EXPECT_TRUE(until([&] { return childOf<createRoleLayer>(entry->getDialogView()) != nullptr; }));
  // The server found its banned words in the resource folder.
  EXPECT_EQ(console.find("no data/filterWord.txt"), std::string::npos) << console;
}

}  // namespace
