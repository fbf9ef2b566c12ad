// The player card: another player's name, sect, level, score, head picture and eight worn items, with
// a private-chat and an add-friend button ("game_scene/main/pk/playerDetail.csb").
//
// Where it was opened decides where its data comes from. On the chat page (the page is its parent) it
// asks CMD_DB_PLAYER_INFO, its private-chat button hands back to the page's onSaveFriend and a worn
// item opens the item popup with FLAG_FRIEND; anywhere else (the arena and ranking lists) it asks
// CMD_RANK_PLAYER_INFO, its private-chat button opens the chat page itself and items use FLAG_RANK.
//
//   openScreen("playerDetail", chatPage, {idx=90001});   // the chat page: the page becomes the parent
//   openScreen("playerDetail", rankPage, {idx=90001});   // a ranking row: no parent
//
// The request goes out when the card first enters the scene, so the registry's card learns its parent
// from the node it was added to. The layout is loaded with the first reply for its own idx; until then
// only the mask and the wait overlay show. The exit button (1061) or a touch on the mask removes it.
#pragma once

#include <optional>
#include <string>

#include "app/common/Value.h"
#include "app/common/myLayer.h"
#include "app/ui/equipSlots.h"
#include "engine/core/RefCounted.h"

class chatLayer;

class playerDetail : public myLayer {
 public:
  static constexpr const char* NAME = "playerDetail";
  static constexpr const char* LAYOUT = "game_scene/main/pk/playerDetail.csb";
  static constexpr int TAG_NAME = 1059;
  static constexpr int TAG_FAMILY = 1058;
  static constexpr int TAG_LEVEL = 1060;
  static constexpr int TAG_SCORE = 1057;
  static constexpr int TAG_HEAD = 1366;
  static constexpr int TAG_CHAT = 347;
  static constexpr int TAG_ADD_FRIEND = 1054;
  static constexpr int TAG_EXIT = 1061;

  // `idx` the player id exactly as received; `parent` the chat page, or nullptr (then the page the card
  // is added to is its parent when it is a chat page).
  playerDetail(Value idx, chatLayer* parent);
  // The opener's request {idx=<id>} as a screen of the registry hands it.
  explicit playerDetail(const Value& request);

  void onEnter() override;

  // Fills the card from a player record (loading the layout the first time).
  void onUpdate(const Value& record);
  void onPlayerInfo(const Value& reply);

  // The private-chat button: with a live parent its onSaveFriend, else the player becomes a contact
  // (unless known) and a chat page opens on the private pane for it.
  void onPrivateChat();
  // The add-friend button: CMD_FRIEND_ADD {idx=<idx>,name='<RoleName>'}.
  void onAddFriend();

  // True for the chat page's card (decided when the card first enters).
  bool isFromChat() const { return fromChat; }
  // FLAG_FRIEND for the chat page's card, FLAG_RANK otherwise.
  int itemFlag() const;
  engine::Node* getLayout() const { return layout; }
  const Value& getRecord() const { return record; }

 private:
  Value idx;
  engine::WeakRef<chatLayer> parent;
  bool fromChat = false;
  bool asked = false;
  engine::Node* layout = nullptr;
  Value record;
};
