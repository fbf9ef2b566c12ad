/*
 * Shows a worn item next to its preview one level higher, sends enhancement attempts and presents
 * their outcome. Selecting an item draws its level and luck and asks for the preview, whose reply
 * also brings the costs. An attempt is answered by the item's detail, which frees the button,
 * opens the success popup if the level rose, and selects the record again so that the next preview
 * is requested. The popup is a separate layer that draws from the record it is given and asks the
 * server nothing.
 */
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
#include "app/ui/itemDetailPanel.h"
#include "app/ui/screenKit.h"
#include "engine/scene/Actions.h"
#include "engine/scene/Director.h"
#include "engine/scene/ParticleSystem.h"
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

// The luck of `level` as the page shows it: `exp` of L = 50 + 20 x stars.
float luckPercent(long long exp, int level) {
  // The conversion to float comes before the division, so fractions survive: 35 of a dividend of
  // 70 gives 50 percent.
  return static_cast<float>(exp) * 100.0f / static_cast<float>(playerData::getLuckDividend(level));
}

}  // namespace

strongLayer::strongLayer(const Value& request)
    : equipPickPage(NAME, {.layout = LAYOUT,
                           .helpPage = HELP_PAGE,
                           .markerTag = TAG_MARKER,
                           .slotButtons = false,
                           .helmetAfterList = true}) {
  onReply(CMD_EQUIP_DETAIL, &strongLayer::onEquipDetail);
  onReply(CMD_EQUIP_UPGRADE_QUERY, &strongLayer::onUpgradeQuery);
  start(request);
}

// The button gets both helpers: enableButton for the state that onSelected switches, touchButton
// for the press itself.
void strongLayer::attachControls() {
  enableButton::attach(engine::findByTag<engine::Widget>(layout, TAG_ENHANCE));
  touchButton::attach(engine::findByTag(layout, TAG_ENHANCE), [this](engine::Widget*, int) { onEnhance(); });
}

void strongLayer::onSelected() {
  // Read first because the luck's dividend, the button's state and the cover all depend on it. A
  // record without a level counts as level 0.
  level = record["level"].asInt(0);
  // Without a numeric exp the bar and its label keep what they showed.
  if (const Value& exp = record["exp"]; exp.isNumber()) {
    if (auto* bar = engine::findByTag<engine::LoadingBar>(layout, TAG_LUCK_BAR))
      bar->setPercent(luckPercent(exp.asInt64(), level));
    setText(layout, TAG_LUCK_LABEL,
            exp.asString() + "/" + std::to_string(playerData::getLuckDividend(level)));
  }
  // At level 46 the button still works; at 47 it is disabled and the cover lies over the preview.
  const bool top = level >= TOP_LEVEL;
  if (auto* button = engine::findByTag<engine::Widget>(layout, TAG_ENHANCE))
    enableButton::setEnabledEx(button, !top);
  setShown(panel(TAG_PREVIEW), TAG_COVER, top);
  drawPanel(record, TAG_CURRENT, false);
  sendEquipUpgradeQuery(selectedId);
}

void strongLayer::onEquipDetail(const Value& reply) {
  if (!layout) return;
  auto* bar = engine::findByTag<engine::LoadingBar>(layout, TAG_LUCK_BAR);
  // The old fill has to be read before the record is selected again below, because onSelected
  // overwrites the bar.
  const float oldFill = bar ? bar->getPercent() : 0;
  std::optional<mergedDetail> merged = mergeEquipDetail(reply);
  if (!merged) return;  // not worn: no selection, no luck
  // Released whether or not the attempt succeeded, so a failed one can be followed by another.
  enhanceGuard.release();
  // `success` is the reply's own: the stored record never carries it.
  if (reply["success"].asInt(0) == 1) {
    addChild(engine::make<strongSuccess>(merged->record).get(), ZORDER_UI);
    // A new level of 6 or more redraws all the slots; up to 5 only the item's own slot is redrawn.
    if (merged->record["level"].asInt(0) > 5) {
      drawSlots();
    } else {
      drawSlot(merged->slot);
    }
  }
  selectRecord(merged->record);
  // The luck effect runs along the bar from the old fill to the new one.
  if (!bar || !reply["exp"].isNumber()) return;
  const float newFill = bar->getPercent();
  // The effect runs only for a gain. If the luck fell, say from 80 to 0 percent, or stayed the
  // same, nothing plays.
  if (newFill <= oldFill) return;
  engine::Ref<engine::ParticleSystem> effect = engine::ParticleSystem::create(LUCK_EFFECT);
  if (!effect->isActive()) return;
  const engine::Size size = bar->getContentSize();
  const float y = size.height / 2;
  // Percent becomes a position along the bar: on a bar 200 wide, a rise from 30 to 45 percent
  // moves the effect from x = 60 to x = 90.
  effect->setPosition(size.width * oldFill / 100.0f, y);
  // The effect emits for 0.5 s but moves for 0.2 s, so it spends the rest of its time at the new
  // fill.
  effect->setDuration(0.5f);
  effect->setAutoRemoveOnFinish(true);
  effect->runAction(engine::MoveTo::create(0.2, engine::Vec2(size.width * newFill / 100.0f, y)));
  bar->addChild(effect.get(), ZORDER_EFFECT);
}

void strongLayer::onUpgradeQuery(const Value& reply) {
  // Only the selected item's preview: a late one for an item left behind is not drawn.
  if (!layout || !reply.has("ItemID") || !sameItem(reply["ItemID"], selectedId)) return;
  // The reply alone is the fallback. When the item's detail is known, that is the base and the
  // reply's fields are laid over it, so whatever the reply leaves out is still drawn.
  Value preview = reply;
  if (std::optional<Value> known = knownDetail(FLAG_EQUIP, reply["ItemID"])) {
    preview = *known;
    for (const Value::Field& f : reply.fields())
      if (f.key.isString()) preview.set(f.key.textView(), f.value);
    // One level above the worn one, whatever the reply says of the level.
    if (const Value& lv = (*known)["level"]; lv.isNumber()) preview.set("level", Value(lv.asInt() + 1));
  }
  drawPanel(preview, TAG_PREVIEW, true);
  // The costs come from the merged preview, so a bill or money entry in the known detail is used
  // when the reply has none.
  drawCosts(preview["bill"], preview["money"]);
}

// Names and needed amounts change only when they are given, while the held amounts are redrawn on
// every call.
void strongLayer::drawCosts(const Value& bill, const Value& money) {
  engine::Node* cost = engine::findByTag(layout, TAG_COST);
  if (!cost) return;
  const long long silver = playerData::getInstance().propData["silver"].asInt64(0);
  // A cost the reply leaves out keeps what its labels show.
  if (const Value* name = bill.find("name")) {
    stoneName = name->asString("");
    setText(cost, TAG_STONE_NAME, stoneName);
  }
  if (const Value* name = money.find("name")) {
    silverName = name->asString("");
    setText(cost, TAG_SILVER_NAME, silverName);
  }
  // Counted after the name is updated, since the stones are looked up by that name; earlier, the
  // count would be for the previous stone.
  const long long stones = stoneCount(stoneName);
  heldLabel(cost, TAG_SILVER_HAVE, silver);
  heldLabel(cost, TAG_STONE_HAVE, stones);
  if (const Value& count = bill["count"]; count.isNumber()) {
    stonesNeeded = count.asInt64(0);
    costLabel(cost, TAG_STONE_NEED, stonesNeeded, stones);
  }
  if (const Value& count = money["count"]; count.isNumber()) {
    silverNeeded = count.asInt64(0);
    costLabel(cost, TAG_SILVER_NEED, silverNeeded, silver);
  }
}

void strongLayer::onEnhance() {
  // No test of stones or silver here: the server decides. One attempt until the item's detail.
  if (isItemId(selectedId) && enhanceGuard.take()) sendEquipUpgrade(selectedId);
}

// Parts of 10, 20, 30 and 15 with a whole of 100 give "75.0%". All four parts must be numbers, as
// a sum with one missing would understate the share.
std::optional<std::string> strongQuality(const Value& record) {
  const Value& whole = record["ext5"]["value"];
  // Written as a negated comparison so that NaN is turned away along with zero and negative
  // values, before the division.
  if (!whole.isNumber() || !(whole.asNumber() > 0)) return std::nullopt;
  double sum = 0;
  for (const char* key : {"ext1", "ext2", "ext3", "ext4"}) {
    const Value& part = record[key]["value"];
    if (!part.isNumber()) return std::nullopt;
    sum += part.asNumber();
  }
  char text[32];
  std::snprintf(text, sizeof text, "%0.1f%%", sum / whole.asNumber() * 100.0);
  return std::string(text);
}

// The order of construction sets the drawing order: the effect is added first and the layout goes
// on top of it.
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
  // Kept before itemDetailPanel runs, because that call is given the same quality tag and may
  // change the label's text.
  const std::string layoutQuality = quality ? quality->getString() : "";
  itemDetailPanel(layout, record, {.qualityTag = strongLayer::TAG_QUALITY, .description = false, .hideLock = true});
  // The figure is the attributes' share of their whole; without it the layout's text stays.
  if (quality) quality->setString(strongQuality(record).value_or(layoutQuality));
  // Attached to the OK button alone; the popup sets no timer here to close by itself.
  closeOnTap(engine::findByTag(layout, TAG_OK), this);
}
