// Filling an item cell: the small node of a screen's layout that shows one item. Its children carry
// the same tags in every layout: the frame button (its name holds the item's id), the icon, five
// stars, the count label and the lock mark; equipment also carries the quality effect (itemParticle).
//
//   itemCell::fill(cell, item);      // by the record: equipment (with `type`) or a stackable item
//   itemCell::fillReward(cell, rec); // count, and the effect when the reward has a `level`
//   itemCell::fillEmpty(cell);       // an empty worn slot
//
// Screens whose cells differ (a count shown also for one, no lock) use the pieces below. Frame and
// icon names are sprite frames of the item sheets ("png_resource/itemPlist1.plist", "itemPlist2.plist"),
// which the main scene loads.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "app/common/Value.h"

namespace engine {
class Node;
}

class itemCell {
 public:
  static constexpr int FRAME = 4183;
  static constexpr int ICON = 4184;
  static constexpr std::array<int, 5> STARS{4429, 4430, 4431, 4432, 4433};
  static constexpr int COUNT = 4434;
  static constexpr int LOCK = 4435;
  static constexpr const char* EMPTY_FRAME = "item/8.png";
  static constexpr const char* EMPTY_ICON = "common/empty_bk.png";
  static constexpr const char* SHEETS[] = {"png_resource/itemPlist1.plist", "png_resource/itemPlist2.plist"};

  // "item/<n>.png" of a record's number field (ImageIdx, bordercolor).
  static std::string frameName(const Value& number);
  // "<prefix><n>.png" when `number` is a whole number (or a text that holds one), written without a
  // fraction; nothing otherwise, so a text from the server never becomes part of an image path.
  static std::optional<std::string> wholeImage(std::string_view prefix, const Value& number);
  // particle.value / particle.max_value, held to 0..1; 1 when the record has no usable fraction
  // (no particle, a field that is no number, or max_value 0 or below).
  static double qualityFraction(const Value& item);

  // Step 1: hides the stars, the lock mark and the count.
  static void clear(engine::Node* cell);
  // Step 2: frame (normal and pressed), icon and the frame button's name (the ItemID as text).
  static void setImages(engine::Node* cell, const Value& item);
  // The first `stars` stars shown, the others hidden.
  // The frame (normal and pressed) and the icon of a detail, each only from a whole number; the
  // button's name is left alone.
  static void setFrameAndIcon(engine::Node* cell, const Value& item);
  static void setStars(engine::Node* cell, int stars);
  static void setLock(engine::Node* cell, const Value& item);

  // The whole rule for a record: equipment (a record with `type`) shows its stars and its quality
  // effect, a stackable item its count (and no effect); then the lock.
  static void fill(engine::Node* cell, const Value& item);
  static void fillEquip(engine::Node* cell, const Value& item);
  static void fillStack(engine::Node* cell, const Value& item);
  // A reward: its count, and the effect of its `level` at the full fraction when it has one.
  static void fillReward(engine::Node* cell, const Value& item);
  // An empty worn slot: frame "item/8.png", name "0", icon the file "common/empty_bk.png", no effect.
  static void fillEmpty(engine::Node* cell);

  // Loads the two item sheets (the main scene does this when it is built); false when one failed.
  static bool loadSheets();
};
