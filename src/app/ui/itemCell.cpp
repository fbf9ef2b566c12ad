/*
 * Turns an item record into the state of one cell's widgets. The small helpers look a child up by
 * tag and skip it when it is missing or of another widget type, so a layout may leave parts out.
 * fillEquip and fillStack share one order: clear hides the optional parts, the images are set,
 * then the stars or the count, the quality effect and the lock follow. Nothing is kept between
 * calls; the state lives in the nodes.
 */
#include "app/ui/itemCell.h"

#include <algorithm>
#include <cmath>

#include "app/common/functions.h"
#include "app/data/playerData.h"
#include "app/ui/itemParticle.h"
#include "engine/res/SpriteFrameCache.h"
#include "engine/scene/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"

namespace {

// The cell's own child of that tag; cells sit side by side in one layout, so never search deeper
// than the cell.
engine::Node* part(engine::Node* cell, int tag) {
  return cell ? engine::findByTag(cell, tag) : nullptr;
}

void setVisible(engine::Node* cell, int tag, bool visible) {
  if (engine::Node* n = part(cell, tag)) n->setVisible(visible);
}

void setFrame(engine::Node* cell, const std::string& frame, const std::string& name) {
  if (auto* button = dynamic_cast<engine::Button*>(part(cell, itemCell::FRAME))) {
    button->loadTextures(frame, frame, "", engine::TextureResType::PLIST);
    button->setName(name);
  }
}

// The type must match the image: item icons are sprite frames (PLIST), the empty-slot icon is a
// file of its own (LOCAL).
void setIcon(engine::Node* cell, const std::string& image, engine::TextureResType type) {
  if (auto* icon = dynamic_cast<engine::ImageView*>(part(cell, itemCell::ICON)))
    icon->loadTexture(image, type);
}

int levelOf(const Value& item) {
  return item["level"].asInt(0);
}

}  // namespace

std::string itemCell::frameName(const Value& number) {
  return "item/" + number.asString("0") + ".png";
}

std::optional<std::string> itemCell::wholeImage(std::string_view prefix, const Value& number) {
  if (!number.isNumber() && !number.isString()) return std::nullopt;
  // NAN as the default lets the one finite check below reject unreadable text as well.
  const double n = number.asNumber(NAN);
  // Up to 1e15 a double holds whole numbers exactly and the cast to long long cannot overflow.
  // With the prefix "item/", 12 gives "item/12.png" while 12.5 gives nothing.
  if (!std::isfinite(n) || n != std::floor(n) || std::fabs(n) > 1e15) return std::nullopt;
  return std::string(prefix) + std::to_string(static_cast<long long>(n)) + ".png";
}

double itemCell::qualityFraction(const Value& item) {
  const Value& particle = item["particle"];
  const Value& value = particle["value"];
  const Value& max = particle["max_value"];
  const double v = value.asNumber(NAN), m = max.asNumber(NAN);
  // A maximum of 0 (or none) gives no fraction at all: the effect is drawn full, as for an item that
  // names no quality, instead of dividing by zero.
  if (!std::isfinite(v) || !std::isfinite(m) || m <= 0) return 1;
  // A value of 30 with a maximum of 80 gives 0.375; 90 of 80 is held to 1 and a negative value to
  // 0.
  return std::clamp(v / m, 0.0, 1.0);
}

void itemCell::clear(engine::Node* cell) {
  for (int tag : STARS) setVisible(cell, tag, false);
  setVisible(cell, LOCK, false);
  setVisible(cell, COUNT, false);
}

void itemCell::setImages(engine::Node* cell, const Value& item) {
  setFrame(cell, frameName(item["bordercolor"]), item["ItemID"].asString("0"));
  setIcon(cell, frameName(item["ImageIdx"]), engine::TextureResType::PLIST);
}

void itemCell::setFrameAndIcon(engine::Node* cell, const Value& item) {
  if (std::optional<std::string> frame = wholeImage("item/", item["bordercolor"]))
    if (auto* button = dynamic_cast<engine::Button*>(part(cell, FRAME)))
      button->loadTextures(*frame, *frame, "", engine::TextureResType::PLIST);
  if (std::optional<std::string> icon = wholeImage("item/", item["ImageIdx"]))
    setIcon(cell, *icon, engine::TextureResType::PLIST);
}

void itemCell::setStars(engine::Node* cell, int stars) {
  // With stars at 3, indexes 0 to 2 are shown and 3 and 4 hidden, so a redraw needs no clear
  // first; 0 or less hides all five.
  for (std::size_t i = 0; i < STARS.size(); ++i) setVisible(cell, STARS[i], static_cast<int>(i) < stars);
}

void itemCell::setLock(engine::Node* cell, const Value& item) {
  setVisible(cell, LOCK, item["Lock"].flag());
}

void itemCell::fill(engine::Node* cell, const Value& item) {
  if (item.has("type"))
    fillEquip(cell, item);
  else
    fillStack(cell, item);
}

void itemCell::fillEquip(engine::Node* cell, const Value& item) {
  clear(cell);
  setImages(cell, item);
  const int level = levelOf(item);
  setStars(cell, playerData::getEquipStar(level));
  itemParticle(cell, level, true, qualityFraction(item));
  setLock(cell, item);
}

void itemCell::fillStack(engine::Node* cell, const Value& item) {
  clear(cell);
  setImages(cell, item);
  if (engine::Node* count = part(cell, COUNT)) {
    count->setVisible(true);
    setLabelCount(count, item["Count"]);
  }
  itemParticle(cell, 0, false);
  setLock(cell, item);
}

void itemCell::fillReward(engine::Node* cell, const Value& item) {
  fillStack(cell, item);
  // fillStack has switched the effect off, so a reward with a level must switch it on afterwards.
  if (item.has("level")) itemParticle(cell, levelOf(item), true);
}

void itemCell::fillEmpty(engine::Node* cell) {
  clear(cell);
  setFrame(cell, EMPTY_FRAME, "0");
  setIcon(cell, EMPTY_ICON, engine::TextureResType::LOCAL);
  itemParticle(cell, 0, false);
}

bool itemCell::loadSheets() {
  bool ok = true;
  // The load stands left of && so that the second sheet is still tried after the first has failed.
  for (const char* sheet : SHEETS)
    ok = engine::SpriteFrameCache::shared().addSpriteFramesWithFile(sheet) && ok;
  return ok;
}
