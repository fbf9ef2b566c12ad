// The channel SDK's manager: the entry to the SDK of the distribution channel a phone build is made
// for. It is initialised with the application's credentials, loads its plugins and hands them out.
// Desktop builds link no SDK and have no manager.
#pragma once

#include <map>
#include <string>

#include "app/sdk/sdkAnalyticsPlugin.h"
#include "app/sdk/sdkPayPlugin.h"
#include "app/sdk/sdkUserPlugin.h"

class sdkManager {
 public:
  virtual ~sdkManager() = default;

  // appKey, appSecret and privateKey identify the application to the channel; loginServer is the
  // address of the channel's login service.
  virtual void init(const std::string& appKey, const std::string& appSecret, const std::string& privateKey,
                    const std::string& loginServer) = 0;
  virtual void loadAllPlugins() = 0;
  // Every plugin pointer handed out before is invalid afterwards.
  virtual void unloadAllPlugins() = 0;

  // Nullptr when the channel has none.
  virtual sdkUserPlugin* getUserPlugin() = 0;
  // The payment plugins by plugin id.
  virtual std::map<std::string, sdkPayPlugin*> getPayPlugins() = 0;
  virtual sdkAnalyticsPlugin* getAnalyticsPlugin() = 0;

  // The id of the distribution channel, as "110000".
  virtual std::string getChannelId() = 0;
};
