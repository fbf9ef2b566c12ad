/*
 * Shows one player's card from a server record. Entering the scene sends a single request; both
 * reply commands land in onPlayerInfo, which drops records of other players and passes the rest to
 * onUpdate. The first accepted record loads the layout and wires its controls, and later ones only
 * refill it. The handlers read the stored record when touched, so they act on the latest reply
 * without being wired again.
 */
#include "app/scenes/layer/playerDetail.h"

#include "app/common/cmd.h"
#include "app/common/constants.h"
#include "app/common/screenFactory.h"
#include "app/common/touchButton.h"
#include "app/data/friendData.h"
#include "app/scenes/layer/chatLayer.h"
#include "app/scenes/layer/equipPlayer.h"
#include "app/scenes/layer/socialScreens.h"
#include "app/scenes/socialRequests.h"
#include "app/ui/itemCell.h"
#include "app/ui/screenKit.h"
#include "engine/core/Logger.h"
#include "engine/res/SpriteFrameCache.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"

namespace {

void setLabel(engine::Node* layout, int tag, const std::string& text) {
  if (auto* label = engine::findByTag<engine::Text>(layout, tag)) label->setString(text);
}

}  // namespace

playerDetail::playerDetail(Value id, chatLayer* chatParent)
    : myLayer(NAME, screenForm::popup), idx(std::move(id)), parent(chatParent), fromChat(chatParent) {
  // Both replies are registered because the request is not settled yet: onEnter can still turn
  // this into a chat page's card.
  onReply(CMD_DB_PLAYER_INFO, &playerDetail::onPlayerInfo);
  onReply(CMD_RANK_PLAYER_INFO, &playerDetail::onPlayerInfo);
}

playerDetail::playerDetail(const Value& request) : playerDetail(request["idx"], nullptr) {}

void playerDetail::onEnter() {
  myLayer::onEnter();
  // Entering the scene a second time must not send the request again.
  if (asked) return;
  asked = true;
  // This has to come before sendPlayerInfo, since fromChat goes into the request and later decides
  // itemFlag.
  if (!fromChat) {
    if (auto* page = dynamic_cast<chatLayer*>(getParent())) {
      parent = engine::WeakRef<chatLayer>(page);
      fromChat = true;
    }
  }
  if (!sendPlayerInfo(fromChat, idx)) ENGINE_LOG_WARN("playerDetail: the player id is no number");
}

int playerDetail::itemFlag() const {
  return fromChat ? FLAG_FRIEND : FLAG_RANK;
}

// Both ids must be numbers before they are compared, otherwise two unusable ids could match
// through the fallback 0.
void playerDetail::onPlayerInfo(const Value& reply) {
  // A reply about another player (a card opened before this one) is not this card's.
  if (!reply["idx"].isNumber() || !idx.isNumber() || reply["idx"].asNumber(0) != idx.asNumber(0)) return;
  onUpdate(reply);
}

void playerDetail::onUpdate(const Value& data) {
  record = data;
  // Guards the loading and the wiring: without it a second reply would stack another layout and
  // attach its handlers too.
  if (!layout) {
    layout = addCentredLayout(this, LAYOUT);
    closeOnTap(engine::findByTag(layout, TAG_EXIT), this);
    touchButton::attach(engine::findByTag(layout, TAG_CHAT),
                        [this](engine::Widget*, int) { onPrivateChat(); });
    touchButton::attach(engine::findByTag(layout, TAG_ADD_FRIEND),
                        [this](engine::Widget*, int) { onAddFriend(); });
    for (const cardSlot& slot : PLAYER_CARD_SLOTS) {
      engine::Node* cell = engine::findByTag(layout, slot.tag);
      engine::Node* frame = cell ? engine::findByTag(cell, itemCell::FRAME) : nullptr;
      // Tag and key are copied out for the handler, which looks the item up in record at touch
      // time rather than now.
      const int part = slot.part;
      const char* key = slot.key;
      onTapped(frame, [this, part, key] {
        // An empty slot opens nothing.
        if (!isWornCardItem(record["Equips"][key])) return;
        addChild(engine::make<equipPlayer>(itemFlag(), idx, part).get(), ZORDER_UI);
      });
    }
  }
  setLabel(layout, TAG_NAME, record["RoleName"].asString(""));
  setLabel(layout, TAG_FAMILY, record["Family"].asString(""));
  setLabel(layout, TAG_LEVEL, "Lv." + record["Level"].asString(""));
  setLabel(layout, TAG_SCORE, record["Score"].asString(""));
  if (std::optional<std::string> head = itemCell::wholeImage("head/", record["head_image"]))
    if (engine::SpriteFrameCache::shared().hasFrame(*head))
      if (auto* picture = engine::findByTag<engine::ImageView>(layout, TAG_HEAD))
        picture->loadTexture(*head, engine::TextureResType::PLIST);
  for (const cardSlot& slot : PLAYER_CARD_SLOTS)
    drawCardSlot(engine::findByTag(layout, slot.tag), record["Equips"][slot.key]);
}

void playerDetail::onPrivateChat() {
  // Holds a reference so that removeFromParent cannot destroy the card while this method is still
  // running.
  engine::Ref<engine::Node> keep(this);
  // The reference is weak, so a chat page that has gone yields null and the path below runs, even
  // though fromChat stays true.
  if (chatLayer* page = parent.get()) {
    page->onSaveFriend();
    if (getParent()) removeFromParent();
    return;
  }
  // Without a live chat page (a ranking card, or a chat page that has gone): the player becomes a
  // contact unless known, and a chat page opens on the private pane for it.
  if (!record["idx"].isNumber()) return;
  const long long id = record["idx"].asInt64(0);
  friendData& store = friendData::getInstance();
  if (!store.isHaveThisFriend(id)) store.insertFriendData(record);
  // If no chat page opens, the card stays up; a contact inserted just before is kept.
  if (!openChatWith(id)) return;
  if (getParent()) removeFromParent();
}

void playerDetail::onAddFriend() {
  if (!sendFriendAdd(idx, record["RoleName"].asString("")))
    ENGINE_LOG_WARN("playerDetail: the friend request could not be written");
}
