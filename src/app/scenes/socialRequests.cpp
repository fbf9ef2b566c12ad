#include "app/scenes/socialRequests.h"

#include "app/common/Body.h"
#include "app/common/cmd.h"
#include "app/common/net.h"

namespace {

bool sendBody(int msg, const Body& body) {
  std::optional<std::string> text = body.str();
  if (!text) return false;
  net::getInstance().sendPacket(msg, *text);
  return true;
}

}  // namespace

void sendChatPage() {
  net::getInstance().sendPacket(CMD_CHAT_PAGE, "{}");
}

void sendChatGuyList() {
  net::getInstance().sendPacket(CMD_CHAT_GUY_LIST, "{}");
}

bool sendWorldChat(std::string_view text) {
  return sendBody(CMD_MSG_CHAT, Body().quoted("msg", text));
}

bool sendWhisper(long long idx, std::string_view text) {
  return sendBody(CMD_MSG_WHISPER, Body().field("idx", idx).quoted("msg", text));
}
