// The channel SDK's user plugin: login, logout, account switch and the floating toolbar. The SDK owns
// it; the pointer the manager hands out stays valid until the manager unloads its plugins.
#pragma once

#include <functional>
#include <string>

#include "app/sdk/sdkResult.h"

class sdkUserPlugin {
 public:
  // Called by the SDK with the plugin's name, a result code (sdkUserResult) and the result's message.
  // After a successful login the message carries the account data. The SDK may call it on any thread.
  using ActionListener =
      std::function<void(const std::string& pluginName, int code, const std::string& message)>;

  virtual ~sdkUserPlugin() = default;

  virtual std::string getPluginName() = 0;
  virtual void setActionListener(ActionListener listener) = 0;

  // Starts a login; the result comes through the listener.
  virtual void login() = 0;
  virtual bool isLogined() = 0;

  // Some channels lack some calls: "logout", "showToolBar" and "hideToolBar" are asked for by name.
  virtual bool isFunctionSupported(const std::string& functionName) = 0;
  virtual void logout() = 0;
  virtual void showToolBar(sdkToolBarPlace place) = 0;
  virtual void hideToolBar() = 0;
};
