#include "app/scenes/worldRequests.h"

#include "app/common/Body.h"
#include "app/common/cmd.h"
#include "app/common/net.h"
#include "app/data/recordNumbers.h"
#include "engine/core/Logger.h"

void sendEnterWorld() {
  ENGINE_LOG_INFO("net:sendPacket(CMD_ENTER_WORLD)，进入世界");
  net::getInstance().sendPacket(CMD_ENTER_WORLD, "{}");
}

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

bool sendLookCharacter(const Value& id) {
  std::optional<std::string> body = Body().bare("id", id).str();
  if (!body) return false;
  net::getInstance().sendPacket(CMD_LOOK_CHARACTER, *body);
  return true;
}

bool sendDialogAction(int cmd, const Value& id, const Value& value) {
  const std::optional<long long> whole = wholeNumberOf(id);
  if (!whole) return false;
  std::optional<std::string> body = Body().field("id", *whole).bare("value", value).str();
  if (!body) return false;
  net::getInstance().sendPacket(cmd, *body);
  return true;
}
