#include "app/scenes/layer/materialShow.h"

#include <cmath>

#include "app/common/cmd.h"
#include "app/common/constants.h"
#include "app/common/itemDetail.h"
#include "app/common/touchButton.h"
#include "app/data/playerData.h"
#include "app/scenes/itemRequests.h"
#include "app/ui/itemCell.h"
#include "app/ui/itemDetailPanel.h"
#include "app/ui/screenKit.h"
#include "engine/ui/Text.h"

namespace {

void setText(engine::Node* layout, int tag, const std::string& text) {
  if (auto* label = engine::findByTag<engine::Text>(layout, tag)) label->setString(text);
}

void show(engine::Node* layout, int tag, bool visible) {
  if (engine::Node* n = engine::findByTag(layout, tag)) n->setVisible(visible);
}

// A count the player can use all of: a whole number of at least 1.
bool wholeStack(const Value& count) {
  if (!count.isNumber()) return false;
  const double n = count.asNumber(0);
  return std::isfinite(n) && n >= 1 && n == std::floor(n);
}

}  // namespace

materialShow::materialShow(engine::Node* parent, Value id, std::function<void()> closed)
    : myLayer(NAME, screenForm::shaded), parent(parent), itemId(std::move(id)), closed(std::move(closed)) {
  // Modal: every touch no widget takes is kept from below, and its end closes the popup by the
  // popup's own path (the plain popup form would only remove it).
  takeTouches(this, [this] { close(); });
  onReply(CMD_ITEM_DETAIL, &materialShow::onItemDetail);
  onReply(CMD_ITEM_LOCK, &materialShow::onItemLock);
  onReply(CMD_ITEM_ADD, &materialShow::onItemAdd);
  onReply(CMD_ITEM_DEL, &materialShow::onItemDel);

  layout = addCentredLayout(this, LAYOUT);
  if (engine::Node* cell = engine::findByTag(layout, TAG_CELL)) itemCell::setStars(cell, 0);
  for (int tag : {TAG_USE_ONE, TAG_USE_TEN, TAG_USE_ALL}) show(layout, tag, false);
  touchButton::attach(engine::findByTag(layout, TAG_USE_ONE),
                      [this](engine::Widget*, int) { use(Value(1)); });
  touchButton::attach(engine::findByTag(layout, TAG_USE_TEN),
                      [this](engine::Widget*, int) { use(Value(TEN)); });
  touchButton::attach(engine::findByTag(layout, TAG_USE_ALL), [this](engine::Widget*, int) { useAll(); });
  touchButton::attach(engine::findByTag(layout, TAG_SELL),
                      [this](engine::Widget*, int) { sendItemSell(itemId); });
  touchButton::attach(engine::findByTag(layout, TAG_LOCK), [this](engine::Widget*, int) { onLockPressed(); });
  touchButton::attach(engine::findByTag(layout, TAG_CLOSE), [this](engine::Widget*, int) { close(); });

  if (std::optional<Value> known = knownDetail(FLAG_PACKAGE, itemId))
    onUpdate(*known);
  else
    sendItemDetail(itemId);
}

void materialShow::onUpdate(const Value& detail) {
  engine::Node* cell = engine::findByTag(layout, TAG_CELL);
  // 1. The waiting image goes; the detail names the item.
  show(layout, TAG_WAITING, false);
  if (const Value& id = detail["ItemID"]; id.isNumber()) itemId = id;
  // 2. The count, only above 1.
  if (const Value& count = detail["Count"]; count.isNumber() && count.asNumber(0) > 1) showCount(count);
  // 3. Description, frame and icon, name.
  if (const Value* text = detail.find("long")) setText(layout, TAG_DESCRIPTION, text->asString());
  itemCell::setFrameAndIcon(cell, detail);
  if (const Value* name = detail.find("short")) setText(layout, TAG_NAME, name->asString());
  // 4. The price.
  if (const Value* price = detail.find("price")) setText(layout, TAG_PRICE, price->asString() + PRICE_UNIT);
  // 5. The use buttons of a usable item, whatever the value of CanUse.
  if (detail.has("CanUse")) {
    usable = true;
    show(layout, TAG_USE_ONE, true);
    showUseButtons(detail["Count"]);
  }
  // 6. The lock.
  showLock(detail["Lock"]);
}

void materialShow::showCount(const Value& count) {
  engine::Node* cell = engine::findByTag(layout, TAG_CELL);
  if (auto* label = engine::findByTag<engine::Text>(cell, itemCell::COUNT)) {
    label->setVisible(true);
    label->setString(count.asNumber(0) > 1 ? "x" + count.asString() : " ");
  }
}

void materialShow::showUseButtons(const Value& count) {
  // Without a count there is no stack to use ten or all of: use-one alone.
  const bool known = count.isNumber();
  const bool ten = known && count.asNumber(0) >= TEN;
  show(layout, TAG_USE_TEN, ten);
  show(layout, TAG_USE_ALL, known && !ten);
}

void materialShow::showLock(const Value& lockFlag) {
  const lockFigure lock = lockDisplay(lockFlag);
  lockState = lock.state;
  if (engine::Node* cell = engine::findByTag(layout, TAG_CELL))
    if (engine::Node* mark = engine::findByTag(cell, itemCell::LOCK)) mark->setVisible(lock.markShown);
  setText(layout, TAG_LOCK_CAPTION, lock.caption);
}

void materialShow::use(const Value& count) {
  if (!useGuard.take()) return;
  if (!sendItemUse(itemId, count)) useGuard.release();
}

void materialShow::useAll() {
  // The whole stack as the bag list has it now.
  const playerData& pd = playerData::getInstance();
  if (!pd.itemList) return;
  for (const Value& record : *pd.itemList) {
    if (!sameItem(record["ItemID"], itemId)) continue;
    if (wholeStack(record["Count"])) use(record["Count"]);
    return;
  }
}

void materialShow::onLockPressed() {
  // The state is the reply's to set: the press asks for the other one.
  if (!lockGuard.take()) return;
  if (!sendItemLock(itemId, LOCK_KIND_BAG, lockState == 0 ? 1 : 0)) lockGuard.release();
}

void materialShow::onItemDetail(const Value& reply) {
  std::optional<mergedDetail> merged = mergeItemDetail(reply);
  if (merged && sameItem(reply["ItemID"], itemId)) onUpdate(merged->record);
}

void materialShow::onItemLock(const Value& reply) {
  // The bag page has set the player data and redrawn itself.
  if (reply["kind"].asInt(0) != LOCK_KIND_BAG || !sameItem(reply["itemid"], itemId)) return;
  lockGuard.release();
  const Value& lock = reply["lock"];
  if (lock.isNumber()) showLock(lock);
}

void materialShow::onItemAdd(const Value& reply) {
  if (!sameItem(reply["ItemID"], itemId)) return;
  useGuard.release();
  const Value& count = reply["Count"];
  if (!count.isNumber()) return;
  showCount(count);
  if (usable) showUseButtons(count);
}

void materialShow::onItemDel(const Value& reply) {
  if (sameItem(reply["ItemID"], itemId)) close();
}

void materialShow::close() {
  if (!getParent()) return;
  engine::Ref<engine::Node> keep(this);
  if (closed && parent.get()) closed();
  removeFromParent();
}
