// The application shell's view of the channel SDK bridge: what MyApp asks of it, answered by an
// agentManager (the run's `agent` unless told otherwise).
#pragma once

#include "app/sdk/agentManager.h"
#include "app/sdk/shellBridge.h"

// Adapts the shell's interface to an agentManager by plain forwarding and keeps no state of its
// own. Since the reading calls poll the bridge's queue, the shell's regular queries are also what
// moves SDK results forward.
class agentShellBridge : public shellBridge {
 public:
  // Only a reference is kept, so the given bridge must outlive this object. The default argument
  // is evaluated at each call that omits it, and the first such call may create the instance.
  explicit agentShellBridge(agentManager& bridge = agent()) : bridge(bridge) {}

  // No platform is passed, so the bridge takes the name from the platform layer.
  void init() override { bridge.init(); }
  std::optional<std::string> getChannelId() override { return bridge.getChannelId(); }
  bool getSwitchAccount() override { return bridge.getSwitchAccount(); }
  void resetSwitchAccount() override { bridge.resetSwitchAccount(); }
  std::optional<int> getLoginResult() override { return bridge.getLoginResult(); }
  void resetLoginResult() override { bridge.resetLoginResult(); }
  // Lets the shell compare getLoginResult() with this code without knowing the SDK's enum.
  int loginFailedCode() const override { return toInt(sdkUserResult::loginFailed); }
  bool getSwitchAccountFail() override { return bridge.getSwitchAccountFail(); }
  void resetSwitchAccountFail() override { bridge.resetSwitchAccountFail(); }
  bool getLogoutSuccess() override { return bridge.getLogoutSuccess(); }
  void resetLogoutSuccess() override { bridge.resetLogoutSuccess(); }
  void logout() override { bridge.logout(); }
  void analyticsLogin(const std::string& user, const std::string& name, const std::string& level,
                      const std::string& age, const std::string& gender,
                      const std::string& comefrom) override {
    bridge.analyticsLogin(user, name, level, age, gender, comefrom);
  }
  void logError(int errorId, const std::string& text) override {
    bridge.logError(std::to_string(errorId), text);
  }
  void exit() override { bridge.exit(); }

 private:
  agentManager& bridge;
};
