// The local game server program as the README runs it, started for a test on ports the system
// chooses, with the scenario the test names, and the real client in front of it.
#pragma once

#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <regex>
#include <string>
#include <vector>

#include "../app/scenes/RoadFixture.h"
#include "app/scenes/loginScene.h"

extern char** environ;

namespace devservertest {

class DevServerFixture : public roadtest::RoadFixture {
 protected:
  // The scenario file the program plays, in the program's source folder.
  virtual std::string scenarioName() const { return "default.scenario"; }

  void SetUp() override {
    RoadFixture::SetUp();
    int out[2];
    ASSERT_EQ(pipe(out), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 2);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    const std::string program = "tools/devserver/devserver";
    const std::string scenario = std::string(DEVSERVER_SOURCE_DIR) + "/" + scenarioName();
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

}  // namespace devservertest
