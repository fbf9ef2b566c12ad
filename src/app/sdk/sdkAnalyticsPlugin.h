// The channel SDK's analytics plugin. The SDK owns it; the pointer the manager hands out stays valid
// until the manager unloads its plugins. Every record value is text.
#pragma once

#include <map>
#include <string>

using sdkRecord = std::map<std::string, std::string>;

class sdkAnalyticsPlugin {
 public:
  virtual ~sdkAnalyticsPlugin() = default;

  virtual void setCaptureUncaughtException(bool capture) = 0;
  virtual void setDebugMode(bool debug) = 0;
  virtual void startSession() = 0;
  virtual void stopSession() = 0;
  virtual void logError(const std::string& errorId, const std::string& text) = 0;
  virtual void logEvent(const std::string& eventId) = 0;

  // Account_Id, Account_Name, Account_Type, Account_Level, Account_Age, Account_Operate,
  // Account_Gender, Server_Id.
  virtual void setAccount(const sdkRecord& account) = 0;
  // Order_Id, Product_Name, Currency_Amount, Currency_Type, Payment_Type, Virtual_Currency_Amount.
  virtual void onChargeRequest(const sdkRecord& request) = 0;
  virtual void onChargeSuccess(const std::string& orderId) = 0;
  // Order_Id, Fail_Reason.
  virtual void onChargeFail(const sdkRecord& failure) = 0;
};
