#include "app/scenes/worldRequests.h"

#include "app/common/Body.h"
#include "app/common/cmd.h"
#include "app/common/net.h"

void sendFightPage() {
  net::getInstance().sendPacket(CMD_FIGHT_PAGE, "{}", true);
}

void sendTollgateList() {
  net::getInstance().sendPacket(CMD_TOLLGATE_LIST, "{}");
}

void sendFightReport() {
  net::getInstance().sendPacket(CMD_FIGHT_REPORT, "{}");
}

bool sendPlaceMove(int cmd, const Value& value) {
  std::optional<std::string> body = Body().bare("value", value).str();
  if (!body) return false;
  net::getInstance().sendPacket(cmd, *body);
  return true;
}

void sendMapNpcs() {
  net::getInstance().sendPacket(CMD_MAP_NPCS, "{}");
}
