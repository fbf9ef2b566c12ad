/*
 * Sends the sect screens' requests over the shared connection: fixed "{}" bodies directly, and
 * those naming an id through one helper that refuses an id it cannot write.
 */
#include "app/scenes/familyRequests.h"

#include <optional>
#include <string>

#include "app/common/Body.h"
#include "app/common/Value.h"
#include "app/common/cmd.h"
#include "app/common/net.h"

namespace {

// True tells only that the packet was handed to the connection; the outcome of the send is not
// looked at.
bool sendId(int cmd, const Value& idx, bool overlay) {
  if (!idx.isNumber()) return false;
  std::optional<std::string> body = Body().bare("idx", idx).str();
  if (!body) return false;
  net::getInstance().sendPacket(cmd, *body, overlay);
  return true;
}

}  // namespace

void sendFamilyPage() {
  net::getInstance().sendPacket(CMD_FAMILY_PAGE, "{}");
}

bool sendFamilyToplist(const Value& idx) {
  return sendId(CMD_RANK_FAMILY_TOPLIST, idx, true);
}

void sendFamilyList() {
  net::getInstance().sendPacket(CMD_RANK_FAMILY_LIST, "{}", true);
}

void sendFamilyPayList() {
  net::getInstance().sendPacket(CMD_FAMILY_PAY_LIST, "{}");
}

bool sendFamilyPay(const Value& idx) {
  return sendId(CMD_FAMILY_PAY, idx, false);
}
