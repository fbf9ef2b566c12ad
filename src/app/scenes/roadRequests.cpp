/*
 * Builds each login-road body first and touches the connection only when the writer gave a text,
 * so a value that cannot be written never leaves half a request behind. True means the packet was
 * handed to the connection, not that the server accepted it.
 */
#include "app/scenes/roadRequests.h"

#include "app/common/Body.h"
#include "app/common/Value.h"
#include "app/common/cmd.h"
#include "app/common/net.h"

bool sendLogin(const std::string& passport, const std::string& digest, const Value& from) {
  std::optional<std::string> body =
      Body().quoted("Passport", passport).quoted("pwd", digest).bare("ComeFrom", from).str();
  if (!body) return false;
  net::getInstance().sendPacket(CMD_LOGIN, *body);
  return true;
}

void sendSelectArea(const Value& areaId) {
  if (auto body = Body().bare("AreaID", areaId).str()) net::getInstance().sendPacket(CMD_SELECT_AREA, *body);
}

bool sendSessionLogin(const Value& areaReply) {
  // Checked first, so a reply without a session never becomes a CMD_LOGIN.
  if (!areaReply.has("SessionID")) return false;
  std::optional<std::string> body = Body().bare("SessionID", areaReply["SessionID"]).str();
  if (!body) return false;
  net::getInstance().sendPacket(CMD_LOGIN, *body);
  return true;
}
