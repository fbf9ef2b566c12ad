#include "app/scenes/offerRequests.h"

#include <cmath>

#include "app/common/Body.h"
#include "app/common/cmd.h"
#include "app/common/net.h"

void sendRechargeList() {
  net::getInstance().sendPacket(CMD_RECHARGE_LIST, "{}", true);
}

bool isOfferPrice(const Value& rmb) {
  if (!rmb.isNumber()) return false;
  const double amount = rmb.asNumber(0);
  return std::isfinite(amount) && amount > 0;
}

bool sendRechargeRmb(const Value& rmb) {
  if (!isOfferPrice(rmb)) return false;
  std::optional<std::string> body = Body().field("rmb", rmb).str();
  if (!body) return false;
  net::getInstance().sendPacket(CMD_RECHARGE_RMB, *body);
  return true;
}
