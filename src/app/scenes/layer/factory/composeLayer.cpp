/*
 * Shows the counts of eight stone steps and sends combine requests for the selected one. The
 * constructor asks for the counts, dresses the cells and hides the combine buttons. A tap on a
 * cell moves the selection and redraws the cost, and a combine button turns the held stones of the
 * step below into an amount to request. Each list reply stores the counts that the next request is
 * worked out from, and frees the guard that the request took.
 */
#include "app/scenes/layer/factory/composeLayer.h"

#include <string>

#include "app/common/cmd.h"
#include "app/common/touchButton.h"
#include "app/scenes/itemRequests.h"
#include "app/scenes/layer/factory/craftEffect.h"
#include "app/ui/screenKit.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"

namespace {

// The effect stands at this point of the selected cell's panel.
constexpr float EFFECT_X = 77, EFFECT_Y = 77;

}  // namespace

std::string composeStonePicture(int step) {
  if (step <= 1) return "item/2201.png";
  // The file numbers skip 2202: step 2 gives "item/2203.png" and step 8 "item/2209.png".
  return "item/220" + std::to_string(step + 1) + ".png";
}

std::string composeCostText(int step, const std::string& below) {
  // The silver grows by 10 a step: 10 for step 2, 70 for step 8.
  return "合成消耗: 银两*" + std::to_string((step - 1) * 10) + "、" + below + "*2";
}

long long composeAmount(composeLayer::amount which, long long held) {
  // Two stones make one, so 7 held allow 3. The button for ten gives 0 below 20 held, not a
  // smaller amount.
  const long long possible = held > 0 ? held / 2 : 0;
  switch (which) {
    case composeLayer::amount::one:
      return possible > 0 ? 1 : 0;
    case composeLayer::amount::ten:
      return possible >= 10 ? 10 : 0;
    case composeLayer::amount::all:
      return possible;
  }
  return 0;
}

int composeStepOf(const Value& key) {
  if (!key.isString()) return 0;
  const std::string_view k = key.textView();
  // The length is tested first, so reading k[4] stays in range; "item9" and "item10" both give 0.
  if (k.size() != 5 || k.substr(0, 4) != "item" || k[4] < '1' || k[4] > '8') return 0;
  return k[4] - '0';
}

composeLayer::composeLayer() : popupLayer(NAME, LAYOUT, HELP_PAGE) {
  onReply(CMD_ITEM_UNION_LIST, &composeLayer::onUnionList);
  sendItemUnionList();
  // 1. The cells: the mark hidden, the stone picture, the panel's plain touch.
  for (int step = 1; step <= STEPS; ++step) {
    engine::Node* c = cell(step);
    if (!c) continue;
    if (engine::Node* mark = engine::findByTag(c, TAG_MARK)) mark->setVisible(false);
    if (auto* stone = engine::findByTag<engine::Sprite>(c, TAG_STONE)) stone->setImageName(composeStonePicture(step));
    onTapped(engine::findByTag(c, TAG_PANEL), [this, step] { onSelect(step); });
  }
  // 2. Step 2 is the first selection.
  if (auto* panel = engine::findByTag<engine::ImageView>(cell(selected), TAG_PANEL))
    panel->loadTexture(SELECTED_BACKGROUND);
  showCost();
  // 3. The combine buttons wait, hidden, for the first counts.
  const std::pair<int, amount> buttons[] = {{TAG_ONE, amount::one}, {TAG_TEN, amount::ten}, {TAG_ALL, amount::all}};
  for (const auto& [tag, which] : buttons) {
    engine::Node* button = widget<engine::Widget>(tag);
    if (!button) continue;
    button->setVisible(false);
    // A plain local copy, since a C++17 lambda cannot capture a structured binding.
    const amount w = which;
    touchButton::attach(button, [this, w](engine::Widget*, int) { onCombine(w); });
  }
}

engine::Node* composeLayer::cell(int step) const {
  if (step < 1 || step > STEPS) return nullptr;
  return engine::findByTag(layout, TAG_CELLS[static_cast<std::size_t>(step - 1)]);
}

long long composeLayer::held(int step) const {
  return step >= 1 && step <= STEPS ? counts[static_cast<std::size_t>(step)] : 0;
}

void composeLayer::showCost() {
  // The name of the step below: the tags run on from step 1, so selected step 2 reads 4617 and
  // step 8 reads 4623.
  auto* name = widget<engine::Text>(TAG_FIRST_NAME + selected - 2);
  if (auto* cost = widget<engine::Text>(TAG_COST)) cost->setString(composeCostText(selected, name ? name->getString() : ""));
}

void composeLayer::onSelect(int step) {
  if (step == selected) return;
  // The base stone is refused as a selection, so selected - 1 always names a step for the cells'
  // taps.
  if (step == 1) {
    showTip(BASE_STONE_TIP);
    return;
  }
  // The old panel is restored while selected still names it.
  if (auto* before = engine::findByTag<engine::ImageView>(cell(selected), TAG_PANEL))
    before->loadTexture(PLAIN_BACKGROUND, engine::TextureResType::PLIST);
  if (auto* now = engine::findByTag<engine::ImageView>(cell(step), TAG_PANEL)) now->loadTexture(SELECTED_BACKGROUND);
  selected = step;
  showCost();
}

void composeLayer::onCombine(amount which) {
  // The stones of the step below, as the server last counted them.
  const long long n = composeAmount(which, held(selected - 1));
  if (n == 0) {
    showTip(NOT_ENOUGH_TIP);
    return;
  }
  // n counts stones to make, not to spend. The guard stays taken until the next list reply.
  if (combineGuard.take()) sendItemUnion(selected, n);
}

void composeLayer::onUnionList(const Value& reply) {
  combineGuard.release();
  // Read before the loop overwrites the counts, to tell a gain from a mere refresh.
  const long long before = held(selected);
  for (const Value::Field& f : reply.fields()) {
    const int step = composeStepOf(f.key);
    // Other entries are skipped, and a step the reply leaves out keeps its old count.
    if (step == 0 || !f.value.isNumber()) continue;
    counts[static_cast<std::size_t>(step)] = f.value.asInt64(0);
    if (auto* label = engine::findByTag<engine::Text>(cell(step), TAG_COUNT))
      label->setString("x" + std::to_string(f.value.asInt64(0)));
  }
  // A later list is the result of a combine: the effect when the selected step gained stones.
  if (!firstReply && held(selected) > before)
    playStoneEffect(engine::findByTag(cell(selected), TAG_PANEL), engine::Vec2(EFFECT_X, EFFECT_Y));
  for (int tag : {TAG_ONE, TAG_TEN, TAG_ALL})
    if (engine::Node* button = widget<engine::Widget>(tag)) button->setVisible(true);
  // Cleared last: the first list is compared with zeros, so stones already held would otherwise
  // set off the effect.
  firstReply = false;
}
