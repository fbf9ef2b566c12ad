// The screens of the world entry and the settings dialog in a running client, headless: the real
// shell (with a channel bridge that writes down what it is asked), the real connection linked to a
// scripted area server on 127.0.0.1, a plain game scene as the current scene, a manual clock and
// injected touches and keys. The program's end is recorded, not carried out.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <memory>
#include <string>
#include <vector>

#include "../../GameRunFixture.h"
#include "app/MyApp.h"
#include "app/common/cmd.h"
#include "app/common/net.h"
#include "app/data/friendData.h"
#include "app/data/playerData.h"
#include "app/scenes/baseScene.h"
#include "app/scenes/sceneCommon.h"
#include "app/ui/tipLayer.h"
#include "config.h"
#include "engine/app/Application.h"
#include "engine/audio/Audio.h"
#include "engine/core/Files.h"
#include "engine/core/ReleasePool.h"
#include "engine/res/ImageResolver.h"
#include "engine/res/ResourceFolder.h"
#include "engine/scene/Director.h"
#include "engine/ui/RichElement.h"
#include "engine/ui/RichText.h"
#include "framework/net/SocketTCP.h"
#include "support/ScriptedGameServer.h"

namespace roletest {

using testsupport::ScriptedGameServer;
using Msg = ScriptedGameServer::Message;

// A channel bridge that writes down the calls of the settings dialog.
class recordingBridge : public MyApp::AgentBridge {
 public:
  std::vector<std::string> calls;
  void logout() override { calls.push_back("logout"); }
  void resetLogoutSuccess() override { calls.push_back("resetLogoutSuccess"); }
  void exit() override { calls.push_back("exit"); }
};

// A game scene that does nothing by itself.
class stageScene : public baseScene {};

class RoleFixture : public GameRunFixture {
 protected:
  // A command id no screen sends: the client sends it last, so that everything sent before it has
  // arrived when it does.
  static constexpr int kMarker = 9999;

  void SetUp() override {
    GameRunFixture::SetUp();
    appHolder = std::make_unique<engine::Application>();
    char tmpl[] = "/tmp/role_test_XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    folder = tmpl;
    engine::Files::shared().setWritablePath(folder);
    playerData::resetForTesting();
    friendData::getInstance().resetForTesting();
    engine::ImageResolver::shared().installForSprites();
    // The sounds the screens play; the audio is silent in tests, but a missing file plays nothing.
    for (const char* sound : {"music/bjmusic.mp3", "music/loginmusic.mp3", "music/button.mp3"}) {
      ASSERT_TRUE(res.writeText(sound, "sound"));
    }
    engine::Audio::shared().stopBackgroundMusic();
    engine::Audio::shared().clearHistory();
    ASSERT_TRUE(setBuildFlags({4, false, false}));
    shell = std::make_unique<MyApp>("0.0.0", false, bridge);
    shell->setTerminator([this](int code) { ends.push_back(code); });
    shell->registerScene("stage", [](const std::any&) { return engine::Ref<engine::Scene>(engine::make<stageScene>()); });
    stage = dynamic_cast<stageScene*>(shell->enterScene("stage"));
    ASSERT_NE(stage, nullptr);
    app().step(0);
  }
  void TearDown() override {
    net::getInstance().resetForTesting();
    shell.reset();
    appHolder.reset();
    engine::ReleasePool::drain();
    setSettingsOpener({});
    engine::Audio::shared().stopBackgroundMusic();
    playerData::resetForTesting();
    friendData::getInstance().resetForTesting();
    engine::Files::shared().removeDirectory(folder);
    GameRunFixture::TearDown();
  }

  engine::Application& app() { return *appHolder; }

  // Links the connection to the scripted area server and waits (bounded) until both sides see it.
  void connect() {
    net::getInstance().connect(ScriptedGameServer::kHost, server.port());
    ASSERT_TRUE(until([&] { return net::getInstance().socket->isConnect() && server.clientCount() > 0; }));
  }
  // Frames of 0.1 s until `done`, each after a bounded wait for the client's socket.
  bool until(const std::function<bool()>& done, int frames = 60) {
    for (int i = 0; i < frames; ++i) {
      if (done()) return true;
      server.pump();
      if (auto& s = net::getInstance().socket; s && s->tcp && s->tcp->isOpen()) {
        s->tcp->poll(50, s->isConnect() ? engine::TcpSocket::Interest::Read : engine::TcpSocket::Interest::Write);
      }
      app().step(0.1);
    }
    return done();
  }
  // Everything the client sent since the last call, up to the marker it sends now.
  std::vector<Msg> sent() {
    net::getInstance().sendPacket(kMarker, "{}");
    std::vector<Msg> out;
    while (std::optional<Msg> m = server.waitForMessage()) {
      if (m->msg == kMarker) return out;
      if (m->msg != ScriptedGameServer::CMD_PING) out.push_back(*m);
    }
    ADD_FAILURE() << "the marker never arrived";
    return out;
  }
  // Sends a message from the server and runs frames until the client has read it.
  void deliver(int msg, const std::string& body) {
    server.send(static_cast<std::uint32_t>(msg), body);
    ASSERT_TRUE(server.flush());
    const std::string mark = "dispatchMessage msg: " + std::to_string(msg) + ",";
    auto seen = [&] {
      std::size_t n = 0;
      for (const auto& l : logged) n += l.find(mark) != std::string::npos;
      return n;
    };
    const std::size_t before = seen();
    ASSERT_TRUE(until([&] { return seen() > before; })) << "the client did not read " << body;
  }

  // The texts of the tips shown on `parent`, oldest first.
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
  template <class T>
  static std::vector<T*> childrenOf(engine::Node* parent) {
    std::vector<T*> found;
    for (const auto& c : parent->getChildren())
      if (auto* t = dynamic_cast<T*>(c.get())) found.push_back(t);
    return found;
  }
  bool loggedLine(const std::string& part) const {
    for (const auto& l : logged)
      if (l.find(part) != std::string::npos) return true;
    return false;
  }

  std::string folder;
  engine::fixtures::ResourceFolder res;
  std::unique_ptr<engine::Application> appHolder;
  std::shared_ptr<recordingBridge> bridge = std::make_shared<recordingBridge>();
  std::unique_ptr<MyApp> shell;
  stageScene* stage = nullptr;
  std::vector<int> ends;
  ScriptedGameServer server;
};

}  // namespace roletest
