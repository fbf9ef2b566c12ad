/*
 * Turns offer-screen actions into command packets on the shared net connection. Requests without
 * parameters send a fixed empty record, while the others build their body with Body first. Payment
 * amounts and gift codes are checked before anything is sent, and a refusal goes back to the
 * caller as false or a tip text.
 */
#include "app/scenes/offerRequests.h"

#include <cmath>

#include "app/common/Body.h"
#include "app/common/cmd.h"
#include "app/common/functions.h"
#include "app/common/net.h"

namespace {

void sendWithKind(int cmd, long line) {
  // When the writer yields no body, nothing is sent and the caller is not told.
  if (std::optional<std::string> body = Body().field("kind", line).str()) net::getInstance().sendPacket(cmd, *body);
}

bool asciiLetter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool asciiDigit(char c) {
  return c >= '0' && c <= '9';
}

}  // namespace

void sendRechargeList() {
  net::getInstance().sendPacket(CMD_RECHARGE_LIST, "{}", true);
}

bool isOfferPrice(const Value& rmb) {
  if (!rmb.isNumber()) return false;
  const double amount = rmb.asNumber(0);
  // Infinity would pass the comparison alone, so finiteness is tested too.
  return std::isfinite(amount) && amount > 0;
}

bool sendRechargeRmb(const Value& rmb) {
  if (!isOfferPrice(rmb)) return false;
  // Writes the original Value, not the double used for checking. True later means handed to the
  // connection, not accepted by the server.
  std::optional<std::string> body = Body().field("rmb", rmb).str();
  if (!body) return false;
  net::getInstance().sendPacket(CMD_RECHARGE_RMB, *body);
  return true;
}

void sendLimitBuy() {
  net::getInstance().sendPacket(CMD_LIMIT_BUY, "{}");
}

void sendMonthCard() {
  net::getInstance().sendPacket(CMD_MONTH_CARD, "{}");
}

void sendVipWelfare() {
  net::getInstance().sendPacket(CMD_VIP_WELFARE, "{}");
}

void sendLimitBuyGet(long line) {
  sendWithKind(CMD_LIMIT_BUY_GET, line);
}

void sendMonthCardGet() {
  net::getInstance().sendPacket(CMD_MONTH_CARD_GET, "{}");
}

void sendVipWelfareGet(long line) {
  sendWithKind(CMD_VIP_WELFARE_GET, line);
}

std::string cdkeyAfterEditing(std::string_view typed) {
  const std::string text = trimBlanks(typed);
  if (text.size() <= CDKEY_MAX_BYTES) return text;
  return text.substr(0, static_cast<std::size_t>(getlenutf8(text, static_cast<int>(CDKEY_MAX_BYTES))));
}

std::optional<std::string> cdkeyRefusal(std::string_view typed) {
  const std::string code = trimBlanks(typed);
  if (code.empty()) return std::string(TIP_CDKEY_EMPTY);
  // Bytes of multi-byte UTF-8 characters fall outside both ranges, so a full-width digit is
  // refused, as is an inner blank.
  for (char c : code)
    if (!asciiLetter(c) && !asciiDigit(c)) return std::string(TIP_CDKEY_WRONG);
  return std::nullopt;
}

std::string cdkeyBody(std::string_view code) {
  Body body;
  if (!code.empty() && asciiLetter(code.front()))
    body.bare("cdkey", Value(code));
  else
    body.quoted("cdkey", code);
  return body.str().value_or("{}");
}

std::optional<std::string> sendCdkey(std::string_view typed) {
  if (std::optional<std::string> tip = cdkeyRefusal(typed)) return tip;
  // The check ran on a trimmed copy, so the text is trimmed again here.
  net::getInstance().sendPacket(CMD_GET_CDKEY, cdkeyBody(trimBlanks(typed)));
  return std::nullopt;
}
