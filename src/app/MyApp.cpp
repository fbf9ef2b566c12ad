#include "app/MyApp.h"

#include <cstdlib>
#include <ctime>
#include <random>

#include "app/common/Value.h"
#include "app/common/errorTrap.h"
#include "app/common/functions.h"
#include "app/common/net.h"
#include "app/scenes/initScene.h"
#include "app/scenes/layer/itemScreens.h"
#include "app/scenes/layer/roleScreens.h"
#include "app/scenes/layer/socialScreens.h"
#include "app/scenes/layer/offerScreens.h"
#include "app/scenes/layer/worldScreens.h"
#include "app/scenes/loginScene.h"
#include "app/scenes/logoScene.h"
#include "app/scenes/mainScene.h"
#include "app/scenes/selectScene.h"
#include "app/sdk/agentShellBridge.h"
#include "app/ui/uiHooks.h"
#include "config.h"
#include "engine/core/Files.h"
#include "engine/core/Logger.h"
#include "engine/res/ImageResolver.h"
#include "framework/scheduler.h"

namespace {

bool inList(const std::string& id, std::initializer_list<const char*> ids) {
  for (const char* c : ids) {
    if (id == c) return true;
  }
  return false;
}

}  // namespace

MyApp::MyApp(std::string version, bool showUpgradeLog, std::shared_ptr<AgentBridge> bridge)
    : version(appVersionText() + "." + version),
      showUpgradeLog(showUpgradeLog),
      bridge(bridge ? std::move(bridge) : std::make_shared<agentShellBridge>()) {
  // What the screens and the error trap take from the shell, handed to them rather than looked up.
  setShellAgent(this->bridge);
  errorTrap::shared().setVersionText(this->version);
  // The engine settings apply before any screen of the game is built.
  applyConfiguration();
  registerScenes();
}

void MyApp::registerScenes() {
  // Each scene class of the game adds its line here: registerScene("<name>", <factory>).
  registerScene("logoScene",
                [](const SceneArgs&) { return engine::Ref<engine::Scene>(engine::make<logoScene>()); });
  registerScene("loginScene",
                [](const SceneArgs&) { return engine::Ref<engine::Scene>(engine::make<loginScene>()); });
  registerScene("selectScene", [](const SceneArgs& args) {
    const Value* reply = std::any_cast<Value>(&args);
    return engine::Ref<engine::Scene>(engine::make<selectScene>(reply ? *reply : Value::table()));
  });
  registerScene("initScene",
                [](const SceneArgs&) { return engine::Ref<engine::Scene>(engine::make<initScene>()); });
  registerScene("mainScene",
                [](const SceneArgs&) { return engine::Ref<engine::Scene>(engine::make<mainScene>()); });
  registerRoleScreens();
  registerWorldScreens();
  registerItemScreens();
  registerSocialScreens();
  registerOfferScreens();
}

MyApp::~MyApp() {
  // The watchers run for the whole life of the shell; they must not outlive it.
  for (engine::TimerId id : watchers) unscheduleGlobal(id);
  // A newer shell may already stand in this one's place.
  if (instance() == this) {
    setShellAgent(nullptr);
    errorTrap::shared().setVersionText({});
  }
}

MyApp* MyApp::instance() {
  return dynamic_cast<MyApp*>(app);
}

std::string MyApp::appVersionText() {
  // Platforms that report no version (or fail to) fall back to the build's own.
  return std::to_string(getAppVersion().value_or(buildFlags().APP_VERSION));
}

void MyApp::run() {
  std::srand(static_cast<unsigned>(std::random_device{}() ^ static_cast<unsigned>(std::time(nullptr))));
  engine::Files::shared().addSearchPath("res/");
  bridge->init();
  // The connection exists before the first scene: scenes send through it and the error trap reports
  // through it.
  net::getInstance().setUiHooks(std::make_shared<uiHooks>());
  // Sprites named in layouts (the connection overlay's ring, say) find their images through the one
  // resolver; the screens' other widgets already do.
  engine::ImageResolver::shared().installForSprites();
  enterScene(buildFlags().CONFIG_AUTOPATCH ? "logoScene" : "loginScene");
  std::optional<std::string> channel = bridge->getChannelId();
  if (channel) installAccountWatchers(*channel);
}

void MyApp::backToLogin() {
  enterScene("loginScene", {}, "fade", 1);
}

// Which channels get which watcher. Each watcher is a repeating one-second timer of its own, so two
// flags raised together send the player back on two ticks.
void MyApp::installAccountWatchers(const std::string& channelId) {
  // The login scene's own poll reads the login result too; whichever sees a failure first acts on it.
  if (inList(channelId, {"110000", "000020", "000108"})) {
    watchers.push_back(scheduleGlobal(
        [this](double) {
          if (!bridge->getSwitchAccount()) return;
          backToLogin();
          bridge->resetSwitchAccount();
        },
        1));
  }
  if (channelId == "110000") {
    watchers.push_back(scheduleGlobal(
        [this](double) {
          std::optional<int> result = bridge->getLoginResult();
          if (!result || *result != bridge->loginFailedCode()) return;
          bridge->logout();
          backToLogin();
          bridge->resetLoginResult();
        },
        1));
  }
  if (channelId == "000054") {
    watchers.push_back(scheduleGlobal(
        [this](double) {
          if (!bridge->getSwitchAccountFail()) return;
          backToLogin();
          bridge->resetSwitchAccountFail();
        },
        1));
  }
  if (inList(channelId, {"500020", "000108", "001104", "000009"})) {
    watchers.push_back(scheduleGlobal(
        [this](double) {
          if (!bridge->getLogoutSuccess()) return;
          bridge->logout();
          backToLogin();
          bridge->resetLogoutSuccess();
        },
        1));
  }
  ENGINE_LOG_INFO("channel %s: %zu account watchers", channelId.c_str(), watchers.size());
}

void MyApp::exit() {
  ENGINE_LOG_INFO("bye");
  bridge->exit();
  AppBase::exit();
}

AppBase::SceneArgs MyApp::emptyArgs() const {
  return Value::table();
}
