/*
 * Draws the character sheet and the worn slots from the shared player data and redraws them as
 * replies, lock changes and closing pages come in. The handlers for the worn list and the
 * attributes ignore the reply they are given: they make sure the layout exists and then show what
 * playerData holds at that moment. A slot tap opens the item popup with this page as its parent.
 * Pages added here as children are watched by an update timer until they leave.
 */
#include "app/scenes/layer/equipLayer.h"

#include "app/common/cmd.h"
#include "app/common/constants.h"
#include "app/common/touchButton.h"
#include "app/data/playerData.h"
#include "app/scenes/itemRequests.h"
#include "app/scenes/layer/equipShow.h"
#include "app/scenes/mainScene.h"
#include "app/ui/equipSlots.h"
#include "app/ui/helpLayer.h"
#include "app/ui/itemCell.h"
#include "app/ui/screenKit.h"
#include "engine/res/SpriteFrameCache.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"

namespace {

void setText(engine::Node* layout, int tag, const std::string& text) {
  if (auto* label = engine::findByTag<engine::Text>(layout, tag)) label->setString(text);
}

}  // namespace

equipLayer::equipLayer(engine::Node* parent) : myLayer(NAME), parent(parent) {
  onReply(CMD_EQUIP_LIST, &equipLayer::onEquipList);
  onReply(CMD_CHAR_ATTRIB, &equipLayer::onCharAttrib);
  onReply(CMD_ITEM_LOCK, &equipLayer::onItemLock);
  sendEquipList();
  if (playerData::getInstance().equipList) {
    ensureLayout();
    onUpdateProp();
    onUpdateEquip();
  }
}

void equipLayer::ensureLayout() {
  // Repeated calls end here, so the layout is added and its touch handlers are attached only once.
  if (layout) return;
  layout = addCentredLayout(this, LAYOUT);
  touchButton::attach(engine::findByTag(layout, TAG_EXIT), [this](engine::Widget*, int) { onExitPressed(); });
  for (int tag : {TAG_HELP, TAG_HELP_2})
    touchButton::attach(engine::findByTag(layout, tag), [this](engine::Widget*, int) { onHelp(); });
  // Each slot's frame button is attached once; the tap reads the id the last draw wrote into it.
  for (const auto& [slot, tag] : EQUIP_PAGE_SLOTS) {
    engine::Node* cell = engine::findByTag(layout, tag);
    if (!cell) continue;
    touchButton::attach(engine::findByTag(cell, itemCell::FRAME),
                        [this](engine::Widget* button, int) { onSlotTap(button); });
  }
}

engine::Node* equipLayer::slotCell(const char* slot) const {
  if (!layout) return nullptr;
  // The string_view compares the characters; comparing two C strings directly would compare their
  // addresses.
  for (const auto& [key, tag] : EQUIP_PAGE_SLOTS)
    if (std::string_view(key) == slot) return engine::findByTag(layout, tag);
  return nullptr;
}

void equipLayer::onUpdateProp() {
  if (!layout) return;
  const Value& prop = playerData::getInstance().propData;
  // A field missing from the record leaves its label as it was, so a partial record does not blank
  // the sheet.
  for (const sheetField& f : SHEET)
    if (const Value* v = prop.find(f.field)) setText(layout, f.tag, v->asString());
  // The gender only for the two values it has.
  const int gender = prop["gender"].asInt(0);
  if (prop["gender"].isNumber() && (gender == 1 || gender == 2))
    setText(layout, TAG_GENDER, gender == 1 ? "男" : "女");
  // Both halves must be present, or the label keeps its text. With exp 120 and next_exp 500 it
  // reads "120/500".
  if (prop.has("exp") && prop.has("next_exp"))
    setText(layout, TAG_EXP, prop["exp"].asString() + "/" + prop["next_exp"].asString());
  // The portrait only with a frame of the loaded sheets.
  if (std::optional<std::string> head = itemCell::wholeImage("head/", prop["Head_Image"]))
    if (engine::SpriteFrameCache::shared().hasFrame(*head))
      if (auto* portrait = engine::findByTag<engine::ImageView>(layout, TAG_PORTRAIT))
        portrait->loadTexture(*head, engine::TextureResType::PLIST);
}

void equipLayer::onUpdateEquip() {
  if (!layout) return;
  for (const auto& [slot, tag] : EQUIP_PAGE_SLOTS) setEquip(engine::findByTag(layout, tag), slot);
}

void equipLayer::onEquipList(const Value&) {
  ensureLayout();
  onUpdateProp();
  onUpdateEquip();
}

void equipLayer::onCharAttrib(const Value&) {
  ensureLayout();
  onUpdateProp();
}

void equipLayer::onItemLock(const Value& reply) {
  if (reply["kind"].asInt(0) != LOCK_KIND_WORN) return;
  playerData& pd = playerData::getInstance();
  // A lock that arrives before there is a worn list is dropped, as there is no entry to change.
  if (!pd.equipList) return;
  pd.updateEquipInfo(reply);
  onUpdateEquip();
}

void equipLayer::onSlotTap(engine::Widget* button) {
  const Value id = itemIdOf(button);
  if (!isItemId(id)) {
    showTip(EMPTY_SLOT_TIP);
    return;
  }
  equipShow::open(this, FLAG_EQUIP, id);
}

void equipLayer::onExitPressed() {
  // The cast gives null both when the weakly held parent has gone and when it is not a mainScene;
  // the press then does nothing.
  if (auto* main = dynamic_cast<mainScene*>(parent.get())) main->returnToMainPage();
}

void equipLayer::onHelp() {
  if (engine::Scene* scene = currentScene())
    scene->addChild(engine::make<helpLayer>(HELP_PAGE).get(), ZORDER_TIP);
}

// Only a child that is itself a myLayer is watched; other nodes are just added.
bool equipLayer::addChild(engine::Node* child, int z) {
  const bool added = myLayer::addChild(child, z);
  if (added && dynamic_cast<myLayer*>(child)) {
    // One timer serves all held pages: while it runs, a second page only joins the list.
    if (!watchTimer.valid()) watchTimer = scheduleUpdate([this](double) { watchPages(); });
    heldPages.emplace_back(child);
  }
  return added;
}

void equipLayer::watchPages() {
  bool gone = false;
  std::erase_if(heldPages, [&](const engine::WeakRef<engine::Node>& page) {
    engine::Node* p = page.get();
    // A page has left when it is destroyed or when its parent is no longer this layer, so one that
    // is removed but still referenced elsewhere counts too.
    const bool left = !p || p->getParent() != this;
    // Gathered over the whole sweep, so two pages leaving together cause a single redraw.
    gone = gone || left;
    return left;
  });
  if (heldPages.empty()) {
    unschedule(watchTimer);
    // Clearing the handle lets addChild() start a new timer for the next page.
    watchTimer = {};
  }
  if (gone) onUpdateEquip();
}
