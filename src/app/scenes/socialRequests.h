// What the social screens send: each request written by the body writer and sent on the one
// connection, without the wait overlay. Texts go in as the chat prepared them (chatLines::wireText).
#pragma once

#include <string_view>

// CMD_CHAT_PAGE "{}": the chat page has opened.
void sendChatPage();
// CMD_CHAT_GUY_LIST "{}": the world's player list.
void sendChatGuyList();
// CMD_MSG_CHAT {msg='<text>'}: a world line. False when it did not go out: the body could not be
// written, or the link was down (the connection then reconnects).
bool sendWorldChat(std::string_view text);
// CMD_MSG_WHISPER {idx=<id>,msg='<text>'}: a whisper to a contact; false as above.
bool sendWhisper(long long idx, std::string_view text);

class Value;
// The player card's data: CMD_DB_PLAYER_INFO (`fromChat`) or CMD_RANK_PLAYER_INFO "{idx=<id>}" under
// the wait overlay, the id as received. False, and nothing sent, for an id that is no number.
bool sendPlayerInfo(bool fromChat, const Value& idx);
// CMD_FRIEND_ADD "{idx=<id>,name='<name>'}", the name quoted and escaped by the body writer; false as
// above.
bool sendFriendAdd(const Value& idx, std::string_view name);

// The mail box: CMD_MAIL_LIST "{}" under the wait overlay; CMD_MAIL_OPEN, CMD_MAIL_GET_ITEM and
// CMD_MAIL_DEL "{idx=<mail id>}" without it.
void sendMailList();
bool sendMailOpen(long long idx);
bool sendMailGetItem(long long idx);
bool sendMailDel(long long idx);
// The friends: CMD_FRIEND_LIST "{}" under the wait overlay; CMD_FRIEND_DETAIL and CMD_FRIEND_DEL
// "{idx=<player id>}" without it.
void sendFriendList();
bool sendFriendDetail(long long idx);
bool sendFriendDel(long long idx);
