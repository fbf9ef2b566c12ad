// The result codes that the channel SDK hands to the listeners of its plugins, and the places where
// its floating toolbar can stand. The numbers are the SDK's own; the client never writes them anywhere
// but compares what the SDK reports with them.
#pragma once

// Results of the user plugin: its initialisation, login, logout and account switch.
enum class sdkUserResult : int {
  initSucceeded = 0,
  initFailed = 1,
  loginSucceeded = 2,
  loginNetworkError = 3,
  loginNotNeeded = 4,
  loginFailed = 5,
  loginCancelled = 6,
  logoutSucceeded = 7,
  logoutFailed = 8,
  toolBarOpened = 9,
  toolBarClosed = 10,
  accountSwitchSucceeded = 11,
  accountSwitchFailed = 12,
};

// Results of a payment plugin.
enum class sdkPayResult : int {
  paySucceeded = 0,
  payFailed = 1,
  payCancelled = 2,
  payNetworkError = 3,
  payInProgress = 4,
};

// Where the floating toolbar is shown.
enum class sdkToolBarPlace : int {
  topLeft = 1,
  topRight = 2,
  middleLeft = 3,
  middleRight = 4,
  bottomLeft = 5,
  bottomRight = 6,
};

constexpr int toInt(sdkUserResult code) {
  return static_cast<int>(code);
}
constexpr int toInt(sdkPayResult code) {
  return static_cast<int>(code);
}
