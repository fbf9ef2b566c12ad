// The client on its road into the world, headless: the real shell, scenes, layouts and connection, a
// manual clock, injected touches and keys, and two scripted servers on 127.0.0.1 playing the login
// server and an area server. Waits block only on socket readiness, with a bound.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <functional>
#include <memory>
#include <string>

#include "../GameRunFixture.h"
#include "app/MyApp.h"
#include "app/common/cmd.h"
#include "app/common/net.h"
#include "app/data/friendData.h"
#include "app/data/playerData.h"
#include "app/scenes/loginLayer.h"
#include "app/scenes/loginScene.h"
#include "app/scenes/sceneCommon.h"
#include "app/ui/tipLayer.h"
#include "config.h"
#include "engine/app/Application.h"
#include "engine/core/Files.h"
#include "engine/core/ReleasePool.h"
#include "engine/res/ImageResolver.h"
#include "engine/scene/Director.h"
#include "engine/ui/RichElement.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"
#include "framework/net/SocketTCP.h"
#include "framework/scheduler.h"
#include "support/ScriptedGameServer.h"

namespace roadtest {

using testsupport::ScriptedGameServer;
using Msg = ScriptedGameServer::Message;

class RoadFixture : public GameRunFixture {
 protected:
  void SetUp() override {
    GameRunFixture::SetUp();
    appHolder = std::make_unique<engine::Application>();
    char tmpl[] = "/tmp/road_test_XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    folder = tmpl;
    engine::Files::shared().setWritablePath(folder);
    playerData::resetForTesting();
    friendData::getInstance().resetForTesting();
    engine::ImageResolver::shared().installForSprites();
    ASSERT_TRUE(setBuildFlags({4, false, false}));
    loginScene::setLoginServer(ScriptedGameServer::kHost, login.port());
    shell = std::make_unique<MyApp>("0.0.0", false, std::make_shared<MyApp::AgentBridge>());
  }
  void TearDown() override {
    net::getInstance().resetForTesting();
    shell.reset();
    appHolder.reset();
    engine::ReleasePool::drain();
    setSettingsOpener({});
    loginScene::setLoginServer(LOGIN_IP_ADDRESS, LOGIN_PORT);
    playerData::resetForTesting();
    friendData::getInstance().resetForTesting();
    engine::Files::shared().removeDirectory(folder);
    GameRunFixture::TearDown();
  }

  // Starts the client as the desktop does (the login scene first) and waits for the login link.
  void startAtLogin() {
    shell->run();
    step();
    ASSERT_TRUE(waitConnected(login));
  }

  // Enters a new login scene and waits until its new link to the login server is up.
  void reenterLogin() {
    const std::size_t before = login.clientCount();
    shell->enterScene("loginScene");
    ASSERT_TRUE(until([&] {
      auto& s = net::getInstance().socket;
      return s && s->isConnect() && login.clientCount() > before;
    }));
  }

  // One frame of 0.1 s after both servers have done their part.
  void step(double dt = 0.1) {
    login.pump();
    area.pump();
    app().step(dt);
  }
  // Frames until `done`, each after a bounded wait for the client's socket.
  bool until(const std::function<bool()>& done, int frames = 60) {
    for (int i = 0; i < frames; ++i) {
      if (done()) return true;
      login.pump();
      area.pump();
      if (auto& s = net::getInstance().socket; s && s->tcp && s->tcp->isOpen()) {
        s->tcp->poll(50,
                     s->isConnect() ? engine::TcpSocket::Interest::Read : engine::TcpSocket::Interest::Write);
      }
      app().step(0.1);
    }
    return done();
  }
  bool waitConnected(ScriptedGameServer& server) {
    return until([&] {
      auto& s = net::getInstance().socket;
      return s && s->isConnect() && server.clientCount() > 0 && !server.clientGone() &&
             net::getInstance().port == server.port();
    });
  }
  // Sends a message from `server` and runs frames until the client has read it.
  void deliver(ScriptedGameServer& server, int msg, const std::string& body) {
    server.send(static_cast<std::uint32_t>(msg), body);
    ASSERT_TRUE(server.flush());
    const std::size_t seen = readCount(msg);
    ASSERT_TRUE(until([&] { return readCount(msg) > seen; })) << "the client did not read " << body;
    step(0);
  }
  // The next command `msg` the client sent to `server`.
  std::optional<Msg> next(ScriptedGameServer& server, int msg) {
    std::optional<Msg> m;
    until([&] {
      return (m = server.waitForCommand(static_cast<std::uint32_t>(msg), ScriptedGameServer::kLast,
                                        std::chrono::milliseconds(20)))
          .has_value();
    });
    return m;
  }

  // Opens the account layer with the login button of the login scene.
  loginLayer* openAccountLayer() {
    auto* scene = currentAs<loginScene>();
    if (!scene) return nullptr;
    app().tapNode(scene->getLoginButton());
    step(0);
    return scene->getAccountLayer();
  }
  // Taps the widget with `tag` in `layout`.
  void press(engine::Node* layout, int tag) {
    app().tapNode(engine::findByTag(layout, tag));
    step(0);
  }
  // The body of the next command `msg` to `server`, or "" when none came within a few frames.
  std::string sentBody(ScriptedGameServer& server, int msg, int frames = 5) {
    std::optional<Msg> m;
    until(
        [&] {
          m = server.waitForCommand(static_cast<std::uint32_t>(msg), ScriptedGameServer::kLast,
                                    std::chrono::milliseconds(10));
          return m.has_value();
        },
        frames);
    return m ? m->body : "";
  }

  engine::Scene* current() const { return shell->getCurrentScene(); }
  template <class S>
  S* currentAs() const {
    return dynamic_cast<S*>(current());
  }
  // The texts of the tips shown on `parent`.
  static std::vector<std::string> tipsOn(engine::Node* parent) {
    std::vector<std::string> texts;
    for (const auto& c : parent->getChildren()) {
      auto* tip = dynamic_cast<tipLayer*>(c.get());
      if (!tip || !tip->getText()) continue;
      std::string line;
      for (const auto& e : tip->getText()->getElements()) line += e->text;
      texts.push_back(line);
    }
    return texts;
  }
  // How many messages `msg` a handler of the client has read (their "msg: ..." console lines).
  std::size_t readCount(int msg) const {
    const std::string mark = "dispatchMessage msg: " + std::to_string(msg) + ",";
    std::size_t n = 0;
    for (const auto& l : logged) n += l.find(mark) != std::string::npos;
    return n;
  }
  bool loggedLine(const std::string& part) const {
    for (const auto& l : logged)
      if (l.find(part) != std::string::npos) return true;
    return false;
  }

  std::string folder;
  std::unique_ptr<engine::Application> appHolder;
  engine::Application& app() { return *appHolder; }
  ScriptedGameServer login;
  ScriptedGameServer area;
  std::unique_ptr<MyApp> shell;
};

}  // namespace roadtest
