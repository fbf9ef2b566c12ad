// One payment plugin of the channel SDK. The SDK owns it; the pointer the manager hands out stays
// valid until the manager unloads its plugins.
#pragma once

#include <functional>
#include <string>

#include "app/common/Value.h"

class sdkPayPlugin {
 public:
  // Called by the SDK with a result code (sdkPayResult), its message and extra data. The SDK may call
  // it on any thread.
  using ResultListener = std::function<void(int code, const std::string& message, const std::string& extra)>;

  virtual ~sdkPayPlugin() = default;

  virtual void setResultListener(ResultListener listener) = 0;
  // The plugin refuses a new payment while it believes one is still running; this clears that belief.
  virtual void resetPayState() = 0;
  // Starts the payment of an order as the game server issued it.
  virtual void payForProduct(const Value& order) = 0;
};
