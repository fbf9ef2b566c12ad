/*
 * Runs the shared frame of the pages that work on one worn item. Slot taps, the opening request
 * and the helmet default lead to an item id, which select() looks up in the player data or asks
 * the server for. A record that is found goes through selectRecord(), which stores it, moves the
 * marker and calls the page's onSelected(). The layout is loaded on first need, by whichever of
 * the worn list or the first record comes first, and a later worn list redraws the slots.
 */
#include "app/scenes/layer/factory/equipPickPage.h"

#include <string>

#include "app/common/cmd.h"
#include "app/common/constants.h"
#include "app/common/itemDetail.h"
#include "app/common/touchButton.h"
#include "app/data/playerData.h"
#include "app/scenes/itemRequests.h"
#include "app/ui/equipSlots.h"
#include "app/ui/helpLayer.h"
#include "app/ui/itemCell.h"
#include "app/ui/itemDetailPanel.h"
#include "app/ui/screenKit.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widget.h"

namespace {

void setShown(engine::Node* root, int tag, bool shown) {
  if (engine::Node* n = engine::findByTag(root, tag)) n->setVisible(shown);
}

void clearText(engine::Node* root, int tag) {
  if (auto* label = engine::findByTag<engine::Text>(root, tag)) label->setString("");
}

// What a panel shows of one item, emptied before the next item is drawn into it.
void emptyPanel(engine::Node* panel, int qualityTag) {
  clearText(panel, itemDetailTags::NAME);
  clearText(panel, itemDetailTags::CLASS_LINE);
  clearText(panel, itemDetailTags::MAIN_CAPTION);
  clearText(panel, itemDetailTags::MAIN_VALUE);
  for (int tag : itemDetailTags::EXT_CAPTIONS) clearText(panel, tag);
  for (int tag : itemDetailTags::EXT_VALUES) clearText(panel, tag);
  clearText(panel, itemDetailTags::SCORE);
  clearText(panel, qualityTag);
  // Stars are pictures rather than texts, so they are hidden instead of blanked.
  for (int tag : itemDetailTags::STARS) setShown(panel, tag, false);
}

}  // namespace

equipPickPage::equipPickPage(const char* name, const look& pageLook)
    : myLayer(name, screenForm::popup), pageLook(pageLook) {
  onReply(CMD_EQUIP_LIST, &equipPickPage::onEquipList);
}

// Must run from the page's own constructor: during this base's constructor the virtual calls to
// attachControls() and onSelected() would not reach the page's overrides.
void equipPickPage::start(const Value& request) {
  flag = request["flag"].asInt(0);  // kept; it changes nothing
  const Value& given = request["record"];
  // An empty table counts as no record, the same as a missing one.
  const bool withRecord = given.isTable() && given.fieldCount() > 0;
  // 1. The popup's record names the item.
  if (withRecord) selectedId = given["ItemID"];
  // 2. With the worn list: the layout and the slots; from the hub the helmet is the first choice.
  if (playerData::getInstance().equipList) {
    loadLayout();
    drawSlots();
    if (!withRecord) {
      const Value helmet = wornRecord("Helmet")["ItemID"];
      // The slots were drawn before this choice, so the marker is placed later, by selectRecord().
      if (isItemId(helmet)) selectedId = helmet;
    }
  } else {
    // 3. Without it: ask, and wait.
    sendEquipList(true);
  }
  // 4. The selection.
  select(withRecord ? &given : nullptr, selectedId);
}

engine::Node* equipPickPage::slotCell(std::string_view slot) const {
  if (!layout) return nullptr;
  for (const auto& [name, tag] : WORKSHOP_SLOTS)
    if (slot == name) return engine::findByTag(layout, tag);
  return nullptr;
}

engine::Node* equipPickPage::panel(int tag) const {
  return layout ? engine::findByTag(layout, tag) : nullptr;
}

void equipPickPage::loadLayout() {
  // Several paths call this, and the test keeps the layout, its touches and the page's controls
  // from being set up twice.
  if (layout) return;
  layout = addCentredLayout(this, pageLook.layout);
  closeOnTap(engine::findByTag(layout, TAG_EXIT), this);
  touchButton::attach(engine::findByTag(layout, TAG_HELP), [this](engine::Widget*, int) { onHelp(); });
  for (const auto& [slot, tag] : WORKSHOP_SLOTS) {
    engine::Node* cell = engine::findByTag(layout, tag);
    if (!cell) continue;
    engine::Node* frame = engine::findByTag(cell, itemCell::FRAME);
    const std::string_view name = slot;
    if (pageLook.slotButtons) {
      touchButton::attach(frame, [this, name](engine::Widget*, int) { onSlotTapped(name); });
    } else {
      onTapped(frame, [this, name] { onSlotTapped(name); });
    }
  }
  for (int panelTag : {TAG_CURRENT, TAG_PREVIEW}) {
    engine::Node* cell = engine::findByTag(panel(panelTag), itemDetailTags::CELL);
    if (!cell) continue;
    setShown(cell, itemCell::LOCK, false);
    setShown(cell, itemCell::COUNT, false);
    for (int star : itemCell::STARS) setShown(cell, star, false);
  }
  // Last, so that the page finds its widgets in a complete layout.
  attachControls();
}

void equipPickPage::drawSlots(bool freshEmitter) {
  for (const auto& [slot, tag] : WORKSHOP_SLOTS) drawSlot(slot, freshEmitter);
}

void equipPickPage::drawSlot(std::string_view slot, bool freshEmitter) {
  engine::Node* cell = slotCell(slot);
  if (!cell) return;
  // The std::string supplies the terminating null that a string_view does not promise; the
  // temporary lives until the call returns.
  setEquip(cell, std::string(slot).c_str(), freshEmitter);
  // Read after setEquip(), so the comparison uses the id the frame carries now.
  const Value id = itemIdOf(engine::findByTag(cell, itemCell::FRAME));
  if (isItemId(id) && sameItem(id, selectedId)) placeMarker(cell);
}

void equipPickPage::placeMarker(engine::Node* cell) {
  if (engine::Node* marker = engine::findByTag(layout, pageLook.markerTag)) {
    const engine::Vec2 at = cell->getPosition();
    // A cell at (100, 200) puts the marker at (155.5, 255.5).
    marker->setPosition(at.x + MARKER_OFFSET, at.y + MARKER_OFFSET);
  }
}

void equipPickPage::markSelected() {
  // When no slot holds the selected item, the marker stays where it was.
  for (const auto& [slot, tag] : WORKSHOP_SLOTS) {
    engine::Node* cell = slotCell(slot);
    if (!cell) continue;
    const Value id = itemIdOf(engine::findByTag(cell, itemCell::FRAME));
    if (isItemId(id) && sameItem(id, selectedId)) {
      placeMarker(cell);
      return;
    }
  }
}

void equipPickPage::onSlotTapped(std::string_view slot) {
  engine::Node* cell = slotCell(slot);
  if (!cell) return;
  const Value id = itemIdOf(engine::findByTag(cell, itemCell::FRAME));
  // A tap on the selected item ends here, so it neither draws nor asks again.
  if (isItemId(id) && sameItem(id, selectedId)) return;
  if (!isItemId(id)) {
    showTip(EMPTY_SLOT_TIP);
    return;
  }
  // The marker moves at once, even if the detail must still be fetched; selectedId changes only in
  // selectRecord().
  placeMarker(cell);
  select(nullptr, id);
}

void equipPickPage::select(const Value* given, const Value& id) {
  // A valid id wins over `given`: the player data's detail is drawn rather than the record passed
  // in, which serves only when there is no id.
  if (isItemId(id)) {
    std::optional<Value> known = knownDetail(FLAG_EQUIP, id);
    if (!known) {
      // The detail reply selects the item when it comes.
      sendEquipDetail(id);
      // Until that reply, the record and selectedId stay as they were.
      return;
    }
    selectRecord(*known);
  } else if (given) {
    selectRecord(*given);
  }
}

void equipPickPage::selectRecord(const Value& given) {
  // A known detail can be selected before the worn list has come, so the layout may not exist yet.
  loadLayout();
  record = given;
  // Set before markSelected(), which compares the slots with it, and before onSelected(), so the
  // page sees the new state.
  selectedId = given["ItemID"];
  // The marker follows the selection, whichever way it came.
  markSelected();
  onSelected();
}

void equipPickPage::drawPanel(const Value& shown, int panelTag, bool preview) {
  engine::Node* root = panel(panelTag);
  if (!root) return;
  // insert() reports false for a tag already in the set, so the first draw of a panel skips the
  // emptying and later ones do it.
  if (!drawnPanels.insert(panelTag).second) emptyPanel(root, TAG_QUALITY);
  itemDetailPanel(root, shown, {.qualityTag = TAG_QUALITY, .description = false, .score = !preview});
  if (preview) setShown(root, itemDetailTags::SCORE, false);
}

void equipPickPage::onEquipList(const Value&) {
  loadLayout();
  // The list changes no selection; with nothing selected the enhancement takes the helmet.
  if (pageLook.helmetAfterList && !isItemId(selectedId)) {
    const Value helmet = wornRecord("Helmet")["ItemID"];
    // Only asks; the helmet becomes the selection when its detail is handled.
    if (isItemId(helmet)) sendEquipDetail(helmet);
  }
  // Also puts the marker on the slot whose item matches selectedId, if there is one.
  drawSlots();
}

void equipPickPage::onHelp() {
  // Added to the scene rather than to this page; without a scene nothing opens.
  if (engine::Scene* scene = currentScene())
    scene->addChild(engine::make<helpLayer>(pageLook.helpPage).get(), ZORDER_TIP);
}

void heldLabel(engine::Node* root, int tag, long long amount) {
  if (auto* label = engine::findByTag<engine::Text>(root, tag))
    label->setString("(" + std::to_string(amount) + ")");
}

void costLabel(engine::Node* root, int tag, long long need, long long have) {
  auto* label = engine::findByTag<engine::Text>(root, tag);
  if (!label) return;
  label->setString("×" + std::to_string(need));
  // Having exactly enough counts as enough: need 3 with 3 held is green, with 2 held red.
  const engine::Color3B c = need <= have ? COLOR_GREEN_3B : COLOR_RED_3B;
  // The colour constants carry no alpha, so full opacity is added here.
  label->setTextColor(engine::Color4B{c.r, c.g, c.b, 255});
}

long long stoneCount(std::string_view name) {
  return playerData::getInstance().getStone(Value(TABLE_STONE[name]));
}
