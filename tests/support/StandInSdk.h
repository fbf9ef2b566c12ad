// A scripted channel SDK for tests: it writes down every call the bridge makes, in order, and emits
// the results a test asks for, on the test's thread or on a thread of its own as a real SDK may.
#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/common/Value.h"
#include "app/sdk/sdkManager.h"

class StandInSdk : public sdkManager {
 public:
  struct Options {
    bool userPlugin = true;
    bool payPlugin = true;
    bool analyticsPlugin = true;
    std::string channelId = "110000";
    bool supportsLogout = true;
    bool supportsToolBar = true;
  };

  explicit StandInSdk(Options options)
      : options(std::move(options)), user(*this), pay(*this, "pay_a"), analytics(*this) {}
  StandInSdk() : StandInSdk(Options{}) {}

  // Every call so far, as "<plugin>.<call>" ("manager.init", "user.logout", "analytics.setAccount").
  std::vector<std::string> calls() {
    std::lock_guard<std::mutex> lock(mutex);
    return callList;
  }
  void clearCalls() {
    std::lock_guard<std::mutex> lock(mutex);
    callList.clear();
    records.clear();
  }
  // The records the analytics plugin received, in order, each with its call's name under "call".
  std::vector<sdkRecord> analyticsRecords() {
    std::lock_guard<std::mutex> lock(mutex);
    return records;
  }

  // Results of the user plugin and the payment plugin, here or from another thread.
  void emitUser(sdkUserResult code, const std::string& message = {}) { emitUser(toInt(code), message); }
  void emitUser(int code, const std::string& message = {}) {
    if (user.listener) user.listener("standin_user", code, message);
  }
  void emitUserFromThread(sdkUserResult code, const std::string& message = {}) {
    std::thread([this, code, message] { emitUser(code, message); }).join();
  }
  void emitPay(sdkPayResult code, const std::string& message = {}, const std::string& extra = {}) {
    if (pay.listener) pay.listener(toInt(code), message, extra);
  }
  void emitPayFromThread(sdkPayResult code, const std::string& message = {}, const std::string& extra = {}) {
    std::thread([this, code, message, extra] { emitPay(code, message, extra); }).join();
  }

  bool logined = false;
  std::vector<std::string> initArguments;
  std::optional<Value> paidOrder;

  // sdkManager
  void init(const std::string& appKey, const std::string& appSecret, const std::string& privateKey,
            const std::string& loginServer) override {
    record("manager.init");
    initArguments = {appKey, appSecret, privateKey, loginServer};
  }
  void loadAllPlugins() override { record("manager.loadAllPlugins"); }
  void unloadAllPlugins() override { record("manager.unloadAllPlugins"); }
  sdkUserPlugin* getUserPlugin() override { return options.userPlugin ? &user : nullptr; }
  std::map<std::string, sdkPayPlugin*> getPayPlugins() override {
    if (!options.payPlugin) return {};
    return {{"pay_b", &spare}, {"pay_a", &pay}};
  }
  sdkAnalyticsPlugin* getAnalyticsPlugin() override { return options.analyticsPlugin ? &analytics : nullptr; }
  std::string getChannelId() override { return options.channelId; }

 private:
  void record(std::string call) {
    std::lock_guard<std::mutex> lock(mutex);
    callList.push_back(std::move(call));
  }
  void record(std::string call, sdkRecord data) {
    std::lock_guard<std::mutex> lock(mutex);
    data["call"] = call;
    callList.push_back(std::move(call));
    records.push_back(std::move(data));
  }

  struct User : sdkUserPlugin {
    explicit User(StandInSdk& sdk) : sdk(sdk) {}
    std::string getPluginName() override { return "standin_user"; }
    void setActionListener(ActionListener l) override {
      sdk.record("user.setActionListener");
      listener = std::move(l);
    }
    void login() override { sdk.record("user.login"); }
    bool isLogined() override { return sdk.logined; }
    bool isFunctionSupported(const std::string& name) override {
      return name == "logout" ? sdk.options.supportsLogout : sdk.options.supportsToolBar;
    }
    void logout() override { sdk.record("user.logout"); }
    void showToolBar(sdkToolBarPlace place) override {
      sdk.record(place == sdkToolBarPlace::topLeft ? "user.showToolBar(topLeft)" : "user.showToolBar(other)");
    }
    void hideToolBar() override { sdk.record("user.hideToolBar"); }
    StandInSdk& sdk;
    ActionListener listener;
  };

  struct Pay : sdkPayPlugin {
    Pay(StandInSdk& sdk, std::string name) : sdk(sdk), name(std::move(name)) {}
    void setResultListener(ResultListener l) override {
      sdk.record(name + ".setResultListener");
      listener = std::move(l);
    }
    void resetPayState() override { sdk.record(name + ".resetPayState"); }
    void payForProduct(const Value& order) override {
      sdk.record(name + ".payForProduct");
      sdk.paidOrder = order;
    }
    StandInSdk& sdk;
    std::string name;
    ResultListener listener;
  };

  struct Analytics : sdkAnalyticsPlugin {
    explicit Analytics(StandInSdk& sdk) : sdk(sdk) {}
    void setCaptureUncaughtException(bool capture) override {
      sdk.record(capture ? "analytics.captureExceptions" : "analytics.noCapture");
    }
    void setDebugMode(bool debug) override {
      sdk.record(debug ? "analytics.debugMode" : "analytics.noDebugMode");
    }
    void startSession() override { sdk.record("analytics.startSession"); }
    void stopSession() override { sdk.record("analytics.stopSession"); }
    void logError(const std::string& errorId, const std::string& text) override {
      sdk.record("analytics.logError", {{"id", errorId}, {"text", text}});
    }
    void logEvent(const std::string& eventId) override {
      sdk.record("analytics.logEvent", {{"id", eventId}});
    }
    void setAccount(const sdkRecord& account) override { sdk.record("analytics.setAccount", account); }
    void onChargeRequest(const sdkRecord& request) override {
      sdk.record("analytics.onChargeRequest", request);
    }
    void onChargeSuccess(const std::string& orderId) override {
      sdk.record("analytics.onChargeSuccess", {{"Order_Id", orderId}});
    }
    void onChargeFail(const sdkRecord& failure) override { sdk.record("analytics.onChargeFail", failure); }
    StandInSdk& sdk;
  };

  Options options;
  std::mutex mutex;
  std::vector<std::string> callList;
  std::vector<sdkRecord> records;
  User user;
  // The bridge takes the first payment plugin by id, "pay_a", and leaves "pay_b" alone.
  Pay pay;
  Pay spare{*this, "pay_b"};
  Analytics analytics;
};
