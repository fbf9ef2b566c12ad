// The channel SDK bridge: the client's only contact with the channel SDK of phone builds. It starts
// the SDK with the build's credentials, forwards login, logout, payment, toolbar and analytics calls to
// the SDK's plugins, and turns the SDK's asynchronous results into a login result code and three flags
// that callers poll from their timers and clear once they acted on them.
//
// Without an SDK (the desktop, or any platform other than Android and iOS) the bridge counts as
// initialised as soon as init() is called, and every other call does nothing or answers nothing/false.
//
// The SDK may report results on a thread of its own. Its listeners only queue what they were told;
// the queue is emptied on the engine's thread at the start of every reading call (the callers' polls)
// and by pollResults(). Everything else, like every caller, runs on the engine's thread.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "app/common/Value.h"
#include "app/sdk/sdkManager.h"
#include "app/sdk/sdkResult.h"
#include "app/sdk/sdkSettings.h"
#include "engine/core/Ids.h"

class agentManager {
 public:
  // How long init() waits for the SDK to report its initialisation before it gives up (seconds).
  static constexpr double INIT_TIMEOUT = 20;

  // The single instance: the module `agent` of the client (see agent() below). It uses the SDK that
  // the phone's start-up glue registered with setPlatformSdk, or none.
  static agentManager& getInstance();
  // Registers the SDK this build links in; only before the first getInstance() has any effect.
  static void setPlatformSdk(std::shared_ptr<sdkManager> sdk);

  // A bridge over the given SDK (nullptr: none), reading its credentials from the settings file at
  // settingsPath. The client has one, getInstance(); tests make their own.
  explicit agentManager(std::shared_ptr<sdkManager> sdk = nullptr,
                        std::string settingsPath = SDK_SETTINGS_FILE);
  ~agentManager();
  agentManager(const agentManager&) = delete;
  agentManager& operator=(const agentManager&) = delete;

  // Starts the SDK on Android and iOS; elsewhere the bridge is initialised at once. `platform` is the
  // updater's platform name; empty means the platform layer's. A call while initialised logs and does
  // nothing; a call while the SDK's answer is still awaited does nothing either; a call after a failed
  // start tries again.
  void init(const std::string& platform = {});
  bool isInit();
  // True once a start on a phone gave up: no SDK in the build, no settings file, no user plugin, the SDK
  // reported that its initialisation failed, or it did not answer within INIT_TIMEOUT seconds. A caller
  // waiting for isInit() stops waiting then. A late success still makes isInit() true.
  bool isInitFailed();

  std::optional<std::string> getChannelId();

  void login();
  bool isLogined();
  // Only while the user plugin reports a logged-in user: the analytics logout, then the plugin's
  // logout where the channel supports it.
  void logout();

  // The SDK's code (sdkUserResult) of the last login result, or nothing.
  std::optional<int> getLoginResult();
  void resetLoginResult();
  bool isLoginSuccess();
  // The login data record of the last successful login (fields `passport` and `comefrom`). It holds
  // the account's data: never log it, show it or send it anywhere but in the login command.
  const std::optional<Value>& getLoginData();

  bool getSwitchAccount();
  void resetSwitchAccount();
  bool getSwitchAccountFail();
  void resetSwitchAccountFail();
  bool getLogoutSuccess();
  void resetLogoutSuccess();

  // The order record of CMD_RECHARGE_RMB: the charge request for analytics, then the payment plugin's
  // paying state is reset and the order goes to it whole.
  void pay(const Value& order);

  void showToolBar();
  void hideToolBar();

  // Analytics. Every call is skipped without an analytics plugin.
  void setAccount(const std::string& accountId, const std::string& accountName, const std::string& level,
                  const std::string& age, const std::string& gender, const std::string& comefrom,
                  const std::string& operate);
  void analyticsLogin(const std::string& accountId, const std::string& accountName, const std::string& level,
                      const std::string& age, const std::string& gender, const std::string& comefrom);
  void analyticsLogout();
  void analyticsOnChargeRequest(const std::string& orderId, const std::string& productName,
                                const std::string& price, const std::string& paymentType);
  void analyticsOnChargeSuccess();
  void analyticsOnChargeFail(const std::string& reason);
  void startSession();
  void stopSession();
  void logError(const std::string& errorId, const std::string& text);
  void logEvent(const std::string& eventId);

  // Ends the analytics session and unloads the SDK's plugins. Results the SDK still reports are dropped.
  void exit();

  // The reactions to the user plugin's and the payment plugin's results, on the engine's thread.
  void onActionListener(const std::string& pluginName, int code, const std::string& message);
  void onResultListener(int code, const std::string& message, const std::string& extra);

  // Handles the results the SDK queued since the last call.
  void pollResults();

 private:
  struct ResultQueue;

  void initSdk();
  void failInit(const char* why);
  void onInitTimeout();
  void cancelInitTimer();
  void onLoginSucceeded(const std::string& message);

  std::shared_ptr<sdkManager> sdk;  // what the build links in
  std::string settingsPath;
  std::shared_ptr<ResultQueue> queue;
  engine::TimerId initTimer;
  bool initPending = false;
  bool initFailed = false;

  // agentMgr is absent off phones; the plugins are absent until init() found them (analyticsPlugin may
  // be absent on phones too). The SDK owns the plugins.
  sdkManager* agentMgr = nullptr;
  sdkUserPlugin* plugin = nullptr;
  sdkPayPlugin* IAPPlugin = nullptr;
  sdkAnalyticsPlugin* analyticsPlugin = nullptr;
  bool loadPlugin = false;
  std::optional<int> loginResult;
  bool switchAccount = false;
  bool switchAccountFail = false;
  bool logoutSuccess = false;
  std::optional<Value> data;
  std::optional<std::string> id, name, level, age, gender, comefrom;
  std::optional<std::string> orderID;
};

// The module `agent`: the bridge of the run.
inline agentManager& agent() {
  return agentManager::getInstance();
}
