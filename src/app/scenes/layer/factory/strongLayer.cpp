#include "app/scenes/layer/factory/strongLayer.h"

#include <cstdio>
#include <string>

#include "app/common/cmd.h"
#include "app/common/constants.h"
#include "app/common/enableButton.h"
#include "app/common/itemDetail.h"
#include "app/common/touchButton.h"
#include "app/data/playerData.h"
#include "app/scenes/itemRequests.h"
#include "app/ui/equipSlots.h"
#include "app/ui/helpLayer.h"
#include "app/ui/itemCell.h"
#include "app/ui/itemDetailPanel.h"
#include "app/ui/screenKit.h"
#include "engine/scene/Actions.h"
#include "engine/scene/Director.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Scene.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widget.h"

namespace {

void setText(engine::Node* root, int tag, const std::string& text) {
  if (auto* label = engine::findByTag<engine::Text>(root, tag)) label->setString(text);
}

void setShown(engine::Node* root, int tag, bool shown) {
  if (engine::Node* n = engine::findByTag(root, tag)) n->setVisible(shown);
}

void setColour(engine::Node* root, int tag, const engine::Color3B& c) {
  if (auto* label = engine::findByTag<engine::Text>(root, tag))
    label->setTextColor(engine::Color4B{c.r, c.g, c.b, 255});
}

// The luck of `level` as the page shows it: `exp` of L = 50 + 20 x stars.
float luckPercent(long long exp, int level) {
  return static_cast<float>(exp) * 100.0f / static_cast<float>(playerData::getLuckDividend(level));
}

}  // namespace

strongLayer::strongLayer(const Value& request) : myLayer(NAME, screenForm::popup) {
  onReply(CMD_EQUIP_LIST, &strongLayer::onEquipList);
  onReply(CMD_EQUIP_DETAIL, &strongLayer::onEquipDetail);
  onReply(CMD_EQUIP_UPGRADE_QUERY, &strongLayer::onUpgradeQuery);
  flag = request["flag"].asInt(0);  // kept; it changes nothing
  const Value& given = request["record"];
  const bool withRecord = given.isTable() && given.fieldCount() > 0;
  // 1. The popup's record names the item.
  if (withRecord) selectedId = given["ItemID"];
  // 2. With the worn list: the layout and the slots; from the hub the helmet is the first choice.
  if (playerData::getInstance().equipList) {
    loadLayout();
    drawSlots();
    if (!withRecord) {
      const Value helmet = wornRecord("Helmet")["ItemID"];
      if (isItemId(helmet)) selectedId = helmet;
    }
  } else {
    // 3. Without it: ask, and wait.
    sendEquipList(true);
  }
  // 4. The selection.
  select(withRecord ? &given : nullptr, selectedId);
}

engine::Node* strongLayer::slotCell(const char* slot) const {
  if (!layout) return nullptr;
  for (const auto& [name, tag] : WORKSHOP_SLOTS)
    if (std::string_view(name) == slot) return engine::findByTag(layout, tag);
  return nullptr;
}

void strongLayer::loadLayout() {
  if (layout) return;
  layout = addCentredLayout(this, LAYOUT);
  enableButton::attach(engine::findByTag<engine::Widget>(layout, TAG_ENHANCE));
  touchButton::attach(engine::findByTag(layout, TAG_ENHANCE), [this](engine::Widget*, int) { onEnhance(); });
  closeOnTap(engine::findByTag(layout, TAG_EXIT), this);
  touchButton::attach(engine::findByTag(layout, TAG_HELP), [this](engine::Widget*, int) { onHelp(); });
  for (const auto& [slot, tag] : WORKSHOP_SLOTS) {
    engine::Node* cell = engine::findByTag(layout, tag);
    if (!cell) continue;
    const char* name = slot;
    onTapped(engine::findByTag(cell, itemCell::FRAME), [this, name] { onSlotTapped(name); });
  }
  for (int panelTag : {TAG_CURRENT, TAG_PREVIEW}) {
    engine::Node* cell = engine::findByTag(engine::findByTag(layout, panelTag), itemDetailTags::CELL);
    if (!cell) continue;
    setShown(cell, itemCell::LOCK, false);
    setShown(cell, itemCell::COUNT, false);
    for (int star : itemCell::STARS) setShown(cell, star, false);
  }
}

void strongLayer::drawSlots() {
  for (const auto& [slot, tag] : WORKSHOP_SLOTS) drawSlot(slot, tag);
}

void strongLayer::drawSlot(const char* slot, int tag) {
  engine::Node* cell = engine::findByTag(layout, tag);
  if (!cell) return;
  setEquip(cell, slot);
  const Value id = itemIdOf(engine::findByTag(cell, itemCell::FRAME));
  if (isItemId(id) && sameItem(id, selectedId)) placeMarker(cell);
}

void strongLayer::placeMarker(engine::Node* cell) {
  if (engine::Node* marker = engine::findByTag(layout, TAG_MARKER)) {
    const engine::Vec2 at = cell->getPosition();
    marker->setPosition(at.x + MARKER_OFFSET, at.y + MARKER_OFFSET);
  }
}

void strongLayer::onSlotTapped(const char* slot) {
  engine::Node* cell = slotCell(slot);
  if (!cell) return;
  const Value id = itemIdOf(engine::findByTag(cell, itemCell::FRAME));
  if (isItemId(id) && sameItem(id, selectedId)) return;
  if (!isItemId(id)) {
    showTip(EMPTY_SLOT_TIP);
    return;
  }
  placeMarker(cell);
  select(nullptr, id);
}

void strongLayer::select(const Value* given, const Value& id) {
  if (isItemId(id)) {
    std::optional<Value> known = knownDetail(FLAG_EQUIP, id);
    if (!known) {
      // The detail reply selects the item when it comes.
      sendEquipDetail(id);
      return;
    }
    selectRecord(*known);
  } else if (given) {
    selectRecord(*given);
  }
}

void strongLayer::selectRecord(const Value& given) {
  loadLayout();
  record = given;
  selectedId = given["ItemID"];
  level = given["level"].asInt(0);
  if (const Value& exp = given["exp"]; exp.isNumber()) {
    if (auto* bar = engine::findByTag<engine::LoadingBar>(layout, TAG_LUCK_BAR))
      bar->setPercent(luckPercent(exp.asInt64(), level));
    setText(layout, TAG_LUCK_LABEL,
            exp.asString() + "/" + std::to_string(playerData::getLuckDividend(level)));
  }
  const bool top = level >= TOP_LEVEL;
  if (auto* button = engine::findByTag<engine::Widget>(layout, TAG_ENHANCE))
    enableButton::setEnabledEx(button, !top);
  setShown(engine::findByTag(layout, TAG_PREVIEW), TAG_COVER, top);
  drawPanel(record, engine::findByTag(layout, TAG_CURRENT), false);
  sendEquipUpgradeQuery(selectedId);
}

void strongLayer::drawPanel(const Value& shown, engine::Node* panel, bool preview) {
  if (!panel) return;
  itemDetailPanel(panel, shown, {.qualityTag = TAG_QUALITY, .description = false, .score = !preview});
  if (preview) setShown(panel, itemDetailTags::SCORE, false);
}

void strongLayer::onEquipList(const Value&) {
  loadLayout();
  const Value helmet = wornRecord("Helmet")["ItemID"];
  if (isItemId(helmet)) sendEquipDetail(helmet);
  drawSlots();
}

void strongLayer::onEquipDetail(const Value& reply) {
  if (!layout) return;
  auto* bar = engine::findByTag<engine::LoadingBar>(layout, TAG_LUCK_BAR);
  const float oldFill = bar ? bar->getPercent() : 0;
  std::optional<mergedDetail> merged = mergeEquipDetail(reply);
  if (!merged) return;  // not worn: no selection, no luck
  if (reply["success"].asInt(0) == 1) {
    addChild(engine::make<strongSuccess>(merged->record).get(), ZORDER_UI);
    const int newLevel = merged->record["level"].asInt(0);
    if (newLevel > 5) {
      drawSlots();
    } else {
      for (const auto& [slot, tag] : WORKSHOP_SLOTS)
        if (merged->slot == slot) drawSlot(slot, tag);
    }
  }
  selectRecord(merged->record);
  // The luck effect runs along the bar from the old fill to the new one.
  if (!bar || !reply["exp"].isNumber()) return;
  const float newFill = bar->getPercent();
  if (newFill <= oldFill) return;
  engine::Ref<engine::ParticleSystem> effect = engine::ParticleSystem::create(LUCK_EFFECT);
  if (!effect->isActive()) return;
  const engine::Size size = bar->getContentSize();
  const float y = size.height / 2;
  effect->setPosition(size.width * oldFill / 100.0f, y);
  effect->setDuration(0.5f);
  effect->setAutoRemoveOnFinish(true);
  effect->runAction(engine::MoveTo::create(0.2, engine::Vec2(size.width * newFill / 100.0f, y)));
  bar->addChild(effect.get(), ZORDER_EFFECT);
}

void strongLayer::onUpgradeQuery(const Value& reply) {
  if (!layout || !reply.has("ItemID")) return;
  Value preview = reply;
  if (std::optional<Value> known = knownDetail(FLAG_EQUIP, reply["ItemID"])) {
    preview = *known;
    for (const Value::Field& f : reply.fields())
      if (f.key.isString()) preview.set(f.key.textView(), f.value);
    if (const Value& lv = preview["level"]; lv.isNumber()) preview.set("level", Value(lv.asInt() + 1));
  }
  drawPanel(preview, engine::findByTag(layout, TAG_PREVIEW), true);
  stoneName = preview["bill"]["name"].asString("");
  stonesNeeded = preview["bill"]["count"].asInt64(0);
  silverName = preview["money"]["name"].asString("");
  silverNeeded = preview["money"]["count"].asInt64(0);
  drawCosts();
}

void strongLayer::drawCosts() {
  engine::Node* cost = engine::findByTag(layout, TAG_COST);
  if (!cost) return;
  playerData& pd = playerData::getInstance();
  const long long silver = pd.propData["silver"].asInt64(0);
  const long long stones = pd.getStone(Value(TABLE_STONE[stoneName]));
  setText(cost, TAG_SILVER_HAVE, "(" + std::to_string(silver) + ")");
  setText(cost, TAG_STONE_HAVE, "(" + std::to_string(stones) + ")");
  setText(cost, TAG_STONE_NAME, stoneName);
  setText(cost, TAG_SILVER_NAME, silverName);
  setText(cost, TAG_STONE_NEED, "×" + std::to_string(stonesNeeded));
  setText(cost, TAG_SILVER_NEED, "×" + std::to_string(silverNeeded));
  setColour(cost, TAG_STONE_NEED, stonesNeeded <= stones ? COLOR_GREEN_3B : COLOR_RED_3B);
  setColour(cost, TAG_SILVER_NEED, silverNeeded <= silver ? COLOR_GREEN_3B : COLOR_RED_3B);
}

void strongLayer::onEnhance() {
  // No test of stones or silver here: the server decides.
  if (isItemId(selectedId)) sendEquipUpgrade(selectedId);
}

void strongLayer::onHelp() {
  if (engine::Scene* scene = currentScene())
    scene->addChild(engine::make<helpLayer>(HELP_PAGE).get(), ZORDER_TIP);
}

std::optional<std::string> strongQuality(const Value& record) {
  const Value& whole = record["ext5"]["value"];
  if (!whole.isNumber() || whole.asNumber() == 0) return std::nullopt;
  double sum = 0;
  for (const char* key : {"ext1", "ext2", "ext3", "ext4"}) sum += record[key]["value"].asNumber(0);
  char text[32];
  std::snprintf(text, sizeof text, "%0.1f%%", sum / whole.asNumber() * 100.0);
  return std::string(text);
}

strongSuccess::strongSuccess(const Value& record) : myLayer(NAME, screenForm::popup) {
  // The effect plays beneath the layout, 40 points above the middle of the screen.
  engine::Ref<engine::ParticleSystem> effect = engine::ParticleSystem::create(EFFECT);
  if (effect->isActive()) {
    const engine::Size visible = engine::Director::instance().getVisibleSize();
    effect->setPosition(visible.width / 2, visible.height / 2 + 40);
    effect->setDuration(0.5f);
    effect->setAutoRemoveOnFinish(true);
    addChild(effect.get());
  }
  layout = addCentredLayout(this, LAYOUT);
  auto* quality = engine::findByTag<engine::Text>(layout, strongLayer::TAG_QUALITY);
  const std::string layoutQuality = quality ? quality->getString() : "";
  itemDetailPanel(layout, record, {.qualityTag = strongLayer::TAG_QUALITY, .description = false, .hideLock = true});
  // The figure is the attributes' share of their whole; without it the layout's text stays.
  if (quality) quality->setString(strongQuality(record).value_or(layoutQuality));
  closeOnTap(engine::findByTag(layout, TAG_OK), this);
}
