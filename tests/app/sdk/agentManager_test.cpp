/*
 * Drives agentManager over a scripted SDK that records the calls it receives and sends back
 * reports on demand. The pattern is the same throughout: build a bridge, call it or emit a report,
 * then compare the recorded calls, the analytics records and the bridge's flags. Reports may come
 * from another thread and wait in the bridge until it is asked on the test's own thread, so the
 * getters both read state and take in what has arrived. The whole list of calls is compared, which
 * pins their order as well as their presence. The last tests cover the reading, checking and file
 * permissions of the settings.
 */
#include "app/sdk/agentManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/GameRunFixture.h"
#include "app/common/ParseScriptData.h"
#include "engine/core/Files.h"
#include "engine/core/Logger.h"
#include "engine/core/ReleasePool.h"
#include "engine/platform/Device.h"
#include "engine/platform/Digest.h"
#include "engine/scene/Director.h"
#include "support/StandInSdk.h"

namespace {

using Calls = std::vector<std::string>;

// Letter case and length matter in these values: the settings test near the end shows a lower-case
// appKey, an upper-case appSecret and a privateKey of 16 characters each reported as a problem.
const char* kAppKey = "0A1B2C3D-4E5F-6A7B-8C9D-0E1F2A3B4C5D";
const char* kAppSecret = "0123456789abcdef0123456789abcdef";
const char* kPrivateKey = "FEDCBA9876543210FEDCBA9876543210";
const char* kLoginServer = "http://127.0.0.1:1008/login";

// A bridge over the stand-in SDK with a settings file of its own, on a phone unless told otherwise.
class AgentTest : public GameRunFixture {
 protected:
  // The seed and the test's name go into the file name, so tests that run side by side in separate
  // processes do not overwrite each other's settings.
  void SetUp() override {
    GameRunFixture::SetUp();
    settingsPath = (std::filesystem::temp_directory_path() /
                    ("agent_settings_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                     "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name()))
                       .string();
    // The comment line, the blanks around one equals sign and the unknown name make each bridge
    // that reads this file cope with them too. The stream is a temporary, so it is closed and
    // flushed when the statement ends, before a bridge opens the file.
    std::ofstream(settingsPath) << "# test credentials\nappKey=" << kAppKey << "\nappSecret = " << kAppSecret
                                << "\nprivateKey=" << kPrivateKey << "\nloginServer=" << kLoginServer
                                << "\nunknown=ignored\n";
    engine::Device::shared().setPlatformNameForTests("android");
  }
  // The bridge goes while the base fixture still stands. The parse failure handler is taken off
  // because one test installs a lambda holding a reference to its own local vector, which would
  // dangle in the next test.
  void TearDown() override {
    bridge.reset();
    setParseFailureHandler({});
    std::filesystem::remove(settingsPath);
    GameRunFixture::TearDown();
  }

  // Replaces both the SDK and the bridge, so a reference from an earlier make() or ready() dangles
  // after this call. The fixture keeps its own share of the SDK, which lets a test emit reports
  // even when the bridge has been destroyed.
  agentManager& make(StandInSdk::Options options = {}) {
    sdk = std::make_shared<StandInSdk>(std::move(options));
    bridge = std::make_unique<agentManager>(sdk, settingsPath);
    return *bridge;
  }
  // A bridge whose SDK has reported its initialisation.
  agentManager& ready(StandInSdk::Options options = {}) {
    agentManager& a = make(std::move(options));
    a.init();
    sdk->emitUser(sdkUserResult::initSucceeded);
    // More than a check: asking is what makes the bridge take in the waiting report. The calls of
    // the start are then cleared, so a test sees only those it causes itself.
    EXPECT_TRUE(a.isInit());
    sdk->clearCalls();
    return a;
  }
  // Advances the director in ticks of half a second, so step(0.5) is exactly one update and a time
  // that is no multiple is rounded up: 1.2 gives three. The pool is drained after each tick, so
  // released objects do not pile up across a long wait.
  void step(double seconds) {
    for (double t = 0; t + 1e-9 < seconds; t += 0.5) {
      engine::Director::instance().update(0.5);
      engine::ReleasePool::drain();
    }
  }
  // Matches any part of a line, so a secret buried in a longer message is found as well.
  bool loggedAnything(const std::string& text) {
    for (const std::string& line : logged) {
      if (line.find(text) != std::string::npos) return true;
    }
    return false;
  }

  std::string settingsPath;
  std::shared_ptr<StandInSdk> sdk;
  std::unique_ptr<agentManager> bridge;
};

TEST_F(AgentTest, OnTheDesktopTheBridgeIsInitialisedAtOnceAndEveryCallDoesNothing) {
  engine::Device::shared().setPlatformNameForTests("linux");
  agentManager& a = make();
  // The SDK claims a logged-in user, so the false from isLogined() below has to come from the
  // bridge and not from the SDK's own answer.
  sdk->logined = true;
  EXPECT_FALSE(a.isInit());
  a.init();
  EXPECT_TRUE(a.isInit());
  EXPECT_FALSE(a.isInitFailed());
  EXPECT_EQ(a.getChannelId(), std::nullopt);
  EXPECT_FALSE(a.isLogined());

  a.login();
  a.logout();
  a.pay(*parsePayloadRecord("{EXT='1',Product_Name='gold',Product_Price=6}"));
  a.showToolBar();
  a.analyticsLogin("u", "n", "1", "2", "3", "4");
  a.logError("0", "boom");
  a.exit();
  EXPECT_EQ(sdk->calls(), Calls{});  // the SDK of the build is never touched off phones
  EXPECT_EQ(a.getLoginResult(), std::nullopt);
  EXPECT_FALSE(a.isLoginSuccess());
  EXPECT_EQ(a.getLoginData(), std::nullopt);

  // Being initialised already, the bridge only logs this second call.
  a.init();
  EXPECT_TRUE(loggedAnything("agent is already init!"));

  // The updater hands its own platform name over; a phone's name takes the phone's way.
  agentManager& phone = make();
  engine::Device::shared().setPlatformNameForTests("linux");
  // The name passed in wins over the device's own. The device says linux here, which would finish
  // at once, yet "ios" starts the SDK and leaves isInit() false until a report comes.
  phone.init("ios");
  EXPECT_FALSE(phone.isInit());
  EXPECT_FALSE(sdk->calls().empty());
}

TEST_F(AgentTest, OnAPhoneInitStartsTheSdkAndWaitsForItsReportFromAnyThread) {
  agentManager& a = make();
  a.init();
  // Plugins are loaded before listeners are attached to them, and the analytics session is started
  // last.
  EXPECT_EQ(sdk->calls(), (Calls{"manager.init", "manager.loadAllPlugins", "user.setActionListener",
                                 "pay_a.setResultListener", "analytics.captureExceptions",
                                 "analytics.debugMode", "analytics.startSession"}));
  EXPECT_EQ(sdk->initArguments, (Calls{kAppKey, kAppSecret, kPrivateKey, kLoginServer}));
  EXPECT_FALSE(a.isInit());
  // The channel is known as soon as the plugins are loaded; it does not wait for the
  // initialisation report.
  EXPECT_EQ(a.getChannelId(), "110000");

  a.login();  // not yet
  EXPECT_TRUE(loggedAnything("sdk not load yet!"));

  sdk->emitUserFromThread(sdkUserResult::initSucceeded);
  EXPECT_FALSE(loggedAnything("sdk load success!"));  // queued until the engine's thread asks
  EXPECT_TRUE(a.isInit());
  EXPECT_TRUE(loggedAnything("sdk load success!"));

  // With the list emptied first, the single user.login below also proves that the repeated init()
  // made no SDK call.
  sdk->clearCalls();
  a.init();
  EXPECT_TRUE(loggedAnything("agent is already init!"));
  a.login();
  EXPECT_EQ(sdk->calls(), Calls{"user.login"});

  // The credentials never reach the console, whoever writes them.
  for (const char* secret : {kAppKey, kAppSecret, kPrivateKey, kLoginServer}) {
    EXPECT_FALSE(loggedAnything(secret)) << secret;
    // Calling redact() directly shows that the logger itself knows these values. Without it the
    // loop would also pass if nobody had happened to log them.
    EXPECT_EQ(engine::Logger::redact(std::string("value ") + secret).find(secret), std::string::npos);
  }
}

TEST_F(AgentTest, AStartThatCannotSucceedIsReportedAsFailedInsteadOfLeavingTheCallerWaiting) {
  struct Case {
    const char* what;
    bool noSdk, noSettings, noUserPlugin, reportsFailure;
    const char* logLine;
  };
  // The first three failures are found by the bridge itself during init(), the fourth is reported
  // by the SDK, and the last is only noticed through the timeout.
  const Case cases[] = {
      {"no SDK in the build", true, false, false, false, "this build has no channel SDK"},
      {"no settings file", false, true, false, false, "settings cannot be read"},
      {"no user plugin", false, false, true, false, "has no user plugin"},
      {"the SDK reports a failure", false, false, false, true, "sdk load failed!"},
      {"the SDK never answers", false, false, false, false, "did not report its initialisation"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Without this a line logged by an earlier case could satisfy the check of the log text.
    logged.clear();
    agentManager& a = make({.userPlugin = !c.noUserPlugin});
    // Assigning a new bridge destroys the one make() returned, so from here on only the reference
    // taken from *bridge below may be used.
    if (c.noSdk) bridge = std::make_unique<agentManager>(nullptr, settingsPath);
    if (c.noSettings) bridge = std::make_unique<agentManager>(sdk, settingsPath + ".missing");
    agentManager& b = *bridge;
    (void)a;
    b.init();
    if (c.reportsFailure) sdk->emitUserFromThread(sdkUserResult::initFailed);
    // The cases known to have failed before any time passes; only the SDK that never answers has
    // to wait for the timeout.
    bool immediate = c.noSdk || c.noSettings || c.noUserPlugin || c.reportsFailure;
    EXPECT_EQ(b.isInitFailed(), immediate);
    // Stops one tick short of the limit. For the silent SDK isInitFailed() must still be false
    // here and turn true with the single tick that follows; for the others it is true on both
    // sides.
    step(agentManager::INIT_TIMEOUT - 0.5);
    EXPECT_EQ(b.isInitFailed(), immediate);
    step(0.5);
    EXPECT_TRUE(b.isInitFailed());
    EXPECT_FALSE(b.isInit());
    EXPECT_TRUE(loggedAnything(c.logLine));
    // Whatever failed, nothing that needs the SDK does anything.
    sdk->clearCalls();
    b.login();
    b.pay(*parsePayloadRecord("{EXT='9',Product_Price=6}"));
    if (c.noSdk || c.noSettings || c.noUserPlugin) {
      EXPECT_EQ(sdk->calls(), Calls{});
    }
  }
}

TEST_F(AgentTest, ALateAnswerStillCountsAndAFailedStartCanBeTriedAgain) {
  agentManager& a = make();
  a.init();
  step(agentManager::INIT_TIMEOUT);
  ASSERT_TRUE(a.isInitFailed());
  // The timeout is not final: a success that arrives after it sets isInit() and takes the failed
  // state back.
  sdk->emitUserFromThread(sdkUserResult::initSucceeded);
  EXPECT_TRUE(a.isInit());
  EXPECT_FALSE(a.isInitFailed());

  // While the first answer is awaited a second init does not start the SDK again; after a failure it does.
  agentManager& b = make();
  // Counts how often the SDK was started. The lambda reads the fixture's current SDK, which make()
  // has just replaced, so the count begins at zero for this bridge.
  auto starts = [this] {
    Calls calls = sdk->calls();
    return std::count(calls.begin(), calls.end(), std::string("manager.init"));
  };
  b.init();
  b.init();
  EXPECT_EQ(starts(), 1);
  sdk->emitUser(sdkUserResult::initFailed);
  ASSERT_TRUE(b.isInitFailed());
  b.init();
  // Traced through: two calls while waiting give one start, the reported failure ends the waiting,
  // and the third call gives the second start and clears the failed state at once.
  EXPECT_EQ(starts(), 2);
  EXPECT_FALSE(b.isInitFailed());
  sdk->emitUser(sdkUserResult::initSucceeded);
  EXPECT_TRUE(b.isInit());
}

std::string base64(const std::string& text) {
  return engine::Digest::base64Encode(text);
}

TEST_F(AgentTest, ResultCodesOfTheUserPluginBecomeTheLoginResultAndTheFlags) {
  using R = sdkUserResult;
  // The defaults describe a report that changes nothing, so a row lists only what its code is
  // expected to set; "unknown code" leaves all of them as they are.
  struct Case {
    const char* what;
    int code;
    std::string message;
    std::optional<int> loginResult = std::nullopt;
    bool loginSuccess = false, hasData = false, switchAccount = false, switchAccountFail = false,
         logoutSuccess = false;
  };
  const std::string goodData = base64("{passport='p4ssp0rt-abc',comefrom=7}");
  // A reported success counts only if its message decodes to a record. For example "12" is valid
  // Base64 content but a plain number, so the result becomes loginNetworkError, with no data and
  // no success. The row with os.exit checks that the text is read as data and not run.
  const Case cases[] = {
      {"login with valid data", toInt(R::loginSucceeded), goodData, toInt(R::loginSucceeded), true, true},
      {"login, not Base64", toInt(R::loginSucceeded), "%%%not*base64%%%", toInt(R::loginNetworkError)},
      {"login, Base64 of no record", toInt(R::loginSucceeded), base64("12"), toInt(R::loginNetworkError)},
      {"login, Base64 of broken text", toInt(R::loginSucceeded), base64("{passport='x'"),
       toInt(R::loginNetworkError)},
      {"login, Base64 of code", toInt(R::loginSucceeded), base64("{passport=os.exit(1)}"),
       toInt(R::loginNetworkError)},
      {"login cancelled", toInt(R::loginCancelled), "", toInt(R::loginCancelled)},
      {"login failed", toInt(R::loginFailed), "", toInt(R::loginFailed)},
      {"login not needed", toInt(R::loginNotNeeded), "", toInt(R::loginNotNeeded)},
      {"login network error", toInt(R::loginNetworkError), "", toInt(R::loginNetworkError)},
      {"logout", toInt(R::logoutSucceeded), "", std::nullopt, false, false, false, false, true},
      {"account switch", toInt(R::accountSwitchSucceeded), "", std::nullopt, false, false, true},
      {"account switch failure", toInt(R::accountSwitchFailed), "", std::nullopt, false, false, false, true},
      {"logout failure", toInt(R::logoutFailed), ""},
      {"unknown code", 77, "whatever"},
  };
  std::vector<std::string> reported;
  // Collects what the parser would pass on as a failed body. It has to stay empty even for the
  // broken messages, since such a body would carry account data.
  setParseFailureHandler([&](std::string_view body) { reported.emplace_back(body); });
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    logged.clear();
    // A new bridge for each row, so no flag set by one code can show up in the next.
    agentManager& a = ready();
    // Joining before the checks means the report is already waiting when the first getter asks for
    // it.
    std::thread([&] { sdk->emitUser(c.code, c.message); }).join();
    EXPECT_EQ(a.getLoginResult(), c.loginResult);
    EXPECT_EQ(a.isLoginSuccess(), c.loginSuccess);
    // Must be an ASSERT, because the lines below dereference the data.
    ASSERT_EQ(a.getLoginData().has_value(), c.hasData);
    if (c.hasData) {
      EXPECT_EQ((*a.getLoginData())["passport"].asString(), "p4ssp0rt-abc");
      EXPECT_EQ((*a.getLoginData())["comefrom"].asInt(), 7);
    }
    EXPECT_EQ(a.getSwitchAccount(), c.switchAccount);
    EXPECT_EQ(a.getSwitchAccountFail(), c.switchAccountFail);
    EXPECT_EQ(a.getLogoutSuccess(), c.logoutSuccess);
    // The account data goes nowhere: not to the console, not to the server's failure report.
    if (!c.message.empty()) {
      EXPECT_FALSE(loggedAnything(c.message));
    }
    EXPECT_FALSE(loggedAnything("p4ssp0rt"));
    EXPECT_FALSE(loggedAnything("passport="));
    EXPECT_TRUE(reported.empty());
  }
}

TEST_F(AgentTest, ResultsStayUntilClearedAndALaterOneOverwritesAnUnreadOne) {
  agentManager& a = ready();
  sdk->emitUser(sdkUserResult::loginCancelled);
  sdk->emitUser(sdkUserResult::loginSucceeded, base64("{passport='someone',comefrom=1}"));
  // Two reports came before anyone asked. They are taken in order and share one result, so the
  // cancellation is replaced by the success.
  EXPECT_TRUE(a.isLoginSuccess());
  a.resetLoginResult();
  EXPECT_EQ(a.getLoginResult(), std::nullopt);
  EXPECT_EQ(a.getLoginResult(), std::nullopt);
  EXPECT_TRUE(a.getLoginData().has_value());  // the data of the last successful login stays

  sdk->emitUser(sdkUserResult::accountSwitchSucceeded);
  EXPECT_TRUE(a.getSwitchAccount());
  // Reading a flag does not clear it; only the matching reset does.
  EXPECT_TRUE(a.getSwitchAccount());
  // A report that arrives after the flag was read survives the clearing that follows the read.
  sdk->emitUserFromThread(sdkUserResult::accountSwitchSucceeded);
  // The second report is still waiting when this reset clears the first, so the next read takes it
  // in and is true again. The reset after that finds nothing waiting, and the flag stays false.
  a.resetSwitchAccount();
  EXPECT_TRUE(a.getSwitchAccount());
  a.resetSwitchAccount();
  EXPECT_FALSE(a.getSwitchAccount());

  sdk->emitUser(sdkUserResult::accountSwitchFailed);
  sdk->emitUser(sdkUserResult::logoutSucceeded);
  // These two reports have a flag each, so the later one does not overwrite the earlier as login
  // results do.
  EXPECT_TRUE(a.getSwitchAccountFail());
  EXPECT_TRUE(a.getLogoutSuccess());
  a.resetSwitchAccountFail();
  a.resetLogoutSuccess();
  EXPECT_FALSE(a.getSwitchAccountFail());
  EXPECT_FALSE(a.getLogoutSuccess());
}

TEST_F(AgentTest, LogoutSendsTheAnalyticsLogoutThenThePluginsLogoutOnlyWhileLoggedIn) {
  struct Case {
    const char* what;
    bool logined, analyticsLoginFirst, supportsLogout;
    Calls calls;
  };
  // The two calls depend on different things: the analytics record needs an account from an
  // earlier analyticsLogin(), the plugin call needs a channel that supports it. Neither is made
  // when nobody is logged in, even if an account is known.
  const Case cases[] = {
      {"logged in", true, true, true, {"analytics.setAccount", "user.logout"}},
      {"no account record sent yet", true, false, true, {"user.logout"}},
      {"channel without a logout call", true, true, false, {"analytics.setAccount"}},
      {"nobody logged in", false, true, true, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    agentManager& a = ready({.supportsLogout = c.supportsLogout});
    sdk->logined = c.logined;
    if (c.analyticsLoginFirst) a.analyticsLogin("user1", "Hero", "12", "30", "1", "7");
    // analyticsLogin() sends a setAccount record of its own, which must not be counted as part of
    // the logout.
    sdk->clearCalls();
    a.logout();
    EXPECT_EQ(sdk->calls(), c.calls);
    if (!c.calls.empty() && c.calls.front() == "analytics.setAccount") {
      // The logout repeats the account kept from analyticsLogin(): level 12, age 30, server 7.
      // Account_Operate is "1" here and "0" for a login, and the gender passed as "1" is still
      // sent as "0".
      EXPECT_EQ(sdk->analyticsRecords().front(), (sdkRecord{{"call", "analytics.setAccount"},
                                                            {"Account_Id", "user1"},
                                                            {"Account_Name", "Hero"},
                                                            {"Account_Type", "0"},
                                                            {"Account_Level", "12"},
                                                            {"Account_Age", "30"},
                                                            {"Account_Operate", "1"},
                                                            {"Account_Gender", "0"},
                                                            {"Server_Id", "7"}}));
    }
  }
}

TEST_F(AgentTest, PaySendsTheChargeRequestResetsThePayingStateAndHandsTheOrderOver) {
  agentManager& a = ready();
  Value order = *parsePayloadRecord("{EXT='ORD-20261230-77',Product_Name='60金锭',Product_Price=6,Sign='x'}");
  a.pay(order);
  EXPECT_EQ(sdk->calls(), (Calls{"analytics.onChargeRequest", "pay_a.resetPayState", "pay_a.payForProduct"}));
  // The virtual amount is ten times the price, so 6 becomes 60. It is worked out from the price,
  // not read from the product name.
  EXPECT_EQ(sdk->analyticsRecords().at(0), (sdkRecord{{"call", "analytics.onChargeRequest"},
                                                      {"Order_Id", "ORD-20261230-77"},
                                                      {"Product_Name", "60金锭"},
                                                      {"Currency_Amount", "6"},
                                                      {"Currency_Type", "CNY"},
                                                      {"Payment_Type", "android"},
                                                      {"Virtual_Currency_Amount", "60"}}));
  ASSERT_TRUE(sdk->paidOrder.has_value());
  // The plugin gets the whole order, including the Sign field that analytics does not receive.
  EXPECT_EQ(*sdk->paidOrder, order);

  // The payment plugin's results, also from another thread, go to analytics with the kept order id.
  sdk->clearCalls();
  sdk->emitPayFromThread(sdkPayResult::paySucceeded, "ok", "ORD-20261230-77");
  // No order id is given with this report or the next; the id in their records is the one the
  // bridge kept from pay().
  sdk->emitPay(sdkPayResult::payFailed, "card declined");
  sdk->emitPay(sdkPayResult::payCancelled);
  sdk->emitPay(sdkPayResult::payInProgress);
  a.pollResults();
  auto records = sdk->analyticsRecords();
  // Four reports but three records: a payment in progress sends nothing to analytics. The size is
  // asserted first because the records are indexed below.
  ASSERT_EQ(records.size(), 3u);
  EXPECT_EQ(records[0], (sdkRecord{{"call", "analytics.onChargeSuccess"}, {"Order_Id", "ORD-20261230-77"}}));
  EXPECT_EQ(records[1], (sdkRecord{{"call", "analytics.onChargeFail"},
                                   {"Order_Id", "ORD-20261230-77"},
                                   {"Fail_Reason", "Pay failed: card declined"}}));
  EXPECT_EQ(records[2], (sdkRecord{{"call", "analytics.onChargeFail"},
                                   {"Order_Id", "ORD-20261230-77"},
                                   {"Fail_Reason", "Pay cancel"}}));
  EXPECT_TRUE(loggedAnything("pay successed!"));
  EXPECT_FALSE(loggedAnything("ORD-20261230-77"));  // payment orders stay out of the console
  EXPECT_FALSE(loggedAnything("card declined"));
}

TEST_F(AgentTest, APriceThatIsNoNumberGetsNoVirtualAmountAndThePaymentGoesOn) {
  struct Case {
    const char* order;
    std::optional<std::string> virtualAmount;
  };
  // A text price counts if it reads as a number, so '6' gives "60", and 0.5 gives "5". A word, an
  // empty text, a missing price and a nested record all leave the field out rather than sending a
  // zero.
  const Case cases[] = {
      {"{EXT='1',Product_Name='a',Product_Price='6'}", "60"},
      {"{EXT='1',Product_Name='a',Product_Price=0.5}", "5"},
      {"{EXT='1',Product_Name='a',Product_Price='six'}", std::nullopt},
      {"{EXT='1',Product_Name='a',Product_Price=''}", std::nullopt},
      {"{EXT='1',Product_Name='a'}", std::nullopt},
      {"{EXT='1',Product_Name='a',Product_Price={6}}", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.order);
    agentManager& a = ready();
    a.pay(*parsePayloadRecord(c.order));
    // The same three calls are expected for every row: an unusable price costs only the virtual
    // amount, never the payment.
    EXPECT_EQ(sdk->calls(),
              (Calls{"analytics.onChargeRequest", "pay_a.resetPayState", "pay_a.payForProduct"}));
    sdkRecord request = sdk->analyticsRecords().at(0);
    auto found = request.find("Virtual_Currency_Amount");
    // Turns a missing field into nullopt, so that absent and empty stay distinct in the
    // comparison.
    EXPECT_EQ(found == request.end() ? std::nullopt : std::optional<std::string>(found->second),
              c.virtualAmount);
  }
}

TEST_F(AgentTest, WithoutOptionalPluginsTheirCallsAreSkipped) {
  agentManager& a = ready({.payPlugin = false, .analyticsPlugin = false, .supportsToolBar = false});
  sdk->logined = true;
  a.pay(*parsePayloadRecord("{EXT='1',Product_Price=6}"));
  a.analyticsLogin("u", "n", "1", "2", "3", "4");
  a.logError("0", "boom");
  a.startSession();
  a.showToolBar();
  a.hideToolBar();
  EXPECT_EQ(sdk->calls(), Calls{});
  // The login plugin is still there, so logout() reaches it and merely drops the analytics record
  // that would have come first.
  a.logout();
  EXPECT_EQ(sdk->calls(), Calls{"user.logout"});
}

TEST_F(AgentTest, AnalyticsRecordsToolbarAndErrorLog) {
  agentManager& a = ready();
  a.setAccount("acc", "Name", "3", "20", "2", "5", "0");
  a.analyticsLogin("acc", "Name", "3", "20", "1", "5");
  a.logError("0", "stack");
  a.logEvent("ev");
  a.showToolBar();
  a.hideToolBar();
  EXPECT_EQ(sdk->calls(), (Calls{"analytics.setAccount", "analytics.setAccount", "analytics.logError",
                                 "analytics.logEvent", "user.showToolBar(topLeft)", "user.hideToolBar"}));
  for (const sdkRecord& r : {sdk->analyticsRecords()[0], sdk->analyticsRecords()[1]}) {
    EXPECT_EQ(r.at("Account_Type"), "0");
    EXPECT_EQ(r.at("Account_Gender"), "0");  // whatever gender is passed
    EXPECT_EQ(r.at("Account_Operate"), "0");
  }
  EXPECT_EQ(sdk->analyticsRecords()[2],
            (sdkRecord{{"call", "analytics.logError"}, {"id", "0"}, {"text", "stack"}}));
}

TEST_F(AgentTest, ExitStopsTheSessionUnloadsThePluginsAndDropsLaterReports) {
  agentManager& a = ready();
  // Set so that logout() has a user to log out; its silence after exit() is then due to the exit.
  sdk->logined = true;
  a.exit();
  EXPECT_EQ(sdk->calls(), (Calls{"analytics.stopSession", "manager.unloadAllPlugins"}));
  sdk->clearCalls();
  sdk->emitUserFromThread(sdkUserResult::accountSwitchSucceeded);
  EXPECT_FALSE(a.getSwitchAccount());
  a.login();
  a.logout();
  a.pay(*parsePayloadRecord("{EXT='1',Product_Price=6}"));
  EXPECT_EQ(sdk->calls(), Calls{});

  // A report that comes after the bridge itself is gone is dropped too.
  agentManager& b = ready();
  (void)b;
  bridge.reset();
  // No expectation follows. The fixture still holds the SDK while the bridge is destroyed, so the
  // point is that this report runs without touching the bridge.
  sdk->emitUserFromThread(sdkUserResult::logoutSucceeded);
}

TEST(sdkSettingsTest, ReadsNameValueLinesAndNamesTheSettingsThatAreOff) {
  // Covers a blank line, blanks around a name and a value, a Windows line ending, a line without
  // an equals sign, an unknown name and a last line with no line break.
  sdkSettings s = sdkSettings::parse(
      "# comment\n\n appKey = 0A1B2C3D-4E5F-6A7B-8C9D-0E1F2A3B4C5D "
      "\r\nappSecret=0123456789abcdef0123456789abcdef\n"
      "privateKey=FEDCBA9876543210FEDCBA9876543210\nloginServer=http://10.0.0.1:1008/login\nnoise\nother=1");
  EXPECT_EQ(s.appKey, "0A1B2C3D-4E5F-6A7B-8C9D-0E1F2A3B4C5D");
  EXPECT_EQ(s.loginServer, "http://10.0.0.1:1008/login");
  EXPECT_TRUE(s.problems().empty());

  // Each value is off in one way: letter case for the first two, 16 characters instead of 32 for
  // privateKey, and port 8080 instead of 1008 for loginServer. problems() gives back the names and
  // not the values, so the list holds no credential.
  sdkSettings off = sdkSettings::parse(
      "appKzw=4s5c3t3q-5h1u-5s7o-5i0g-3q2j7f8x0o4a\najnVivhcb=3666398023JYOCTS8771827177HCSBVQ\n"
      "privateKey=FEDCBA9876543210\nloginServer=http://10.0.0.1:8080/login\n");
  EXPECT_EQ(off.problems(), (std::vector<std::string>{"appKey", "appSecret", "privateKey", "loginServer"}));
}

TEST(sdkSettingsTest, TheBuildWritesItsSettingsFileNextToTheResources) {
  // The default build leaves every credential empty; the file and its four names are there all the same.
  std::optional<sdkSettings> s = sdkSettings::load();
  ASSERT_TRUE(s.has_value());
  std::optional<std::string> text =
      engine::Files::shared().readFile(engine::Files::shared().fullPathFor(SDK_SETTINGS_FILE));
  ASSERT_TRUE(text.has_value());
  for (const char* name : {"appKey=", "appSecret=", "privateKey=", "loginServer="}) {
    EXPECT_NE(text->find(name), std::string::npos) << name;
  }
  std::filesystem::perms perms =
      std::filesystem::status(engine::Files::shared().fullPathFor(SDK_SETTINGS_FILE)).permissions();
  // Only the owner may have rights on the file. Mode 0600 leaves nothing under this mask, while
  // 0644 would leave 0044 and fail.
  EXPECT_EQ(perms & (std::filesystem::perms::group_all | std::filesystem::perms::others_all),
            std::filesystem::perms::none);
}

}  // namespace
