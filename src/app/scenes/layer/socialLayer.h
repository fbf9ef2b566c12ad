// The relations window of the hall: the mail tab (the player's mails, the selected one read in a
// pane with its one attachment, taking it and deleting the mail) and the friends tab (the friend
// list and the selected friend's card with the eight worn items, private chat and deleting the
// friend). The hall opens it afresh each time: openScreen("socialLayer", hall, {}).
//
// The mails stay in the player data for the run: with any mail cached the window shows them at once,
// else it asks CMD_MAIL_LIST and loads when the list comes. The friend list is asked each time the
// friends tab is chosen and the tab switches when it comes. The exit button (1000) or a touch on the
// mask removes the window; private chat opens the chat page, which closes the hall with the window.
#pragma once

#include <deque>
#include <map>
#include <optional>
#include <set>
#include <string>

#include "app/common/Value.h"
#include "app/common/myLayer.h"
#include "engine/core/RefCounted.h"

namespace engine {
class Widget;
}

class socialLayer : public myLayer {
 public:
  static constexpr const char* NAME = "socialLayer";
  static constexpr const char* LAYOUT = "game_scene/main/social/socialScene.csb";
  static constexpr const char* MAIL_LAYOUT = "game_scene/main/social/emailNode.csb";
  static constexpr const char* ITEM_LAYOUT = "game_scene/main/social/itemNode.csb";
  static constexpr const char* FRIEND_LAYOUT = "game_scene/main/social/friendNode.csb";
  static constexpr const char* TAB_ON = "button/btnRed.png";
  static constexpr const char* TAB_OFF = "button/btnGray.png";
  static constexpr const char* DELETE_ASK = "该邮件还有未提取的物品，是否确认删除邮件！";
  static constexpr const char* MAIL_POINT = "homepage_mail";

  static constexpr int SHOW_MAIL = 1;
  static constexpr int SHOW_FRIENDS = 2;

  // The window.
  static constexpr int TAG_MAIL_TAB = 834;
  static constexpr int TAG_MAIL_POINT = 485;
  static constexpr int TAG_FRIEND_TAB = 835;
  static constexpr int TAG_CONTENT = 1107;
  // The mail tab.
  static constexpr int TAG_MAIL_LIST = 1109;
  static constexpr int TAG_MAIL_ROW = 1147;
  static constexpr int TAG_MAIL_BUTTON = 1110;
  static constexpr int TAG_MAIL_HIGHLIGHT = 1121;
  static constexpr int TAG_PANE = 1111;
  static constexpr int TAG_TEXT = 1116;
  static constexpr int TAG_HOLDER = 193;
  static constexpr int TAG_PANE_COVER = 3498;
  static constexpr int TAG_TAKE = 1114;
  static constexpr int TAG_DELETE = 1112;
  // The attachment.
  static constexpr int TAG_ITEM_LIST = 1117;
  static constexpr int TAG_ITEM_ROW = 3229;
  static constexpr int TAG_ITEM_FRAME = 1118;
  static constexpr int TAG_ITEM_PICTURE = 1119;
  static constexpr int TAG_ITEM_COUNT = 1120;
  // The friends tab.
  static constexpr int TAG_FRIEND_LIST = 1150;
  static constexpr int TAG_FRIEND_ROW = 1151;
  static constexpr int TAG_FRIEND_HIGHLIGHT = 1152;
  static constexpr int TAG_FRIEND_BUTTON = 1153;
  static constexpr int TAG_FRIEND_NAME = 1155;
  static constexpr int TAG_CHAT = 602;
  static constexpr int TAG_DELETE_FRIEND = 603;
  static constexpr int TAG_CARD_COVER = 739;
  static constexpr int TAG_HEAD = 450;
  static constexpr int TAG_SCORE = 608;
  static constexpr int TAG_FAMILY = 829;
  static constexpr int TAG_LEVEL = 828;

  socialLayer();

  // Loads the window and draws the mail tab.
  void onLoadUI();
  // Draws the mail tab from the cached mails; the first row is selected and opened.
  void onUpdateEmail();
  // Fills the reading pane from a mail record.
  void onReadEmail(const Value& mail);
  // Draws the friends tab from the last friend list; the first row is selected and its detail asked.
  void onUpdateFriend();
  // Fills the friend's card from the friend's record.
  void onUpdateEquips(const Value& detail);

  void onMailList(const Value& reply);
  void onMailOpen(const Value& reply);
  void onMailDel(const Value& reply);
  void onFriendList(const Value& reply);
  void onFriendDetail(const Value& reply);
  void onFriendDel(const Value& reply);
  void onRedPoints(const Value& reply);

  // What the widgets do.
  void chooseMailTab();
  void chooseFriendsTab();
  void selectMail(engine::Widget* row, long long id);
  void onTakeItem();
  void onDeleteMail();
  void selectFriend(engine::Widget* row, long long id);
  void onPrivateChat();
  void onDeleteFriend();

  int getCurrentShow() const { return currentShow; }
  std::optional<long long> getSelectedMail() const { return mailIdx; }
  std::optional<long long> getSelectedFriend() const { return idx; }
  const std::map<long long, Value>& getFriends() const { return flist; }
  // The window's layout (nullptr before it is loaded) and the tab's layout in the container.
  engine::Node* getLayout() const { return layout; }
  engine::Node* getPage() const { return page; }

 private:
  void setTabs();
  // Empties the container and loads a tab's layout into it; the selection goes.
  engine::Node* loadPage(const char* path);
  void setTakeEnabled(bool enabled);

  engine::Node* layout = nullptr;
  engine::Node* page = nullptr;
  int currentShow = SHOW_MAIL;

  engine::WeakRef<engine::Widget> currentEmail;  // the selected mail's row
  std::optional<long long> mailIdx;
  // Mails whose attachment was taken: the take button stays off until their next open reply.
  std::set<long long> taking;

  std::map<long long, Value> flist;
  engine::WeakRef<engine::Widget> currentFriend;  // the selected friend's row
  std::optional<long long> idx;
  // Detail requests not yet answered: only the answer to the last one fills the card.
  int detailsAsked = 0;
  // The friends whose deletion was asked, oldest first: each reply drops the one it answers.
  std::deque<long long> deleting;
};
