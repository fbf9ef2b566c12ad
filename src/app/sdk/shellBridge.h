// What the application shell asks of the channel SDK bridge, and the bridge of the running shell for
// the screens that need it (the settings dialog logs the player out through it). The defaults are the
// desktop's, which has no SDK: no channel id, no flags, and every call does nothing.
#pragma once

#include <memory>
#include <optional>
#include <string>

class shellBridge {
 public:
  virtual ~shellBridge() = default;
  virtual void init() {}
  virtual std::optional<std::string> getChannelId() { return std::nullopt; }
  virtual bool getSwitchAccount() { return false; }
  virtual void resetSwitchAccount() {}
  virtual std::optional<int> getLoginResult() { return std::nullopt; }
  virtual void resetLoginResult() {}
  // The SDK's code for a failed login, compared with getLoginResult().
  virtual int loginFailedCode() const { return -1; }
  virtual bool getSwitchAccountFail() { return false; }
  virtual void resetSwitchAccountFail() {}
  virtual bool getLogoutSuccess() { return false; }
  virtual void resetLogoutSuccess() {}
  virtual void logout() {}
  // The analytics login: account, character name, level, age, gender and login origin.
  virtual void analyticsLogin(const std::string& user, const std::string& name, const std::string& level,
                              const std::string& age, const std::string& gender,
                              const std::string& comefrom) {}
  virtual void logError(int errorId, const std::string& text) {}
  virtual void exit() {}
};

// The bridge of the running shell; a bridge that does nothing while no shell has set one.
shellBridge& shellAgent();
// The shell sets its bridge when it is made and clears it (nullptr) when it goes.
void setShellAgent(std::shared_ptr<shellBridge> bridge);
