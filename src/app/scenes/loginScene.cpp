/*
 * Drives a login from the button to the server selection over one of two roads. With the account
 * layer, loginLayer collects the login and sends it; with the channel SDK, a timer polls the
 * bridge until it has a result, and the login is then sent from here. Both roads end in onLogin,
 * which enters the server selection or calls refused. The channelLoginSent flag marks that a
 * channel login went out, so a lost link can enable the button again.
 */
#include "app/scenes/loginScene.h"

#include "app/MyApp.h"
#include "app/common/cmd.h"
#include "app/common/constants.h"
#include "app/common/enableButton.h"
#include "app/common/functions.h"
#include "app/common/net.h"
#include "app/common/touchButton.h"
#include "app/data/friendData.h"
#include "app/data/playerData.h"
#include "app/scenes/loginLayer.h"
#include "app/scenes/roadRequests.h"
#include "app/scenes/sceneCommon.h"
#include "app/sdk/agentManager.h"
#include "app/ui/screenKit.h"
#include "config.h"
#include "engine/audio/Audio.h"
#include "engine/core/Logger.h"
#include "engine/platform/Device.h"
#include "engine/platform/Digest.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "framework/net/SocketTCP.h"

namespace {

// Built on first use and returned by reference, so setLoginServer writes through it and the next
// onEnter connects to the new place.
std::pair<std::string, int>& server() {
  static std::pair<std::string, int> where{LOGIN_IP_ADDRESS, LOGIN_PORT};
  return where;
}

agentManager*& channelAgent() {
  static agentManager* bridge = nullptr;
  return bridge;
}

// Chosen anew on each call, so a bridge set by setChannelAgent counts from the next call on; null
// falls back to agent().
agentManager& bridge() {
  return channelAgent() ? *channelAgent() : agent();
}

bool isPhone(const std::string& platform) {
  return platform == "android" || platform == "ios";
}

// The channels whose SDK shows its own toolbar once the player is in.
bool showsToolBar(const std::optional<std::string>& channel) {
  return channel && (*channel == "000054" || *channel == "000930");
}

}  // namespace

void loginScene::setLoginServer(std::string host, int port) {
  server() = {std::move(host), port};
}

const std::pair<std::string, int>& loginScene::loginServer() {
  return server();
}

void loginScene::setChannelAgent(agentManager* b) {
  channelAgent() = b;
}

loginScene::loginScene() : comefrom(1) {
  setName("loginScene");
  playerData& pd = playerData::getInstance();
  // The order matters: the player data is reset, the settings are read, and then the music flag is
  // tested. Music starts only while that flag is not set.
  pd.init();
  loadConfig();
  if (!pd.setList.music) engine::Audio::shared().playBackgroundMusic(MUSIC, true);

  onReply(CMD_LOGIN, &loginScene::onLogin);
  layout = addCentredLayout(this, LAYOUT);
  if (auto* version = engine::findByTag<engine::Text>(layout.get(), TAG_VERSION)) {
    std::string text = "Ver ";
    if (MyApp* shell = MyApp::instance()) text += shell->getVersion().first;
    version->setString(text);
  }
  auto* button = engine::findByTag<engine::Button>(layout.get(), TAG_LOGIN);
  if (button) {
    loginButton = button;
    touchButton::attach(button, [this](engine::Widget*, int) { onLoginButton(); });
    enableButton::attach(button);
  } else {
    ENGINE_LOG_WARN("loginScene: the layout has no login button");
  }
  listenBackKey(this, false);
}

loginScene::~loginScene() {
  // The poll callback holds a bare this, so its timer must not outlive the scene.
  stopPoll();
}

void loginScene::onEnter() {
  baseScene::onEnter();
  net::getInstance().reconnect(server().first, server().second);
}

// Found by type among the children rather than remembered, so a layer already removed from the
// scene gives nullptr.
loginLayer* loginScene::getAccountLayer() const {
  for (const auto& child : getChildren()) {
    if (auto* layer = dynamic_cast<loginLayer*>(child.get())) return layer;
  }
  return nullptr;
}

void loginScene::onLoginButton() {
  const std::string& platform = engine::Device::shared().platformName();
  const bool phone = isPhone(platform);
  if (phone && buildFlags().CONFIG_RELEASE) {
    // A running poll means a login is under way. A second timer would overwrite the first one's id
    // and leave that timer beyond the reach of stopPoll.
    if (loginPoll.valid()) return;
    loginPoll = schedule([this](double) { pollChannelLogin(); }, POLL_INTERVAL);
    if (auto* b = loginButton.get()) enableButton::setEnabledEx(b, false);
    bridge().login();
    return;
  }
  // The desktop (Linux takes the Windows road), the Mac, and phones in test builds.
  if (phone || platform == "linux" || platform == "windows" || platform == "mac") {
    if (getAccountLayer()) return;
    addChild(engine::make<loginLayer>().get(), 1);
    return;
  }
  ENGINE_LOG_INFO("loginScene: no login on platform %s", platform.c_str());
}

void loginScene::pollChannelLogin() {
  agentManager& sdk = bridge();
  // No result yet: the timer looks again a tenth of a second later.
  if (!sdk.getLoginResult()) return;
  if (sdk.isLoginSuccess()) {
    const std::optional<Value>& login = sdk.getLoginData();
    // When the bridge has no login data an empty table stands in, so the optional is not
    // dereferenced while empty.
    const Value data = login ? *login : Value::table();
    user = data["passport"].asString("");
    passwd = engine::Digest::md5Hex(user);
    comefrom = data["comefrom"];
    playerData::getInstance().setComefrom(comefrom);
    channelLoginSent = sendLogin(user, passwd, comefrom);
    // A login that could not be written leaves the button usable, so the player can try again.
    if (!channelLoginSent) {
      if (auto* b = loginButton.get()) enableButton::setEnabledEx(b, true);
    }
    if (showsToolBar(sdk.getChannelId())) sdk.showToolBar();
  } else if (auto* b = loginButton.get()) {
    enableButton::setEnabledEx(b, true);
  }
  // Clearing the result keeps the next attempt's first poll from taking this one's answer, and
  // stopping the poll lets the button start that attempt.
  sdk.resetLoginResult();
  stopPoll();
}

void loginScene::stopPoll() {
  if (!loginPoll.valid()) return;
  unschedule(loginPoll);
  loginPoll = {};
}

void loginScene::refused() {
  playerData::getInstance().setLoginInfo("", "");
  showTip(TEXT_REFUSED);
  if (loginLayer* layer = getAccountLayer()) layer->clearPassword();
  // The channel login disabled the button; a refusal must not leave it so for good.
  channelLoginSent = false;
  if (auto* b = loginButton.get()) enableButton::setEnabledEx(b, true);
}

void loginScene::onLogin(const Value& reply) {
  // Only a Result of 1 is an acceptance; a reply without one is a refusal.
  if (reply["Result"].asNumber(0) != 1) return refused();
  // Only the channel road fills user, so the friend data is bound here for that road alone.
  if (channelLoginSent) friendData::getInstance().bindOwner(user);
  enterRoadScene("selectScene", reply);
}

void loginScene::onStatus(const engine::Event& event) {
  ENGINE_LOG_INFO("socket status: %s", event.name.c_str());
  // A link lost while the channel login waited for its answer would otherwise leave the button
  // disabled with nothing left to enable it.
  if (channelLoginSent &&
      (event.name == SocketTCP::EVENT_CLOSED || event.name == SocketTCP::EVENT_CONNECT_FAILURE ||
       event.name == SocketTCP::EVENT_CLOSE)) {
    channelLoginSent = false;
    if (auto* b = loginButton.get()) enableButton::setEnabledEx(b, true);
  }
}
