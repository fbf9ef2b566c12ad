/*
 * Sends the social requests in two ways. Those that go through sendBody report whether the link
 * took them, judged by the state of the client after the send; the others hand their packet to the
 * connection and learn nothing about the link.
 */
#include "app/scenes/socialRequests.h"

#include "app/common/Body.h"
#include "app/common/cmd.h"
#include "app/common/net.h"
#include "framework/net/SocketTCP.h"

namespace {

// True when the command went out on the link. A link that is down (or a send that fails) makes the
// connection let the client go and start a new one, so the client after the send tells.
bool sendBody(int msg, const Body& body) {
  std::optional<std::string> text = body.str();
  if (!text) return false;
  net& n = net::getInstance();
  // A shared copy, not a raw pointer: it keeps the old client alive through the send, so a new
  // client cannot turn up at the same address and pass for it.
  const std::shared_ptr<SocketTCP> before = n.socket;
  n.sendPacket(msg, *text);
  // All three must hold: there was a client, the send did not replace it, and it is connected.
  // With client A before and client B after, the answer is false even if B is already up.
  return before && n.socket == before && before->isConnect();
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

bool sendPlayerInfo(bool fromChat, const Value& idx) {
  // Refused before a body is built, so an id that came as text is not sent either.
  if (!idx.isNumber()) return false;
  std::optional<std::string> body = Body().bare("idx", idx).str();
  if (!body) return false;
  net::getInstance().sendPacket(fromChat ? CMD_DB_PLAYER_INFO : CMD_RANK_PLAYER_INFO, *body, true);
  // True says only that the body was written and handed over; unlike sendBody, the link is not
  // looked at.
  return true;
}

bool sendFriendAdd(const Value& idx, std::string_view name) {
  if (!idx.isNumber()) return false;
  return sendBody(CMD_FRIEND_ADD, Body().bare("idx", idx).quoted("name", name));
}

void sendMailList() {
  net::getInstance().sendPacket(CMD_MAIL_LIST, "{}", true);
}

bool sendMailOpen(long long idx) {
  return sendBody(CMD_MAIL_OPEN, Body().field("idx", idx));
}

bool sendMailGetItem(long long idx) {
  return sendBody(CMD_MAIL_GET_ITEM, Body().field("idx", idx));
}

bool sendMailDel(long long idx) {
  return sendBody(CMD_MAIL_DEL, Body().field("idx", idx));
}

void sendFriendList() {
  net::getInstance().sendPacket(CMD_FRIEND_LIST, "{}", true);
}

bool sendFriendDetail(long long idx) {
  return sendBody(CMD_FRIEND_DETAIL, Body().field("idx", idx));
}

bool sendFriendDel(long long idx) {
  return sendBody(CMD_FRIEND_DEL, Body().field("idx", idx));
}
