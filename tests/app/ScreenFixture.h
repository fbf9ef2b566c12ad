// The one fixture of the screen tests: the client headless with the real shell, layouts and connection,
// a manual clock, injected touches, and two scripted servers on 127.0.0.1 playing the login server and
// an area server. A test opens a screen on the stage scene (with a reply, as the server would open it),
// delivers messages, taps widgets by tag and reads what the client sent and the tips it showed.
//
// Waits follow the connection's dispatch counter (a message has been read when its walk is over) and
// block only on socket readiness, with a bound; nothing here reads the console to learn what happened.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <any>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "GameRunFixture.h"
#include "app/MyApp.h"
#include "app/common/ParseScriptData.h"
#include "app/common/baseScene.h"
#include "app/common/guideManager.h"
#include "app/common/net.h"
#include "app/data/friendData.h"
#include "app/data/playerData.h"
#include "app/scenes/sceneCommon.h"
#include "app/ui/screenKit.h"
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
#include "support/ScriptedGameServer.h"

namespace screentest {

using testsupport::ScriptedGameServer;
using Msg = ScriptedGameServer::Message;

// A game scene that does nothing by itself: the stage the screens under test stand on.
class stageScene : public baseScene {};

class ScreenFixture : public GameRunFixture {
 protected:
  // A command id no screen sends: the client sends it last, so that everything sent before it has
  // arrived when it does.
  static constexpr int kMarker = 9999;

  void SetUp() override {
    GameRunFixture::SetUp();
    appHolder = std::make_unique<engine::Application>();
    char tmpl[] = "/tmp/screen_test_XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    folder = tmpl;
    engine::Files::shared().setWritablePath(folder);
    // The guides are switched off, as after their skip button: a screen test sees its screen alone.
    // A test of the tutorial removes the file (guideOn) or writes its own progress.
    guideManager::getInstance().resetForTesting();
    guideManager::getInstance().saveStep(2, 1, 1, 1);
    playerData::resetForTesting();
    friendData::getInstance().resetForTesting();
    engine::ImageResolver::shared().installForSprites();
    ASSERT_TRUE(setBuildFlags({4, false, false}));
    makeShell(std::make_shared<MyApp::AgentBridge>());
    net::getInstance().setDispatchObserver([this](const incomingMessage& m) { ++readCounts[m.msg]; });
    guideManager::getInstance().setObserver([this](const guideEvent& e) {
      guideLog.push_back(e.type == "touch" ? "touch " + std::to_string(e.tagID) : "layer " + e.layerName);
    });
  }
  void TearDown() override {
    guideManager::getInstance().setObserver({});
    guideManager::getInstance().resetForTesting();
    net::getInstance().resetForTesting();
    shell.reset();
    appHolder.reset();
    engine::ReleasePool::drain();
    setSettingsOpener({});
    playerData::resetForTesting();
    friendData::getInstance().resetForTesting();
    engine::Files::shared().removeDirectory(folder);
    GameRunFixture::TearDown();
  }

  // A new shell with `bridge` (the one before is let go), with the stage scene among its scenes.
  void makeShell(std::shared_ptr<MyApp::AgentBridge> bridge) {
    shell.reset();
    shell = std::make_unique<MyApp>("0.0.0", false, std::move(bridge));
    shell->registerScene(
        "stage", [](const std::any&) { return engine::Ref<engine::Scene>(engine::make<stageScene>()); });
  }
  // A fresh installation as far as the tutorial goes: no progress file.
  void guideOn() { engine::Files::shared().removeFile(folder + "/" + guideManager::PROGRESS_FILE); }

  // Makes the stage scene current.
  stageScene* enterStage() {
    stage = dynamic_cast<stageScene*>(shell->enterScene("stage"));
    app().step(0);
    return stage;
  }

  // Opens screen T on the stage: T(args...), added at `z` 0, one frame later.
  template <class T, class... Args>
  T* open(Args&&... args) {
    auto screen = engine::make<T>(std::forward<Args>(args)...);
    (stage ? static_cast<engine::Node*>(stage) : current())->addChild(screen.get());
    app().step(0);
    return screen.get();
  }
  // Opens screen T with a reply written as payload text, as the server's message would open it.
  template <class T>
  T* openWith(const std::string& reply) {
    std::optional<Value> parsed = ParseScriptData(reply);
    EXPECT_TRUE(parsed) << reply;
    return open<T>(parsed ? *parsed : Value::table());
  }

  // Links the connection to `server` and waits (bounded) until both sides see it.
  void connect(ScriptedGameServer& server) {
    net::getInstance().connect(ScriptedGameServer::kHost, server.port());
    ASSERT_TRUE(waitConnected(server));
  }
  void connect() { connect(area); }

  // One frame of `dt` after both servers have done their part.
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
  // Sends a message from `server` and runs frames until the client's walk has handed it round.
  void deliver(ScriptedGameServer& server, int msg, const std::string& body) {
    server.send(static_cast<std::uint32_t>(msg), body);
    ASSERT_TRUE(server.flush());
    const std::size_t seen = readCount(msg);
    ASSERT_TRUE(until([&] { return readCount(msg) > seen; })) << "the client did not read " << body;
    step(0);
  }
  void deliver(int msg, const std::string& body) { deliver(area, msg, body); }
  // How many messages `msg` the client's dispatch walk has handed round.
  std::size_t readCount(int msg) const {
    auto it = readCounts.find(msg);
    return it == readCounts.end() ? 0 : it->second;
  }

  // Taps the widget with `tag` in `root`, then a frame.
  void tap(engine::Node* root, int tag) {
    engine::Node* target = engine::findByTag(root, tag);
    EXPECT_NE(target, nullptr) << "no widget with tag " << tag;
    if (target) app().tapNode(target);
    step(0);
  }
  void press(engine::Node* root, int tag) { tap(root, tag); }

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
  // Everything the client sent to the area server since the last call, up to the marker it sends now.
  std::vector<Msg> sent() {
    net::getInstance().sendPacket(kMarker, "{}");
    std::vector<Msg> out;
    while (std::optional<Msg> m = area.waitForMessage()) {
      if (m->msg == kMarker) return out;
      if (m->msg != ScriptedGameServer::CMD_PING) out.push_back(*m);
    }
    ADD_FAILURE() << "the marker never arrived";
    return out;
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
  // The texts of the tips on the current scene.
  std::vector<std::string> tips() const { return tipsOn(current()); }

  // The string of the text at `tag` in `root`, "<none>" where there is none.
  static std::string text(engine::Node* root, int tag) {
    auto* t = root ? engine::findByTag<engine::Text>(root, tag) : nullptr;
    return t ? t->getString() : "<none>";
  }
  // Whether the node at `tag` in `root` is there and shown.
  static bool visible(engine::Node* root, int tag) {
    engine::Node* n = root ? engine::findByTag(root, tag) : nullptr;
    return n && n->isVisible();
  }

  template <class T>
  static std::vector<T*> childrenOf(engine::Node* parent) {
    std::vector<T*> found;
    for (const auto& c : parent->getChildren())
      if (auto* t = dynamic_cast<T*>(c.get())) found.push_back(t);
    return found;
  }

  std::string folder;
  std::unique_ptr<engine::Application> appHolder;
  engine::Application& app() { return *appHolder; }
  ScriptedGameServer login;
  ScriptedGameServer area;
  std::unique_ptr<MyApp> shell;
  stageScene* stage = nullptr;
  // The tutorial's events in order: "layer <name>" and "touch <tag>".
  std::vector<std::string> guideLog;

 private:
  std::map<int, std::size_t> readCounts;
};

}  // namespace screentest
