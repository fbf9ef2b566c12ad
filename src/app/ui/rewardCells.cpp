/*
 * Turns reward records into visible cells: rewardsOf picks the records out of a line, one of the
 * two factories finds a cell's nodes, and fillRewardCell puts a record into them. The pointers
 * from rewardsOf point into the line, so the line must outlive their use. The touch listener
 * captures no record; it reads the item id and count from the widget's user data when the touch
 * ends, so a refill only has to replace that data.
 */
#include "app/ui/rewardCells.h"

#include <string>

#include "app/common/functions.h"
#include "app/scenes/itemRequests.h"
#include "app/ui/itemCell.h"
#include "app/ui/itemParticle.h"
#include "engine/scene/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Widget.h"

namespace {

// What a cell's touch asks for; kept on the touch widget so a refill changes it without a second
// listener.
struct rewardTouch {
  Value itemId;
  Value count;
};

void setPicture(engine::Node* node, const std::string& name) {
  if (auto* b = dynamic_cast<engine::Button*>(node)) {
    b->loadTextures(name, name, "", engine::TextureResType::PLIST);
  } else if (auto* v = dynamic_cast<engine::ImageView*>(node)) {
    v->loadTexture(name, engine::TextureResType::PLIST);
  }
}

// The type of the user data doubles as the mark that the listener is already attached. Storing
// anything else on this widget would make the next fill attach a second listener, and one touch
// would then ask twice.
void listen(engine::Widget* touch, const Value& record) {
  const bool wired = touch->getUserData().type() == typeid(rewardTouch);
  touch->setUserData(rewardTouch{record["ItemID"], record["Count"]});
  if (wired) return;
  touch->setTouchEnabled(true);
  // The listener is stored on the widget itself, so it holds the widget weakly rather than keeping
  // it alive through its own callback.
  engine::WeakRef<engine::Widget> weak(touch);
  touch->addTouchEventListener([weak](engine::Widget*, engine::TouchEventType type) {
    engine::Widget* w = weak.get();
    if (type != engine::TouchEventType::ENDED || !w) return;
    if (const auto* asked = std::any_cast<rewardTouch>(&w->getUserData())) askItemDetail(asked->itemId, asked->count);
  });
}

}  // namespace

// The lookups depend on each other: without a picture there is no frame, and without a frame no
// count label is searched for. A missing node stays nullptr, which fillRewardCell has to allow
// for.
rewardCell rewardCell::inFrame(engine::Node* root, int touchTag, int pictureTag, int countTag) {
  rewardCell c;
  if (!root) return c;
  c.touch = engine::findByTag<engine::Widget>(root, touchTag);
  c.picture = engine::findByTag<engine::ImageView>(root, pictureTag);
  c.frame = c.picture ? c.picture->getParent() : nullptr;
  c.count = c.frame ? engine::findByTag(c.frame, countTag) : nullptr;
  // Hiding the frame hides the picture inside it, so the picture itself is listed only when it has
  // no parent.
  for (engine::Node* n : {static_cast<engine::Node*>(c.touch), c.frame ? c.frame : c.picture})
    if (n) c.shown.push_back(n);
  return c;
}

rewardCell rewardCell::ofItemCell(engine::Node* cell) {
  rewardCell c;
  if (!cell) return c;
  c.touch = engine::findByTag<engine::Widget>(cell, itemCell::FRAME);
  c.frame = c.touch;
  c.picture = engine::findByTag<engine::ImageView>(cell, itemCell::ICON);
  c.count = engine::findByTag(cell, itemCell::COUNT);
  c.shown.push_back(cell);
  c.effectOn = cell;
  return c;
}

std::vector<const Value*> rewardsOf(const Value& line, std::size_t most) {
  std::vector<const Value*> rewards(most, nullptr);
  // Keys count from 1 and entries from 0. With most = 3 and only item1 and item3 present, the
  // result is item1, nullptr, item3, so a gap never shifts a later reward into another cell.
  for (std::size_t k = 1; k <= most; ++k) {
    const Value* r = line.find("item" + std::to_string(k));
    if (r && r->isTable()) rewards[k - 1] = r;
  }
  return rewards;
}

void fillRewardCell(const rewardCell& cell, const Value* record) {
  for (engine::Node* n : cell.shown) n->setVisible(record != nullptr);
  if (!record) return;
  // Picture numbers only as whole numbers, so a text from the server never becomes part of a path.
  if (std::optional<std::string> frame = itemCell::wholeImage("item/", (*record)["bordercolor"]))
    setPicture(cell.frame, *frame);
  if (std::optional<std::string> icon = itemCell::wholeImage("item/", (*record)["ImageIdx"]))
    setPicture(cell.picture, *icon);
  if (cell.count) {
    cell.count->setVisible(true);
    setLabelCount(cell.count, (*record)["Count"]);
  }
  // Without a level the call is still made, with false, because an earlier record in this cell may
  // have had one.
  if (cell.effectOn) {
    if (record->has("level"))
      itemParticle(cell.effectOn, (*record)["level"].asInt(0), true);
    else
      itemParticle(cell.effectOn, 0, false);
  }
  if (cell.touch) listen(cell.touch, *record);
}
