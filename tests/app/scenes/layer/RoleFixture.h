// The screens of the world entry and the settings dialog in a running client: the screen fixture with
// a shell whose channel bridge writes down what it is asked, the stage scene as the current scene and
// the program's end recorded rather than carried out. The scripted area server plays the server.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "../../ScreenFixture.h"
#include "app/common/cmd.h"
#include "engine/audio/Audio.h"
#include "engine/res/ResourceFolder.h"

namespace roletest {

using testsupport::ScriptedGameServer;
using Msg = ScriptedGameServer::Message;
using screentest::stageScene;

// A channel bridge that writes down the calls of the settings dialog.
class recordingBridge : public MyApp::AgentBridge {
 public:
  std::vector<std::string> calls;
  void logout() override { calls.push_back("logout"); }
  void resetLogoutSuccess() override { calls.push_back("resetLogoutSuccess"); }
  void exit() override { calls.push_back("exit"); }
};

class RoleFixture : public screentest::ScreenFixture {
 protected:
  void SetUp() override {
    ScreenFixture::SetUp();
    // The sounds the screens play; the audio is silent in tests, but a missing file plays nothing.
    for (const char* sound : {"music/bjmusic.mp3", "music/loginmusic.mp3", "music/button.mp3"}) {
      ASSERT_TRUE(res.writeText(sound, "sound"));
    }
    engine::Audio::shared().stopBackgroundMusic();
    engine::Audio::shared().clearHistory();
    makeShell(bridge);
    shell->setTerminator([this](int code) { ends.push_back(code); });
    ASSERT_NE(enterStage(), nullptr);
  }
  void TearDown() override {
    ScreenFixture::TearDown();
    engine::Audio::shared().stopBackgroundMusic();
  }

  engine::fixtures::ResourceFolder res;
  std::shared_ptr<recordingBridge> bridge = std::make_shared<recordingBridge>();
  std::vector<int> ends;
};

}  // namespace roletest
