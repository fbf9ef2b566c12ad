/*
 * Both popups draw through one helper, which loads the layout for the first detail and reuses it
 * afterwards. equipDetail draws in its constructor, while equipPlayer sends a request and has no
 * layout until a reply reaches onDetail().
 */
#include "app/scenes/layer/equipPlayer.h"

#include "app/common/cmd.h"
#include "app/common/constants.h"
#include "app/common/touchButton.h"
#include "app/scenes/itemRequests.h"
#include "app/ui/itemDetailPanel.h"
#include "app/ui/screenKit.h"
#include "engine/core/Logger.h"

// `layout` refers to the caller's own member, so the pointer stored by the first call is what
// keeps later calls from loading a second layout and attaching the close button again.
engine::Node* drawOthersItem(myLayer* popup, engine::Node*& layout, const Value& detail) {
  if (!layout) {
    layout = addCentredLayout(popup, OTHERS_ITEM_LAYOUT);
    touchButton::attach(engine::findByTag(layout, othersItemTags::CLOSE), [popup](engine::Widget*, int) {
      if (popup->getParent()) popup->removeFromParent();
    });
  }
  itemDetailPanel(layout, detail, {.qualityTag = othersItemTags::QUALITY, .hideLock = true});
  return layout;
}

equipDetail::equipDetail(const Value& detail) : myLayer(NAME, screenForm::popup) {
  drawOthersItem(this, layout, detail);
}

equipPlayer::equipPlayer(int flag, Value idx, int part) : myLayer(NAME, screenForm::popup) {
  onReply(CMD_RANK_EQUIP_DETAIL, &equipPlayer::onDetail);
  onReply(CMD_PLAYER_EQUIP_DETAIL, &equipPlayer::onDetail);
  if (!sendOthersEquipDetail(flag, idx, part))
    ENGINE_LOG_INFO("equipPlayer: nothing asked for flag %d", flag);
}

equipPlayer::equipPlayer(const Value& request)
    : equipPlayer(request["flag"].asInt(0), request["idx"], request["part"].asInt(0)) {}

void equipPlayer::onUpdate(const Value& detail) {
  drawOthersItem(this, layout, detail);
}

void equipPlayer::onDetail(const Value& reply) {
  onUpdate(reply);
}
