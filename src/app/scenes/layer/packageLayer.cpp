/*
 * Shows the cached bag list in a fixed set of cells and turns a tap on a cell into an item popup.
 * The layout is built once, by the constructor when the list is cached, else by the first list
 * reply; until then cell() gives nullptr and onUpdate returns early. Drawing leaves a record's id
 * on the frame button and onCellTap reads it back, so no table maps cells to records. While
 * materialOpen is set, list, add and delete replies skip the redraw, and onMaterialClosed catches
 * up.
 */
#include "app/scenes/layer/packageLayer.h"

#include "app/common/cmd.h"
#include "app/common/constants.h"
#include "app/common/functions.h"
#include "app/common/touchButton.h"
#include "app/data/playerData.h"
#include "app/scenes/itemRequests.h"
#include "app/scenes/layer/equipShow.h"
#include "app/scenes/layer/materialShow.h"
#include "app/scenes/mainScene.h"
#include "app/ui/equipSlots.h"
#include "app/ui/itemCell.h"
#include "app/ui/itemParticle.h"
#include "app/ui/screenKit.h"
#include "engine/ui/Button.h"

// The handlers are registered before a request goes out, so no reply can find the page deaf.
// ensureLayout must precede onUpdate, which draws nothing without a layout.
packageLayer::packageLayer(engine::Node* parent) : myLayer(NAME), parent(parent) {
  onReply(CMD_ITEM_LIST, &packageLayer::onItemList);
  onReply(CMD_ITEM_ADD, &packageLayer::onItemChanged);
  onReply(CMD_ITEM_DEL, &packageLayer::onItemChanged);
  onReply(CMD_RED_POINTS, &packageLayer::onRedPoints);
  onReply(CMD_ITEM_LOCK, &packageLayer::onItemLock);
  if (playerData::getInstance().itemList) {
    sendItemList(false);
    ensureLayout();
    onUpdate();
  } else {
    sendItemList(true);
  }
}

// Numbers count from 1. The range check keeps a tag outside the grid from being looked up: cell 32
// has the tag 3301, while 33 would give 3305.
engine::Node* packageLayer::cell(int n) const {
  if (!layout || n < 1 || n > CELLS) return nullptr;
  return engine::findByTag(layout, cellTag(n));
}

void packageLayer::ensureLayout() {
  if (layout) return;
  layout = addCentredLayout(this, LAYOUT);
  touchButton::attach(engine::findByTag(layout, TAG_EXIT), [this](engine::Widget*, int) {
    if (auto* main = dynamic_cast<mainScene*>(parent.get())) main->returnToMainPage();
  });
  if (engine::Node* help = engine::findByTag(layout, TAG_HELP)) help->setVisible(false);
  onTapped(engine::findByTag(layout, TAG_MATERIALS), [this] { showTab(MATERIALS); });
  onTapped(engine::findByTag(layout, TAG_EQUIPMENT), [this] { showTab(EQUIPMENT); });
  // Each cell's frame button is listened to once; the tap reads the id the last draw wrote there.
  for (int n = 1; n <= CELLS; ++n) {
    auto* button = engine::findByTag<engine::Widget>(cell(n), itemCell::FRAME);
    if (button) onTapped(button, [this, button] { onCellTap(button); });
  }
  // The marker is stored before the refresh below, so red points that came before the layout
  // existed can still show on it.
  if (engine::Node* tabButton = engine::findByTag(layout, TAG_EQUIPMENT))
    if (engine::Node* marker = engine::findByTag(tabButton, TAG_RED_POINT)) redpoint[RED_POINT] = marker;
  onRefreshRedpoint();
}

void packageLayer::showTab(tab which) {
  if (which == shown) return;
  shown = which;
  auto setImage = [this](int tag, const char* image) {
    if (auto* button = engine::findByTag<engine::Button>(layout, tag)) button->loadTextureNormal(image);
  };
  setImage(TAG_MATERIALS, shown == MATERIALS ? SHOWN_TAB : OTHER_TAB);
  setImage(TAG_EQUIPMENT, shown == EQUIPMENT ? SHOWN_TAB : OTHER_TAB);
  onUpdate();
}

// n advances only for records of the shown tab, so they fill the cells without gaps. With the
// materials tab shown and a list of equipment, stone, drug, the stone gets cell 1, the drug cell
// 2, and cells 3 to 32 are hidden.
void packageLayer::onUpdate() {
  const playerData& pd = playerData::getInstance();
  if (!pd.itemList || !layout) return;
  ++drawCount;
  int n = 1;
  for (const Value& record : *pd.itemList) {
    if (n > CELLS) break;
    const bool equipment = record.has("type");
    if (equipment != (shown == EQUIPMENT)) continue;
    engine::Node* c = cell(n++);
    if (!c) continue;
    c->setVisible(true);
    if (equipment) {
      drawEquipRecord(c, record);
      continue;
    }
    itemCell::clear(c);
    itemCell::setFrameAndIcon(c, record);
    if (auto* button = engine::findByTag<engine::Button>(c, itemCell::FRAME))
      button->setName(record["ItemID"].asString("0"));
    if (record.has("Count"))
      if (engine::Node* count = engine::findByTag(c, itemCell::COUNT)) {
        count->setVisible(true);
        setLabelCount(count, record["Count"]);
      }
    itemParticle(c, 0, false);
    itemCell::setLock(c, record);
  }
  for (; n <= CELLS; ++n)
    if (engine::Node* c = cell(n)) c->setVisible(false);
}

void packageLayer::onCellTap(engine::Widget* button) {
  const Value id = itemIdOf(button);
  const bool equipment = shown == EQUIPMENT;
  if (!isItemId(id)) {
    showTip(equipment ? NO_EQUIPMENT_TIP : NO_MATERIAL_TIP);
    return;
  }
  if (equipment) {
    equipShow::open(this, FLAG_PACKAGE, id);
    return;
  }
  materialOpen = true;
  // The callback holds the page weakly, so a popup that outlives it calls nothing.
  engine::WeakRef<engine::Node> self(this);
  addChild(engine::make<materialShow>(this, id,
                                      [self] {
                                        if (auto* page = dynamic_cast<packageLayer*>(self.get()))
                                          page->onMaterialClosed();
                                      })
               .get(),
           ZORDER_UI);
}

// Without the reset, later list replies would go on being ignored.
void packageLayer::onMaterialClosed() {
  materialOpen = false;
  onUpdate();
}

void packageLayer::onItemList(const Value&) {
  ensureLayout();
  if (!materialOpen) onUpdate();
}

void packageLayer::onItemChanged(const Value&) {
  if (!materialOpen) onUpdate();
}

void packageLayer::onRedPoints(const Value&) {
  onRefreshRedpoint();
}

void packageLayer::onItemLock(const Value& reply) {
  if (reply["kind"].asInt(0) != LOCK_KIND_BAG) return;
  playerData& pd = playerData::getInstance();
  if (!pd.itemList) return;
  // The cached list has to take the new lock first, because onUpdate draws from that list and not
  // from the reply.
  pd.updateItemInfo(reply);
  onUpdate();
}
