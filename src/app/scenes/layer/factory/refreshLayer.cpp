/*
 * Shows a worn item's saved extra attributes beside a re-roll's result and lets the player keep
 * that result. A selection or a new item detail goes through drawSaved, which puts the saved
 * record in both panels and drops any proposal. A re-roll's answer builds a proposal from the
 * known detail plus the changes received and draws it in the preview without touching the record.
 * The flag `proposed` links the two paths: it is set once a proposal is drawn, and saving depends
 * on it.
 */
#include "app/scenes/layer/factory/refreshLayer.h"

#include <array>
#include <optional>

#include "app/common/Body.h"
#include "app/common/cmd.h"
#include "app/common/constants.h"
#include "app/common/itemDetail.h"
#include "app/common/touchButton.h"
#include "app/data/playerData.h"
#include "app/scenes/itemRequests.h"
#include "app/ui/equipSlots.h"
#include "app/ui/itemDetailPanel.h"
#include "app/ui/screenKit.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widget.h"

namespace {

// The order matters: drawPreview uses the same index for the label tags in EXT_VALUES.
constexpr std::array<const char*, 4> EXTRAS{"ext1", "ext2", "ext3", "ext4"};

}  // namespace

// Only a gain has its sign added here; a loss already carries its minus.
std::string rerollChange(double change) {
  const std::string number = formatPayloadNumber(change);
  return change > 0 ? "+" + number : number;
}

// start() runs after both handlers are registered. It is called from this body, where virtual
// calls reach this class's overrides; during the base's construction they would not.
refreshLayer::refreshLayer(const Value& request)
    : equipPickPage(NAME, {.layout = LAYOUT,
                           .helpPage = HELP_PAGE,
                           .markerTag = TAG_MARKER,
                           .slotButtons = true,
                           .helmetAfterList = false}) {
  onReply(CMD_EQUIP_DETAIL, &refreshLayer::onEquipDetail);
  onReply(CMD_EQUIP_REFRESH, &refreshLayer::onEquipRefresh);
  start(request);
}

void refreshLayer::attachControls() {
  touchButton::attach(engine::findByTag(layout, TAG_MASTER),
                      [this](engine::Widget*, int) { onReroll(true); });
  touchButton::attach(engine::findByTag(layout, TAG_NORMAL),
                      [this](engine::Widget*, int) { onReroll(false); });
  touchButton::attach(engine::findByTag(layout, TAG_SAVE), [this](engine::Widget*, int) { onSave(); });
}

// The saved values are drawn at once, without waiting for an answer to the query.
void refreshLayer::onSelected() {
  drawSaved();
  sendRefreshQuery(selectedId);
}

// Clearing the flag first means a proposal made for the previous state can no longer be saved. The
// preview gets the record itself, so a saved value of 12 reads "12(0)".
void refreshLayer::drawSaved() {
  proposed = false;
  drawPanel(record, TAG_CURRENT, false);
  drawPreview(record);
  drawCosts();
}

// Compares `shown` with the member `record`, so the record must be current before this is called.
// Against a saved 12, a value of 15 reads "15(+3)" in green and 10 reads "10(-2)" in red; no
// change is white.
void refreshLayer::drawPreview(const Value& shown) {
  engine::Node* preview = panel(TAG_PREVIEW);
  if (!preview) return;
  drawPanel(shown, TAG_PREVIEW, true);
  if (engine::Node* cover = engine::findByTag(preview, TAG_PREVIEW_COVER); cover && cover->isVisible())
    cover->setVisible(false);
  // Each extra value with its change against the saved one; an attribute either record lacks (or
  // that is no number) keeps what the panel drew.
  for (std::size_t i = 0; i < EXTRAS.size(); ++i) {
    const Value& value = shown[EXTRAS[i]]["value"];
    const Value& saved = record[EXTRAS[i]]["value"];
    if (!value.isNumber() || !saved.isNumber()) continue;
    auto* label = engine::findByTag<engine::Text>(preview, itemDetailTags::EXT_VALUES[i]);
    if (!label) continue;
    const double change = value.asNumber() - saved.asNumber();
    label->setString(value.asString() + "(" + rerollChange(change) + ")");
    const engine::Color3B c = change > 0 ? COLOR_GREEN_3B : change < 0 ? COLOR_RED_3B : COLOR_WHITE_3B;
    label->setTextColor(engine::Color4B{c.r, c.g, c.b, 255});
  }
}

// Reads the player's holdings afresh on each call, so the labels are as current as playerData at
// that moment.
void refreshLayer::drawCosts() {
  engine::Node* cost = panel(TAG_COST);
  if (!cost) return;
  const Value& prop = playerData::getInstance().propData;
  const long long silver = prop["silver"].asInt64(0);
  const long long gold = prop["gold"].asInt64(0);
  const long long stones = stoneCount(STONE_NAME);
  heldLabel(cost, TAG_SILVER_HAVE, silver);
  heldLabel(cost, TAG_GOLD_HAVE, gold);
  heldLabel(cost, TAG_STONES_HAVE, stones);
  costLabel(cost, TAG_MASTER_STONES, MASTER_STONES, stones);
  costLabel(cost, TAG_NORMAL_STONES, NORMAL_STONES, stones);
  costLabel(cost, TAG_MASTER_GOLD, MASTER_GOLD, gold);
  costLabel(cost, TAG_NORMAL_SILVER, NORMAL_SILVER, silver);
}

void refreshLayer::onEquipDetail(const Value& reply) {
  std::optional<mergedDetail> merged = mergeEquipDetail(reply);
  if (!merged || !layout) return;  // not worn
  // The record and its id are replaced before drawSaved, which draws from the record.
  record = merged->record;
  selectedId = record["ItemID"];
  drawSaved();
  // The cell keeps its running spark; the marker comes onto it.
  drawSlot(merged->slot, false);
}

void refreshLayer::onEquipRefresh(const Value& reply) {
  const Value& id = reply["itemid"];
  // An answer for an item other than the selected one is dropped, since its changes would be
  // measured against the wrong record.
  if (!isItemId(selectedId) || !sameItem(id, selectedId)) return;
  std::optional<Value> proposal = knownDetail(FLAG_EQUIP, id);
  if (!proposal) return;
  rerollGuard.release();
  // The changes apply to the saved values: each proposal stands against the saved record.
  for (const char* key : EXTRAS) {
    const Value& change = reply[key];
    Value extra = (*proposal)[key];
    // An attribute without a numeric change keeps its known value. Otherwise the change is added
    // to that: a known 20 with a change of -3 becomes 17, and a following re-roll of +2 gives 22,
    // not 19.
    if (!change.isNumber() || !extra["value"].isNumber()) continue;
    extra.set("value", Value(extra["value"].asNumber() + change.asNumber()));
    proposal->set(key, extra);
  }
  if (const Value& quality = reply["particle"]; quality.isTable()) {
    Value particle = (*proposal)["particle"];
    if (!particle.isTable()) particle = Value::table();
    // Copies just the fields the reply carries, so a reply with `value` alone keeps the known
    // `max_value`.
    for (const char* key : {"value", "max_value"})
      if (const Value* v = quality.find(key)) particle.set(key, *v);
    proposal->set("particle", particle);
  }
  drawPreview(*proposal);
  drawCosts();
  // From here onSave will send; the next drawSaved takes that back.
  proposed = true;
}

void refreshLayer::onReroll(bool master) {
  // No test of the costs here: the server decides.
  if (isItemId(selectedId) && rerollGuard.take()) sendEquipRefresh(selectedId, master);
}

// Nothing changes on the page here: the saved values appear when the item's detail arrives and
// onEquipDetail redraws both panels.
void refreshLayer::onSave() {
  if (isItemId(selectedId) && proposed) sendEquipRefreshSave(selectedId);
}
