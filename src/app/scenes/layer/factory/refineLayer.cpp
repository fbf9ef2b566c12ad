/*
 * Runs drug making as a chain of requests and replies. The recipe list's reply selects a recipe,
 * select() asks for its formula, and the formula's reply fills the ingredient and product cells.
 * Making sends the selected recipe's value, and a successful answer plays the flames and asks for
 * the formula again. The state these steps share is the selected value, the highlight node, the
 * ItemID behind each cell and the number of ingredients shown. The flame paths are measured once,
 * in the constructor, and reused for each drug made.
 */
#include "app/scenes/layer/factory/refineLayer.h"

#include <string>

#include "app/common/cmd.h"
#include "app/common/constants.h"
#include "app/common/touchButton.h"
#include "app/scenes/itemRequests.h"
#include "app/scenes/layer/factory/craftEffect.h"
#include "app/ui/itemCell.h"
#include "app/ui/listFiller.h"
#include "app/ui/screenKit.h"
#include "engine/scene/Actions.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Text.h"

namespace {

// Every flame moves at 0.002 s per point.
constexpr double SECONDS_PER_POINT = 0.002;
// The stone effect of a made drug stands here on the product cell.
constexpr float PRODUCT_EFFECT_X = 57, PRODUCT_EFFECT_Y = 57;
// The name the flames carry on the effect panel.
constexpr const char* FLAME_NAME = "flame";

// A label the layout does not have is passed over, so callers need not test for it.
void setText(engine::Node* root, int tag, const std::string& text) {
  if (auto* label = engine::findByTag<engine::Text>(root, tag)) label->setString(text);
}

// A missing shape gives an empty box at the origin. The paths can then still be built, with zero
// lengths where that box is used.
engine::Rect boxOf(engine::Node* panel, int tag) {
  engine::Node* shape = engine::findByTag(panel, tag);
  return shape ? shape->getBoundingBox() : engine::Rect{};
}

}  // namespace

// The times come from box sizes, not from the distance really covered, which keeps the flames in
// step. With a = (0,0,100,50), b = (200,100,80,60) and c = (200,200,80,40), the middle is
// (240,130) and the end (240,350).
std::array<flamePath, 3> refineFlamePaths(const engine::Rect& a, const engine::Rect& b, const engine::Rect& c) {
  const float ax = a.origin.x, ay = a.origin.y, aw = a.size.width, ah = a.size.height;
  const float bx = b.origin.x, by = b.origin.y, bw = b.size.width, bh = b.size.height;
  const float cy = c.origin.y, ch = c.size.height;
  const engine::Vec2 middle(bx + bw / 2, by + bh / 2);
  const engine::Vec2 end(bx + bw / 2, cy + ch + bh / 2 + 80);
  auto over = [](double points) { return points * SECONDS_PER_POINT; };
  std::array<flamePath, 3> paths;
  // With those boxes this flame goes from (50,0) to (200,130) in 0.1 s, to the middle in 0.08 s
  // and to the end in 0.24 s.
  paths[0] = {{ax + aw / 2, ay},
              {{{bx, by + bh / 2}, over(ah)}, {middle, over(bw / 2)}, {end, over(ch + 80)}}};
  // The mirror of the first path: it starts one width of B further right and comes in from B's
  // right edge, with the same times.
  paths[1] = {{ax + aw / 2 + bw, ay},
              {{{bx + bw, by + bh / 2}, over(ah)}, {middle, over(bw / 2)}, {end, over(ch + 80)}}};
  // The centre flame has no side stop, so its first move takes the time of the others' first two:
  // (50 + 40) x 0.002 = 0.18 s. All three therefore meet at the middle together and finish
  // together; a change to one path's times must be matched in the others.
  paths[2] = {{ax + aw / 2 + bw / 2, ay}, {{middle, over(ah + bw / 2)}, {end, over(ch + 80)}}};
  return paths;
}

// The reply handlers are registered before the list is asked for, so the answer has somewhere to
// go.
refineLayer::refineLayer() : popupLayer(NAME, LAYOUT, HELP_PAGE) {
  onReply(CMD_MAKE_DRUG_LIST, &refineLayer::onDrugList);
  onReply(CMD_MAKE_DRUG_FORMULA, &refineLayer::onDrugFormula);
  onReply(CMD_MAKE_DRUG, &refineLayer::onMakeDrug);
  sendMakeDrugList();
  // The entry template leaves the list once; every list is built from copies of it.
  if (auto* entry = widget<engine::Widget>(TAG_ENTRY)) {
    // This reference is taken before the list is emptied, because it keeps the entry alive once
    // the list and its parent have let go of it.
    entryTemplate = engine::Ref<engine::Widget>(entry);
    if (auto* list = widget<engine::ListView>(TAG_LIST)) list->removeAllItems();
    entry->removeFromParent();
  }
  engine::Node* panel = widget<engine::Node>(TAG_EFFECT_PANEL);
  paths = refineFlamePaths(boxOf(panel, TAG_SHAPE_A), boxOf(panel, TAG_SHAPE_B), boxOf(panel, TAG_SHAPE_C));
  touchButton::attach(widget<engine::Widget>(TAG_MAKE), [this](engine::Widget*, int) { onMake(); });
  // Each cell's touch asks about the item it shows at that moment.
  for (std::size_t i = 0; i < cellItems.size(); ++i) {
    // Cell numbers 0 to 2 are the ingredients and 3 is the product, the same numbering drawItem
    // and cellItems use.
    engine::Node* cell = i < TAG_INGREDIENTS.size() ? widget<engine::Node>(TAG_INGREDIENTS[i])
                                                     : widget<engine::Node>(TAG_PRODUCT);
    onTapped(engine::findByTag(cell, itemCell::FRAME), [this, i] {
      // A cell whose stored ItemID is not a number, such as one cleared by onDrugFormula, asks
      // nothing.
      if (cellItems[i].isNumber()) askItemDetail(cellItems[i], Value(1));
    });
  }
}

void refineLayer::onDrugList(const Value& reply) {
  // The recipes "item1", "item2", ... up to the first one missing.
  std::vector<Value> recipes;
  // A gap ends the list: with item1, item2 and item4 in the reply, two recipes are shown.
  for (int i = 1;; ++i) {
    const Value& r = reply["item" + std::to_string(i)];
    if (!r.isTable()) break;
    recipes.push_back(r);
  }
  if (engine::Node* note = widget<engine::Node>(TAG_EMPTY_NOTE)) note->setVisible(recipes.empty());
  auto* list = widget<engine::ListView>(TAG_LIST);
  if (list) list->setVisible(!recipes.empty());
  // The rows are about to be replaced, so the old highlight is forgotten here and set again below
  // if the selected recipe is among the new rows.
  highlight.reset();
  Value first;
  engine::Node* firstHighlight = nullptr;
  entries = fillList(list, entryTemplate.get(), recipes, [&](engine::Widget* row, const Value& r, std::size_t i) {
    engine::Node* light = engine::findByTag(row, TAG_HIGHLIGHT);
    const Value value = r["value"];
    // The selection lives on across lists: its entry shows the highlight again.
    const bool isSelected = !selected.isNil() && value == selected;
    if (light) light->setVisible(isSelected);
    if (isSelected) highlight = light;
    // The first recipe is only noted here; it is selected after the list is filled, and only if
    // nothing was selected before.
    if (i == 0) {
      first = value;
      firstHighlight = light;
    }
    setText(row, TAG_NAME, r["name"].asString(""));
    setText(row, TAG_DESC, r["desc"].asString(""));
    // The touch handler holds the highlight weakly. If the node is gone by then, select() gets
    // null, which it accepts.
    engine::WeakRef<engine::Node> weakLight(light);
    onTapped(engine::findByTag(row, TAG_TOUCH), [this, value, weakLight] {
      // Tapping the recipe already selected does not ask for its formula again.
      if (value == selected) return;
      select(value, weakLight.get());
    });
  });
  if (selected.isNil() && !recipes.empty()) select(first, firstHighlight);
}

// The cells keep the previous recipe until the formula's reply arrives; only the highlight moves
// at once.
void refineLayer::select(const Value& value, engine::Node* light) {
  selected = value;
  sendMakeDrugFormula(value);
  // The old highlight is hidden before the new one is shown. In the other order, passing the node
  // that is already lit would leave it dark.
  if (engine::Node* before = highlight.get()) before->setVisible(false);
  if (light) light->setVisible(true);
  highlight = light;
}

// Draws frame and icon, and stores the ItemID that the cell's touch reads later. An image name
// that wholeImage does not resolve leaves the earlier texture in place.
void refineLayer::drawItem(std::size_t cell, const Value& item) {
  engine::Node* node = cell < TAG_INGREDIENTS.size() ? widget<engine::Node>(TAG_INGREDIENTS[cell])
                                                     : widget<engine::Node>(TAG_PRODUCT);
  if (!node) return;
  if (auto* frame = engine::findByTag<engine::Button>(node, itemCell::FRAME)) {
    if (std::optional<std::string> border = itemCell::wholeImage("item/", item["bordercolor"])) {
      frame->loadTextureNormal(*border, engine::TextureResType::PLIST);
      frame->loadTexturePressed(*border, engine::TextureResType::PLIST);
    }
  }
  if (auto* icon = engine::findByTag<engine::ImageView>(node, itemCell::ICON)) {
    if (std::optional<std::string> image = itemCell::wholeImage("item/", item["ImageIdx"]))
      icon->loadTexture(*image, engine::TextureResType::PLIST);
  }
  cellItems[cell] = item["ItemID"];
}

// Unlike the recipe list, a missing ingredient does not end the loop: with item1 and item3 the
// first and third cells show and the count is 2.
void refineLayer::onDrugFormula(const Value& reply) {
  shownIngredients = 0;
  for (std::size_t k = 0; k < TAG_INGREDIENTS.size(); ++k) {
    engine::Node* cell = widget<engine::Node>(TAG_INGREDIENTS[k]);
    if (!cell) continue;
    const Value& item = reply["item" + std::to_string(k + 1)];
    if (!item.isTable()) {
      cell->setVisible(false);
      // The ItemID is cleared along with hiding the cell, so the last recipe's ingredient cannot
      // be asked about.
      cellItems[k] = Value();
      continue;
    }
    cell->setVisible(true);
    ++shownIngredients;
    drawItem(k, item);
    setText(cell, TAG_ITEM_NAME, item["short"].asString(""));
    const long long needed = item["count"].asInt64(0), held = item["bagcount"].asInt64(0);
    setText(cell, TAG_NEEDED, "/" + std::to_string(needed));
    setText(cell, TAG_HELD, std::to_string(held));
    if (auto* label = engine::findByTag<engine::Text>(cell, TAG_HELD)) {
      // Holding exactly enough counts as enough: 3 held of 3 needed is drawn in the normal colour,
      // 2 of 3 in red.
      const engine::Color3B c = needed <= held ? COLOR_NORMAL : COLOR_RED;
      label->setTextColor(engine::Color4B{c.r, c.g, c.b, 255});
    }
  }
  // Without a product the cell and its name stay hidden rather than show the last recipe's.
  const Value& target = reply["target"];
  const bool withTarget = target.isTable();
  if (engine::Node* product = widget<engine::Node>(TAG_PRODUCT)) product->setVisible(withTarget);
  if (engine::Node* name = widget<engine::Node>(TAG_PRODUCT_NAME)) name->setVisible(withTarget);
  if (withTarget) {
    drawItem(TAG_INGREDIENTS.size(), target);
    setText(layout, TAG_PRODUCT_NAME, target["short"].asString(""));
  } else {
    cellItems.back() = Value();
  }
}

void refineLayer::onMake() {
  if (selected.isNil()) return;
  // The guard is taken after the test for a selection, so it is not held without a request on its
  // way; onMakeDrug gives it back.
  if (makeGuard.take()) sendMakeDrug(selected);
}

void refineLayer::onMakeDrug(const Value& reply) {
  // Released before the result is looked at, so a refused attempt also frees the button.
  makeGuard.release();
  if (reply["success"].asInt(0) != 1) return;
  playFlames();
  // The held amounts changed: the recipe's amounts are asked for again.
  if (!selected.isNil()) sendMakeDrugFormula(selected);
}

void refineLayer::playFlames() {
  engine::Node* panel = widget<engine::Node>(TAG_EFFECT_PANEL);
  if (!panel) return;
  // One flame for each ingredient shown, at most one for each path: two ingredients run the first
  // two paths.
  const int count = std::min<int>(shownIngredients, static_cast<int>(paths.size()));
  for (int i = 0; i < count; ++i) {
    const flamePath& path = paths[static_cast<std::size_t>(i)];
    engine::Ref<engine::ParticleSystem> flame = engine::ParticleSystem::createSun(FLAME_PARTICLES);
    flame->setTexture(FLAME_TEXTURE);
    flame->setGravity(engine::Vec2(0, 0));
    flame->setPosVar(engine::Vec2(0, 0));
    flame->setSpeed(50);
    flame->setSpeedVar(10);
    flame->setStartSize(20);
    flame->setRadialAccel(-300);
    flame->setStartColor(engine::Color4F{COLOR_YELLOW_4F.r, COLOR_YELLOW_4F.g, COLOR_YELLOW_4F.b, COLOR_YELLOW_4F.a});
    flame->setName(FLAME_NAME);
    flame->setPosition(path.start);
    std::vector<engine::Ref<engine::FiniteTimeAction>> steps;
    for (const flamePath::move& m : path.moves) steps.push_back(engine::MoveTo::create(m.seconds, m.to));
    // This step must stand before RemoveSelf, which takes away the node running the sequence.
    // Every flame plays its own effect on arrival.
    steps.push_back(engine::CallFunc::create([this] {
      playStoneEffect(widget<engine::Node>(TAG_PRODUCT), engine::Vec2(PRODUCT_EFFECT_X, PRODUCT_EFFECT_Y));
    }));
    steps.push_back(engine::RemoveSelf::create());
    flame->runAction(engine::Sequence::create(std::move(steps)));
    panel->addChild(flame.get(), FLAME_Z);
  }
}

// Reads the panel's live children, so a flame that has removed itself is no longer listed. The
// pointers are not owning and should not be kept.
std::vector<engine::Node*> refineLayer::flames() const {
  std::vector<engine::Node*> out;
  if (engine::Node* panel = widget<engine::Node>(TAG_EFFECT_PANEL))
    for (const auto& c : panel->getChildren())
      if (c->getName() == FLAME_NAME) out.push_back(c.get());
  return out;
}
