// The game's application shell: the one application object of a run. It holds the version text, starts
// the client (random seed, resource search path, channel SDK bridge, first scene, account watchers)
// and shuts the SDK bridge down on exit. Scene switching, the current scene and the background and
// foreground notices come from AppBase.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/sdk/shellBridge.h"
#include "engine/core/Ids.h"
#include "framework/mvc/AppBase.h"

class MyApp : public AppBase {
 public:
  // What the shell asks of the channel SDK bridge (app/sdk/shellBridge.h).
  using AgentBridge = shellBridge;

  // version: the version of the scripts and resources ("0.0.0" on a direct start); showUpgradeLog:
  // true when the updater has just applied an update. Without a bridge the run's `agent` is used.
  MyApp(std::string version, bool showUpgradeLog = false, std::shared_ptr<AgentBridge> bridge = nullptr);
  ~MyApp() override;

  // The application shell of the run, or nullptr when there is none (yet).
  static MyApp* instance();

  // Starts the client: a fresh random seed, "res/" among the search paths, the SDK bridge, the first
  // scene without a transition ("logoScene" when the build updates itself, "loginScene" otherwise),
  // and the account watchers of the channel.
  void run();

  // The version text and the update flag.
  std::pair<std::string, bool> getVersion() const { return {version, showUpgradeLog}; }

  // Logs a farewell, shuts the SDK bridge down and ends the program.
  void exit() override;

  AgentBridge& agent() { return *bridge; }

  // The handles of the account watchers that run() installed (they are never cancelled).
  const std::vector<engine::TimerId>& accountWatchers() const { return watchers; }

  // The first part of the version text: the installed application's version code where the platform
  // reports one (Android), the build's APP_VERSION otherwise (the desktop, iOS, and every platform or
  // failure that gives none).
  static std::string appVersionText();

 protected:
  // A scene entered without arguments gets an empty record, like a reply with no fields.
  SceneArgs emptyArgs() const override;

 private:
  // Every scene of the road by name: "logoScene", "loginScene", "selectScene", "initScene", "mainScene".
  void registerScenes();
  void installAccountWatchers(const std::string& channelId);
  void backToLogin();

  std::string version;
  bool showUpgradeLog;
  std::shared_ptr<AgentBridge> bridge;
  std::vector<engine::TimerId> watchers;
};
