// The login scene: connects to the login server, shows the version and logs the player in, through
// the account layer on the desktop (and on phones in test builds) or through the channel SDK on phones
// in release builds. An accepted login enters the server selection with the parsed reply.
//
// Built anew every time the player comes back here: each build resets the player data and reads the
// settings again, and each entry reconnects to the login server, which closes any area-server link.
#pragma once

#include <optional>
#include <string>
#include <utility>

#include "app/common/Value.h"
#include "app/common/baseScene.h"
#include "engine/core/Ids.h"
#include "engine/ui/Button.h"

class agentManager;
class loginLayer;

class loginScene : public baseScene {
 public:
  static constexpr const char* LAYOUT = "login_scene/loginScene.csb";
  static constexpr const char* MUSIC = "music/loginmusic.mp3";
  static constexpr int TAG_VERSION = 20;
  static constexpr int TAG_LOGIN = 293;
  static constexpr double POLL_INTERVAL = 0.1;
  static constexpr const char* TEXT_REFUSED = "您输入的密码错误";

  loginScene();
  ~loginScene() override;

  void onEnter() override;
  void onStatus(const engine::Event& event) override;
  // The answer to CMD_LOGIN.
  void onLogin(const Value& reply);

  // The login button: the account layer, the channel login, or nothing, by platform.
  void onLoginButton();

  // Where the login server is: the build's address and port unless changed (tests, the local server).
  static void setLoginServer(std::string host, int port);
  static const std::pair<std::string, int>& loginServer();
  // The channel SDK bridge of the phone login; nullptr restores the run's own bridge.
  static void setChannelAgent(agentManager* bridge);

  engine::Node* getLayout() const { return layout.get(); }
  engine::Button* getLoginButton() const { return loginButton.get(); }
  // The account layer while it is open on the scene.
  loginLayer* getAccountLayer() const;
  bool isPolling() const { return loginPoll.valid(); }

  // What the channel login sent.
  std::string user;
  std::string passwd;
  Value comefrom;

 private:
  void pollChannelLogin();
  void stopPoll();
  void refused();

  engine::Ref<engine::Node> layout;
  engine::WeakRef<engine::Button> loginButton;
  engine::TimerId loginPoll;
  bool channelLoginSent = false;
};
