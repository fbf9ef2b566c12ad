// What the offer screens send: the recharge screen's list of offers and payment orders, the activity
// screen's pages, claims and gift code. Each body is written by the body writer on the one connection;
// amounts go back exactly as the server named them.
#pragma once

#include <optional>
#include <string>
#include <string_view>

class Value;

// ---- The recharge screen
// CMD_RECHARGE_LIST "{}" with the wait overlay: the offers.
void sendRechargeList();
// CMD_RECHARGE_RMB "{rmb=<amount>}" without the overlay: a payment order for that amount. False, and
// nothing sent, when the amount is not a number above 0.
bool sendRechargeRmb(const Value& rmb);

// A price of an offer: a number above 0 (what a buy button may send).
bool isOfferPrice(const Value& rmb);

// ---- The activity screen, none under the wait overlay
// The pages' requests, "{}".
void sendLimitBuy();
void sendMonthCard();
void sendVipWelfare();
// The claims and purchases: "{kind=<line>}" for a line of the daily buy or the VIP welfare, "{}" for
// the month card.
void sendLimitBuyGet(long line);
void sendMonthCardGet();
void sendVipWelfareGet(long line);

// ---- The gift code
inline constexpr std::size_t CDKEY_MAX_BYTES = 20;
inline constexpr const char* TIP_CDKEY_EMPTY = "少侠，请输入CDKEY...";
inline constexpr const char* TIP_CDKEY_WRONG = "少侠，请输入正确的CDKEY...";

// The typed text as editing leaves it: trimmed, then cut to its first 20 bytes at a whole character.
std::string cdkeyAfterEditing(std::string_view typed);
// What the confirm button does with the typed text: the tip to show when it is no code (empty after
// trimming, or holding anything but ASCII letters and digits), nothing when it is one.
std::optional<std::string> cdkeyRefusal(std::string_view typed);
// The body of CMD_GET_CDKEY for a code of letters and digits: "{cdkey=<code>}" bare when it starts
// with a letter, "{cdkey='<code>'}" when it starts with a digit (so "123", "1e5" or "0x1F" reach the
// server as the text typed, never as a number).
std::string cdkeyBody(std::string_view code);
// Checks the typed text and sends CMD_GET_CDKEY; the tip when it refused, nothing when it sent.
std::optional<std::string> sendCdkey(std::string_view typed);
