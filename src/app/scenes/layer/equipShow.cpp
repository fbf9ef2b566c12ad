/*
 * Shows one of the player's own items and turns its buttons into requests or further pages. The
 * constructor registers the reply handlers, then draws a detail that is already known or asks for
 * one. Accepted replies are merged into a record and go through onUpdate(), which loads the layout
 * on the first draw. The mode, read through worn(), picks the requests and the visible buttons.
 * Apart from the lock button, which leaves the popup open, the actions end by closing it.
 */
#include "app/scenes/layer/equipShow.h"

#include "app/common/cmd.h"
#include "app/common/constants.h"
#include "app/common/itemDetail.h"
#include "app/common/moduleRegistry.h"
#include "app/common/screenFactory.h"
#include "app/common/touchButton.h"
#include "app/data/playerData.h"
#include "app/scenes/itemRequests.h"
#include "app/ui/itemCell.h"
#include "app/ui/itemDetailPanel.h"
#include "app/ui/screenKit.h"
#include "engine/core/Logger.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Text.h"

namespace {

// Item ids are whole numbers; two ids are the same item when their values are equal (the text of a
// received id is read exactly, beyond 2^53).
bool sameItem(const Value& a, const Value& b) {
  // The two fallbacks differ on purpose: if neither id can be read as an integer, -1 and -2 do not
  // match, where a shared fallback would make them the same item.
  return a.isNumber() && b.isNumber() && a.asInt64(-1) == b.asInt64(-2);
}

void setCaption(engine::Node* layout, int tag, const char* text) {
  if (auto* caption = engine::findByTag<engine::Text>(layout, tag)) caption->setString(text);
}

void show(engine::Node* layout, int tag, bool visible) {
  if (engine::Node* n = engine::findByTag(layout, tag)) n->setVisible(visible);
}

}  // namespace

equipShow::equipShow(engine::Node* parent, int flag, Value id)
    : myLayer(NAME, screenForm::popup), parent(parent), flag(flag), itemId(std::move(id)) {
  onReply(CMD_ITEM_DETAIL, &equipShow::onItemDetail);
  onReply(CMD_EQUIP_DETAIL, &equipShow::onEquipDetail);
  onReply(CMD_ITEM_LOCK, &equipShow::onItemLock);
  // With an unknown mode the popup is still constructed, but nothing is drawn or asked for here.
  if (flag != FLAG_EQUIP && flag != FLAG_PACKAGE) {
    ENGINE_LOG_WARN("equipShow: unknown mode %d", flag);
    return;
  }
  if (std::optional<Value> known = knownDetail(flag, itemId)) {
    onUpdate(*known);
  } else if (worn()) {
    sendEquipDetail(itemId);
  } else {
    sendItemDetail(itemId);
  }
}

// The popup becomes a child of the running scene, while `parent` is only the place where its pages
// open. The caller does not own the returned pointer: it lasts as long as the scene or another
// holder keeps the popup. Without a running scene the result is null.
equipShow* equipShow::open(engine::Node* parent, int flag, const Value& itemId) {
  engine::Scene* scene = currentScene();
  if (!scene) return nullptr;
  auto popup = engine::make<equipShow>(parent, flag, itemId);
  scene->addChild(popup.get(), ZORDER_UI);
  return popup.get();
}

Value equipShow::pageRequest(int flag, const Value& record) {
  Value request = Value::table();
  request.set("flag", Value(flag));
  request.set("record", record);
  return request;
}

void equipShow::loadLayout() {
  if (layout) return;
  layout = addCentredLayout(this, LAYOUT);
  ++loads;
  touchButton::attach(engine::findByTag(layout, TAG_WEAR), [this](engine::Widget*, int) { onWear(); });
  touchButton::attach(engine::findByTag(layout, TAG_BROKE), [this](engine::Widget*, int) {
    // onUpdate() hides this button for a worn item; the test here holds the same rule for the
    // request itself.
    if (worn()) return;
    sendItemBroke(itemId);
    close();
  });
  touchButton::attach(engine::findByTag(layout, TAG_SELL), [this](engine::Widget*, int) {
    if (worn()) return;
    sendItemSell(itemId);
    close();
  });
  touchButton::attach(engine::findByTag(layout, TAG_LOCK), [this](engine::Widget*, int) { onLockPressed(); });
  touchButton::attach(engine::findByTag(layout, TAG_ENHANCE), [this](engine::Widget*, int) {
    if (!worn()) return;
    // The page opens before close(), because leaving the scene can destroy the popup, and
    // openPage() still reads `parent` and `shown`.
    openPage(STRONG_PAGE, FLAG_EQUIP_UPGRADE);
    close();
  });
  touchButton::attach(engine::findByTag(layout, TAG_REFRESH), [this](engine::Widget*, int) {
    if (!worn()) return;
    openPage(REFRESH_PAGE, FLAG_EQUIP_REFRESH);
    close();
  });
  touchButton::attach(engine::findByTag(layout, TAG_CLOSE), [this](engine::Widget*, int) { close(); });
}

void equipShow::onUpdate(const Value& detail) {
  // 1. The layout (once) and the lock state.
  loadLayout();
  lockState = 0;
  // The whole record is kept because openPage() hands it on to the page it opens.
  shown = detail;
  // 2. The mode's controls.
  show(layout, TAG_ENHANCE, worn());
  show(layout, TAG_REFRESH, worn());
  show(layout, TAG_BROKE, !worn());
  show(layout, TAG_SELL, !worn());
  setCaption(layout, TAG_WEAR_CAPTION, worn() ? TAKE_OFF_CAPTION : EQUIP_CAPTION);
  // 3. The detail names the item.
  if (const Value& id = detail["ItemID"]; id.isNumber()) itemId = id;
  // 4. No enhancement beyond the top level.
  if (const Value& level = detail["level"]; level.isNumber())
    show(layout, TAG_ENHANCE, worn() && level.asInt() < TOP_LEVEL);
  // 5. The panel, 6. the luck.
  itemDetailPanel(layout, detail);
  drawLuck(layout, detail);
  // 7. The lock.
  showLock(detail["Lock"]);
  // 8. The price, bare.
  if (const Value* price = detail.find("price"))
    if (auto* label = engine::findByTag<engine::Text>(layout, itemDetailTags::PRICE))
      label->setString(price->asString());
}

void equipShow::showLock(const Value& lockFlag) {
  // State, mark and caption come from one lookup, so they agree with each other. The stored state
  // also decides what the next press asks for.
  const lockFigure lock = lockDisplay(lockFlag);
  lockState = lock.state;
  if (engine::Node* cell = engine::findByTag(layout, itemDetailTags::CELL))
    show(cell, itemCell::LOCK, lock.markShown);
  setCaption(layout, TAG_LOCK_CAPTION, lock.caption);
}

void equipShow::onItemDetail(const Value& reply) {
  std::optional<mergedDetail> merged = mergeItemDetail(reply);
  // A reply that cannot be merged, or that names another item, leaves the popup as it was.
  if (merged && sameItem(reply["ItemID"], itemId)) onUpdate(merged->record);
}

void equipShow::onEquipDetail(const Value& reply) {
  std::optional<mergedDetail> merged = mergeEquipDetail(reply);
  if (merged && sameItem(reply["ItemID"], itemId)) onUpdate(merged->record);
}

void equipShow::onItemLock(const Value& reply) {
  playerData& pd = playerData::getInstance();
  // The pages apply the lock to their own lists and redraw; the player data is set here as well
  // for a popup whose page has gone. Neither list is made by it.
  const int kind = reply["kind"].asInt(0);
  if (kind == LOCK_KIND_BAG && pd.itemList) pd.updateItemInfo(reply);
  if (kind == LOCK_KIND_WORN && pd.equipList) pd.updateEquipInfo(reply);
  // The player data above takes a lock for whichever item the reply names; from here on only this
  // popup's item matters.
  if (!sameItem(reply["itemid"], itemId)) return;
  // Released before the lock value is examined, so a reply without a numeric lock still frees the
  // button.
  lockGuard.release();
  const Value& lock = reply["lock"];
  // Before the first draw there is nothing to show; the draw reads the lock from the record.
  if (layout && lock.isNumber()) showLock(lock);
}

void equipShow::onWear() {
  if (worn())
    sendEquipTakeoff(itemId);
  else
    sendItemEquip(itemId);
  // The popup does not wait for the server's answer. Closing comes last because the sends above
  // still read `itemId`.
  close();
}

void equipShow::onLockPressed() {
  // While an earlier press still holds the guard, a further one is ignored, so quick taps do not
  // send opposite requests.
  if (!lockGuard.take()) return;
  // State 0 asks for 1, and any other state asks for 0. If nothing was sent, no reply will free
  // the guard, so it is released at once.
  if (!sendItemLock(itemId, worn() ? LOCK_KIND_WORN : LOCK_KIND_BAG, lockState == 0 ? 1 : 0))
    lockGuard.release();
}

void equipShow::openPage(const char* module, int pageFlag) {
  engine::Node* page = parent.get();
  // The popup belongs to the scene and can outlive the page that opened it; then there is nowhere
  // to open the new page.
  if (!page) return;
  if (!moduleRegistry::getInstance().find(module)) {
    ENGINE_LOG_INFO("equipShow: %s is not part of this build yet", module);
    return;
  }
  openScreen(module, page, pageRequest(pageFlag, shown));
}

void equipShow::close() {
  // A popup that has already left its parent is not removed a second time.
  if (getParent()) removeFromParent();
}
