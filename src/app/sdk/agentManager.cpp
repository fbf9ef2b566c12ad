/*
 * Passes calls to the channel SDK's plugins and brings their late answers back to the engine's
 * thread. init() loads the plugins and installs listeners that do nothing but push into a
 * mutex-guarded queue. The methods that read a result call pollResults() first, which hands the
 * queued items to onActionListener() or onResultListener(); these set the codes and flags the
 * readers return. Start-up is tracked by initPending, loadPlugin and initFailed, and a timer ends
 * a wait that gets no answer. The plugin pointers are null until init() finds them and null again
 * after exit(), so the forwarding methods test them before use.
 */
#include "app/sdk/agentManager.h"

#include <cmath>
#include <mutex>
#include <utility>
#include <vector>

#include "app/common/Body.h"
#include "app/common/ParseScriptData.h"
#include "engine/core/Logger.h"
#include "engine/platform/Device.h"
#include "engine/platform/Digest.h"
#include "framework/scheduler.h"

// What the SDK reported, kept until the engine's thread takes it. The SDK's listeners hold the queue
// itself, not the bridge, so a late report from another thread never reaches a bridge that is gone.
struct agentManager::ResultQueue {
  // fromUserPlugin picks the handler in pollResults(). Payment items leave pluginName empty, and
  // user plugin items leave extra empty.
  struct Item {
    bool fromUserPlugin = true;
    std::string pluginName;
    int code = 0;
    std::string message;
    std::string extra;
  };

  void push(Item item) {
    std::lock_guard<std::mutex> lock(mutex);
    // Tested under the same lock that close() takes, so no item can slip in after the queue was
    // closed and cleared.
    if (!closed) items.push_back(std::move(item));
  }
  // Hands over the whole batch and leaves an empty list behind. The caller handles the items with
  // the mutex released, so a listener that fires meanwhile can push without blocking on the
  // handlers; its item waits for the next take().
  std::vector<Item> take() {
    std::lock_guard<std::mutex> lock(mutex);
    return std::exchange(items, {});
  }
  void close() {
    std::lock_guard<std::mutex> lock(mutex);
    closed = true;
    items.clear();
  }

  std::mutex mutex;
  std::vector<Item> items;
  bool closed = false;
};

namespace {

// A static inside a function is built on first use, so registering an SDK works even from another
// file's static initialiser.
std::shared_ptr<sdkManager>& platformSdkSlot() {
  static std::shared_ptr<sdkManager> sdk;
  return sdk;
}

// The comparison is exact and case-sensitive: "Android" would count as no phone, and init() would
// then start no SDK.
bool isPhone(const std::string& platform) {
  return platform == "android" || platform == "ios";
}

}  // namespace

agentManager& agentManager::getInstance() {
  // Never destroyed: the SDK may still report from its own thread while the program ends, and the
  // global timers it could hold are gone by then.
  static agentManager* instance = new agentManager(platformSdkSlot());
  return *instance;
}

// Replaces only the slot. getInstance() copies the slot once, when it builds the instance, so the
// bridge keeps the SDK it got then.
void agentManager::setPlatformSdk(std::shared_ptr<sdkManager> sdk) {
  platformSdkSlot() = std::move(sdk);
}

agentManager::agentManager(std::shared_ptr<sdkManager> sdk, std::string settingsPath)
    : sdk(std::move(sdk)), settingsPath(std::move(settingsPath)), queue(std::make_shared<ResultQueue>()) {}

agentManager::~agentManager() {
  // The timer's callback captures this as a raw pointer, so it must not outlive the bridge.
  cancelInitTimer();
  queue->close();
}

void agentManager::init(const std::string& platform) {
  // An answer may already be queued. Taking it first means that a waiting success ends in the
  // "already init" branch below instead of a second start.
  pollResults();
  if (loadPlugin) {
    ENGINE_LOG_INFO("agent is already init!");
    return;
  }
  const std::string& name = platform.empty() ? engine::Device::shared().platformName() : platform;
  if (!isPhone(name)) {
    // Off phones agentMgr stays null, so waiting callers see an initialised bridge while login(),
    // pay() and exit() return early.
    loadPlugin = true;
    return;
  }
  if (initPending) {
    ENGINE_LOG_INFO("agent: the channel SDK has not answered yet; still waiting");
    return;
  }
  initSdk();
}

void agentManager::initSdk() {
  // A retry starts with a clean state; otherwise isInitFailed() would still report the previous
  // attempt while this one waits.
  initFailed = false;
  if (!sdk) return failInit("this build has no channel SDK");
  std::optional<sdkSettings> settings = sdkSettings::load(settingsPath);
  if (!settings) return failInit("the channel SDK settings cannot be read");
  // Registered before the values are used any further, so that lines logged from here on are
  // masked. Settings in an unexpected form only cause a warning below; the start goes on with
  // them.
  settings->registerSecrets();
  for (const std::string& setting : settings->problems()) {
    ENGINE_LOG_WARN("agent: the channel SDK setting %s is missing or not in its expected form",
                    setting.c_str());
  }

  // A borrowed pointer: the shared_ptr member sdk keeps the manager alive. It is set before the
  // user plugin is looked up, so getChannelId() can ask the manager even if the start fails at
  // that point.
  agentMgr = sdk.get();
  agentMgr->init(settings->appKey, settings->appSecret, settings->privateKey, settings->loginServer);
  agentMgr->loadAllPlugins();
  plugin = agentMgr->getUserPlugin();
  if (!plugin) return failInit("the channel SDK has no user plugin");

  // The listeners live in the SDK's plugins and hold only a weak reference. Once the bridge has
  // released the queue, lock() yields null and the report is dropped; while a push runs, the
  // locked pointer keeps the queue alive.
  std::weak_ptr<ResultQueue> results = queue;
  plugin->setActionListener([results](const std::string& pluginName, int code, const std::string& message) {
    if (auto q = results.lock()) q->push({true, pluginName, code, message, {}});
  });

  // The first payment plugin the SDK lists is the one the channel pays with.
  IAPPlugin = nullptr;
  // The map is ordered by plugin id as text, so "10" comes before "9". Null entries are passed
  // over, and if none is left IAPPlugin stays null and pay() does nothing.
  for (auto& [pluginId, payPlugin] : agentMgr->getPayPlugins()) {
    if (!payPlugin) continue;
    IAPPlugin = payPlugin;
    IAPPlugin->setResultListener([results](int code, const std::string& message, const std::string& extra) {
      if (auto q = results.lock()) q->push({false, {}, code, message, extra});
    });
    break;
  }

  analyticsPlugin = agentMgr->getAnalyticsPlugin();
  if (analyticsPlugin) {
    analyticsPlugin->setCaptureUncaughtException(true);
    analyticsPlugin->setDebugMode(true);
  }
  startSession();

  // The SDK reports its initialisation later, through the user plugin's listener. One that never does
  // must not keep the updater waiting without a word.
  initPending = true;
  // A retry may find a timer from an earlier attempt; left running, it would cut the new wait
  // short.
  cancelInitTimer();
  initTimer = performWithDelayGlobal([this] { onInitTimeout(); }, INIT_TIMEOUT);
}

void agentManager::failInit(const char* why) {
  ENGINE_LOG_ERROR("agent: %s; the bridge stays uninitialised", why);
  initPending = false;
  initFailed = true;
}

// Runs INIT_TIMEOUT seconds after the start unless an answer cancelled the timer. Giving up is not
// final: a success polled later still sets loadPlugin and clears initFailed.
void agentManager::onInitTimeout() {
  // This timer has already fired, so its id is dropped before pollResults(), whose handlers may
  // call cancelInitTimer().
  initTimer = {};
  // An answer that is queued but not yet polled still counts. If it was a success or a failure,
  // its handler has settled the state and the next line returns.
  pollResults();
  if (loadPlugin || !initPending) return;
  ENGINE_LOG_ERROR("agent: the channel SDK did not report its initialisation within %g seconds",
                   INIT_TIMEOUT);
  initPending = false;
  initFailed = true;
}

// Can be called at any time: without a running timer the id tests false, and clearing it makes a
// second call harmless.
void agentManager::cancelInitTimer() {
  if (initTimer) unscheduleGlobal(initTimer);
  initTimer = {};
}

bool agentManager::isInit() {
  pollResults();
  return loadPlugin;
}

bool agentManager::isInitFailed() {
  pollResults();
  return !loadPlugin && initFailed;
}

std::optional<std::string> agentManager::getChannelId() {
  if (!agentMgr) return std::nullopt;
  std::string channel = agentMgr->getChannelId();
  // An empty id becomes "no channel", so callers have one case to test instead of two.
  if (channel.empty()) return std::nullopt;
  return channel;
}

void agentManager::login() {
  if (!agentMgr) return;
  pollResults();
  if (!loadPlugin || !plugin) {
    ENGINE_LOG_WARN("sdk not load yet!");
    return;
  }
  plugin->login();
}

// Asks the plugin for its present state, without the queue. It can therefore differ from
// isLoginSuccess(), which looks at the last polled result until that is reset.
bool agentManager::isLogined() {
  return agentMgr && plugin && plugin->isLogined();
}

void agentManager::logout() {
  if (!isLogined()) return;
  // Reported before the plugin is asked to log out. The outcome of the plugin's logout arrives
  // later through the queue and raises logoutSuccess.
  analyticsLogout();
  if (plugin->isFunctionSupported("logout")) plugin->logout();
}

std::optional<int> agentManager::getLoginResult() {
  pollResults();
  return loginResult;
}

// Clears only what was already polled. A result still in the queue shows up at the next reading
// call; the same holds for the three flag resets below.
void agentManager::resetLoginResult() {
  loginResult.reset();
}

bool agentManager::isLoginSuccess() {
  pollResults();
  // An empty optional compares unequal to any code, so "no result yet" reads as false.
  return loginResult == toInt(sdkUserResult::loginSucceeded);
}

// The reference follows the member: a later successful login, polled by any reading call, replaces
// the record behind it. resetLoginResult() leaves the record in place.
const std::optional<Value>& agentManager::getLoginData() {
  pollResults();
  return data;
}

bool agentManager::getSwitchAccount() {
  pollResults();
  return switchAccount;
}

void agentManager::resetSwitchAccount() {
  switchAccount = false;
}

bool agentManager::getSwitchAccountFail() {
  pollResults();
  return switchAccountFail;
}

void agentManager::resetSwitchAccountFail() {
  switchAccountFail = false;
}

bool agentManager::getLogoutSuccess() {
  pollResults();
  return logoutSuccess;
}

void agentManager::resetLogoutSuccess() {
  logoutSuccess = false;
}

void agentManager::pay(const Value& order) {
  if (!agentMgr || !IAPPlugin) {
    // Nothing is bought here: the gold of a payment is the server's to give.
    ENGINE_LOG_INFO("pay: no payment service in this build");
    return;
  }
  std::string orderId = order["EXT"].asString();
  // The order id names a payment: it stays out of the console.
  engine::Logger::addSecretValue(orderId);
  // The payment type is "android" on every phone.
  analyticsOnChargeRequest(orderId, order["Product_Name"].asString(), order["Product_Price"].asString(),
                           "android");
  // The plugin refuses an order while it believes another is running, so the reset has to come
  // before payForProduct(). The charge request above comes first as well, since it stores the
  // order id that the result handlers report.
  IAPPlugin->resetPayState();
  IAPPlugin->payForProduct(order);
}

void agentManager::showToolBar() {
  if (plugin && plugin->isFunctionSupported("showToolBar")) plugin->showToolBar(sdkToolBarPlace::topLeft);
}

void agentManager::hideToolBar() {
  if (plugin && plugin->isFunctionSupported("hideToolBar")) plugin->hideToolBar();
}

// The operate argument is what tells the two callers apart: analyticsLogin() passes "0" and
// analyticsLogout() passes "1". comefrom is sent as Server_Id.
void agentManager::setAccount(const std::string& accountId, const std::string& accountName,
                              const std::string& level, const std::string& age, const std::string& gender,
                              const std::string& comefrom, const std::string& operate) {
  if (!analyticsPlugin) return;
  // The account is always reported as anonymous, and the gender is not reported.
  analyticsPlugin->setAccount({{"Account_Id", accountId},
                               {"Account_Name", accountName},
                               {"Account_Type", "0"},
                               {"Account_Level", level},
                               {"Account_Age", age},
                               {"Account_Operate", operate},
                               {"Account_Gender", "0"},
                               {"Server_Id", comefrom}});
}

void agentManager::analyticsLogin(const std::string& accountId, const std::string& accountName,
                                  const std::string& level, const std::string& age, const std::string& gender,
                                  const std::string& comefrom) {
  if (!analyticsPlugin) return;
  // Kept because logout() has no account arguments; analyticsLogout() rebuilds the record from
  // these members.
  id = accountId;
  name = accountName;
  this->level = level;
  this->age = age;
  this->gender = gender;
  this->comefrom = comefrom;
  setAccount(accountId, accountName, level, age, gender, comefrom, "0");
}

void agentManager::analyticsLogout() {
  // Without an id no login was reported through analyticsLogin(), so there is no account to report
  // as leaving.
  if (!analyticsPlugin || !id) return;
  setAccount(*id, name.value_or(""), level.value_or(""), age.value_or(""), gender.value_or(""),
             comefrom.value_or(""), "1");
}

void agentManager::analyticsOnChargeRequest(const std::string& orderId, const std::string& productName,
                                            const std::string& price, const std::string& paymentType) {
  if (!analyticsPlugin) return;
  // The payment result brings only a code and texts, so the order id is remembered here for the
  // success or failure report.
  orderID = orderId;
  sdkRecord request{{"Order_Id", orderId},
                    {"Product_Name", productName},
                    {"Currency_Amount", price},
                    {"Currency_Type", "CNY"},
                    {"Payment_Type", paymentType}};
  // The virtual amount is ten units per unit of money. A price that is no number gets none rather than
  // a made-up one; the payment itself goes on.
  double amount = 0;
  // A price of "6" gives an amount of 60. The product is tested rather than the price, because a
  // finite price such as 1e308 overflows to infinity when multiplied by ten.
  if (readPayloadNumber(price, amount) && std::isfinite(amount * 10)) {
    request["Virtual_Currency_Amount"] = formatPayloadNumber(amount * 10);
  } else {
    ENGINE_LOG_WARN(
        "agent: the price of a charge request is not a number; it is sent without a virtual amount");
  }
  analyticsPlugin->onChargeRequest(request);
}

void agentManager::analyticsOnChargeSuccess() {
  if (!analyticsPlugin) return;
  analyticsPlugin->onChargeSuccess(orderID.value_or(""));
}

void agentManager::analyticsOnChargeFail(const std::string& reason) {
  if (!analyticsPlugin) return;
  analyticsPlugin->onChargeFail({{"Order_Id", orderID.value_or("")}, {"Fail_Reason", reason}});
}

void agentManager::startSession() {
  if (analyticsPlugin) analyticsPlugin->startSession();
}

void agentManager::stopSession() {
  if (analyticsPlugin) analyticsPlugin->stopSession();
}

void agentManager::logError(const std::string& errorId, const std::string& text) {
  if (analyticsPlugin) analyticsPlugin->logError(errorId, text);
}

void agentManager::logEvent(const std::string& eventId) {
  if (analyticsPlugin) analyticsPlugin->logEvent(eventId);
}

// The order matters: the session is stopped while the analytics plugin is still loaded, and the
// pointers are cleared right after unloading, which makes them invalid. From then on the null
// tests in the other methods turn their calls into no-ops.
void agentManager::exit() {
  if (!agentMgr) return;
  stopSession();
  agentMgr->unloadAllPlugins();
  plugin = nullptr;
  IAPPlugin = nullptr;
  analyticsPlugin = nullptr;
  queue->close();
  cancelInitTimer();
  initPending = false;
}

// Both plugins share one queue, so results are handled in the order they were pushed. Several
// reports of one kind between two polls collapse: the last login code wins, and a flag is simply
// set again.
void agentManager::pollResults() {
  for (ResultQueue::Item& item : queue->take()) {
    if (item.fromUserPlugin) {
      onActionListener(item.pluginName, item.code, item.message);
    } else {
      onResultListener(item.code, item.message, item.extra);
    }
  }
}

void agentManager::onActionListener(const std::string& pluginName, int code, const std::string& message) {
  // The message is not logged: after a login it carries the account's data.
  ENGINE_LOG_INFO("agent: user plugin %s reports code %d", pluginName.c_str(), code);
  // The enum has int as its fixed underlying type, so casting a code it does not list is well
  // defined and ends in the default branch, as do logoutFailed and the two toolbar codes.
  switch (static_cast<sdkUserResult>(code)) {
    case sdkUserResult::initSucceeded:
      loadPlugin = true;
      initPending = false;
      initFailed = false;
      cancelInitTimer();
      ENGINE_LOG_INFO("sdk load success!");
      break;
    case sdkUserResult::initFailed:
      ENGINE_LOG_ERROR("sdk load failed!");
      // A failure reported after a success is logged but does not take the initialised state back.
      if (!loadPlugin) {
        initPending = false;
        initFailed = true;
        cancelInitTimer();
      }
      break;
    case sdkUserResult::loginSucceeded:
      onLoginSucceeded(message);
      break;
    case sdkUserResult::loginNetworkError:
    case sdkUserResult::loginNotNeeded:
    case sdkUserResult::loginFailed:
    case sdkUserResult::loginCancelled:
      // The SDK's own code is kept, so callers can tell a cancelled login (6) from a failed one
      // (5).
      loginResult = code;
      break;
    case sdkUserResult::logoutSucceeded:
      logoutSuccess = true;
      break;
    case sdkUserResult::accountSwitchSucceeded:
      switchAccount = true;
      break;
    case sdkUserResult::accountSwitchFailed:
      switchAccountFail = true;
      break;
    default:
      break;
  }
}

// The message is Base64 text around a payload record. If either layer cannot be read, the result
// becomes loginNetworkError (3) and the stored record stays as it was, so callers still get an
// answer instead of waiting on.
void agentManager::onLoginSucceeded(const std::string& message) {
  // The account data is read without the failure report of message bodies: it must never be sent to
  // the server, shown in a tip or written to the console.
  engine::Logger::addSecretValue(message);
  std::optional<std::string> decoded = engine::Digest::base64Decode(message);
  std::optional<Value> record = decoded ? parsePayloadRecord(*decoded) : std::nullopt;
  if (!record) {
    ENGINE_LOG_WARN("agent: the login data cannot be read; the login counts as a network error");
    loginResult = toInt(sdkUserResult::loginNetworkError);
    return;
  }
  engine::Logger::addSecretValue(*decoded);
  // A reference into record, so it has to be used before record is moved into data below. The
  // passport is masked on its own too, as number or text, because it can appear apart from the
  // whole message.
  const Value& passport = (*record)["passport"];
  engine::Logger::addSecretValue(passport.isNumber() ? std::string(passport.numberText())
                                                     : passport.asString());
  data = std::move(record);
  loginResult = toInt(sdkUserResult::loginSucceeded);
}

// Turns payment results into analytics reports only. payNetworkError (3) and payInProgress (4)
// reach the default branch and report nothing beyond the log line.
void agentManager::onResultListener(int code, const std::string& message, const std::string& extra) {
  // Only the code: the message and the extra data may name the order or the account.
  ENGINE_LOG_INFO("agent: payment plugin reports code %d", code);
  switch (static_cast<sdkPayResult>(code)) {
    case sdkPayResult::paySucceeded:
      ENGINE_LOG_INFO("pay successed!");
      analyticsOnChargeSuccess();
      break;
    case sdkPayResult::payFailed:
      analyticsOnChargeFail("Pay failed: " + message);
      break;
    case sdkPayResult::payCancelled:
      analyticsOnChargeFail("Pay cancel");
      break;
    default:
      break;
  }
}
