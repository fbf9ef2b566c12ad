// The local game server program as the README runs it, played through by the real client: the
// account login, the recent area, the move to its area server with the session id, the dialogue of
// its default scenario and the request for the main scene.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <regex>

#include "../app/scenes/RoadFixture.h"
#include "app/scenes/initScene.h"
#include "app/scenes/loginLayer.h"
#include "app/scenes/selectScene.h"
#include "engine/ui/TextField.h"

extern char** environ;

namespace {

class DevServer : public roadtest::RoadFixture {
 protected:
  void SetUp() override {
    RoadFixture::SetUp();
    int out[2];
    ASSERT_EQ(pipe(out), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 2);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    const std::string program = "tools/devserver/devserver";
    const std::string scenario = std::string(DEVSERVER_SOURCE_DIR) + "/default.scenario";
    std::vector<std::string> args = {program, "--port-login", "0", "--scenario", scenario};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    ASSERT_EQ(posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    errors = out[0];
    // The first line names the ports the system chose.
    std::string text;
    std::smatch found;
    const std::regex ports("login server on 127\\.0\\.0\\.1:(\\d+), area server on 127\\.0\\.0\\.1:(\\d+)");
    for (int i = 0; i < 50 && !std::regex_search(text, found, ports); ++i) {
      pollfd p{errors, POLLIN, 0};
      if (poll(&p, 1, 100) <= 0) continue;
      char buf[512];
      ssize_t n = read(errors, buf, sizeof buf);
      if (n <= 0) break;
      text.append(buf, static_cast<std::size_t>(n));
    }
    ASSERT_TRUE(std::regex_search(text, found, ports)) << text;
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
  bool connectedTo(int port) {
    return until([&] {
      auto& s = net::getInstance().socket;
      return s && s->isConnect() && net::getInstance().port == port;
    });
  }

  pid_t pid = -1;
  int errors = -1;
  int loginPort = 0;
};

TEST_F(DevServer, TheDefaultScenarioTakesTheClientFromTheLoginToTheRequestForTheMainScene) {
  shell->run();
  step();
  ASSERT_TRUE(connectedTo(loginPort));
  auto* scene = currentAs<loginScene>();
  ASSERT_NE(scene, nullptr);
  app().tapNode(scene->getLoginButton());
  step(0);
  loginLayer* layer = scene->getAccountLayer();
  ASSERT_NE(layer, nullptr);
  layer->getAccountField()->insertText("test");
  layer->getPasswordField()->insertText("123456");
  app().tapNode(engine::findByTag(layer->getLayout(), loginLayer::TAG_LOGIN));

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

}  // namespace
