// The screens of the world entry and the settings dialog in a running client: the road's fixture
// (real shell, connection, layouts, manual clock, scripted servers on 127.0.0.1), with a shell whose
// channel bridge writes down what it is asked, a plain game scene as the current scene and the
// program's end recorded rather than carried out. The scripted area server plays the server.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "../RoadFixture.h"
#include "app/scenes/baseScene.h"
#include "engine/audio/Audio.h"
#include "engine/res/ResourceFolder.h"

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

class RoleFixture : public roadtest::RoadFixture {
 protected:
  // A command id no screen sends: the client sends it last, so that everything sent before it has
  // arrived when it does.
  static constexpr int kMarker = 9999;

  void SetUp() override {
    RoadFixture::SetUp();
    // The sounds the screens play; the audio is silent in tests, but a missing file plays nothing.
    for (const char* sound : {"music/bjmusic.mp3", "music/loginmusic.mp3", "music/button.mp3"}) {
      ASSERT_TRUE(res.writeText(sound, "sound"));
    }
    engine::Audio::shared().stopBackgroundMusic();
    engine::Audio::shared().clearHistory();
    shell.reset();
    shell = std::make_unique<MyApp>("0.0.0", false, bridge);
    shell->setTerminator([this](int code) { ends.push_back(code); });
    shell->registerScene(
        "stage", [](const std::any&) { return engine::Ref<engine::Scene>(engine::make<stageScene>()); });
    stage = dynamic_cast<stageScene*>(shell->enterScene("stage"));
    ASSERT_NE(stage, nullptr);
    app().step(0);
  }
  void TearDown() override {
    RoadFixture::TearDown();
    engine::Audio::shared().stopBackgroundMusic();
  }

  // Links the connection to the scripted area server and waits (bounded) until both sides see it.
  void connect() {
    net::getInstance().connect(ScriptedGameServer::kHost, area.port());
    ASSERT_TRUE(waitConnected(area));
  }
  // Everything the client sent since the last call, up to the marker it sends now.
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
  void deliver(int msg, const std::string& body) { RoadFixture::deliver(area, msg, body); }

  template <class T>
  static std::vector<T*> childrenOf(engine::Node* parent) {
    std::vector<T*> found;
    for (const auto& c : parent->getChildren())
      if (auto* t = dynamic_cast<T*>(c.get())) found.push_back(t);
    return found;
  }

  engine::fixtures::ResourceFolder res;
  std::shared_ptr<recordingBridge> bridge = std::make_shared<recordingBridge>();
  stageScene* stage = nullptr;
  std::vector<int> ends;
};

}  // namespace roletest
