// The item detail panel: how one item's detail (the reply of CMD_ITEM_DETAIL and CMD_EQUIP_DETAIL,
// merged into the player data's record) is drawn into a set of widgets with fixed tags. The own-item
// popup, the template and other players' popups, the enhancement and the re-roll pages all draw their
// panels by this one rule; what they do differently is an option.
//
//   itemDetailPanel(layout, detail);                                       // the own-item popup
//   itemDetailPanel(panel, record, {.qualityTag = 1713, .description = false});   // the workshop
//   itemDetailPanel(layout, detail, {.qualityTag = 2094, .hideLock = true});      // other players
//
// Every step runs only when its field is there: a missing field leaves its widget as it was (the
// layout's placeholder). The small rules beside the panel (the class line, the quality figure, the
// luck and the lock) are here too, for the screens that draw them on their own widgets.
#pragma once

#include <array>
#include <optional>
#include <string>

#include "app/common/Value.h"

namespace engine {
class Node;
}

struct itemDetailTags {
  static constexpr int CELL = 205;
  static constexpr int NAME = 222;
  static constexpr int CLASS_LINE = 236;
  static constexpr std::array<int, 5> STARS{223, 224, 225, 226, 227};
  static constexpr int MAIN_CAPTION = 230;
  static constexpr int MAIN_VALUE = 238;
  static constexpr std::array<int, 4> EXT_CAPTIONS{231, 232, 233, 234};
  static constexpr std::array<int, 4> EXT_VALUES{239, 240, 241, 242};
  static constexpr int QUALITY = 1971;
  static constexpr int SCORE = 237;
  static constexpr int DESCRIPTION = 243;
  static constexpr int PRICE = 301;
  static constexpr int LUCK_BAR = 244;
  static constexpr int LUCK_LABEL = 3889;
};

struct itemDetailOptions {
  // Where the quality figure goes (1971 on the own-item popup, 2094 on the others', 1713 in the
  // workshop).
  int qualityTag = itemDetailTags::QUALITY;
  // The description `long`.
  bool description = true;
  // The score `score`; false leaves the label alone (the workshop's preview hides it itself).
  bool score = true;
  // The item cell's lock mark is hidden with its count and stars.
  bool hideLock = false;
  // An existing border spark of the cell is rebuilt (false keeps it running, for a redraw in place).
  bool freshEmitter = true;
};

// Draws `detail` into the widgets under `root` (the popup's layout or one panel of a page).
void itemDetailPanel(engine::Node* root, const Value& detail, const itemDetailOptions& options = {});

// The class line: three blanks and `typename`, then "（" step numeral "阶）" for steps 1 to 7. Nothing
// without both `level` and `typename`.
std::optional<std::string> classLine(const Value& detail);

// The quality figure "37.5%" of `particle.value` / `particle.max_value` × 100. Nothing when the
// record has no `particle`, when either field is no number, or when `max_value` is 0 (there is no
// fraction to show).
std::optional<std::string> qualityText(const Value& detail);

// The luck of an item at its level: `exp` against L = 50 + 20 × stars, as "30/90" and a bar percent.
struct luckFigure {
  std::string label;
  float percent = 0;
};
// Nothing without both `exp` and `level` as numbers.
std::optional<luckFigure> luckDisplay(const Value& detail);
// Sets the luck bar (LUCK_BAR) and label (LUCK_LABEL) under `root`; false when nothing was drawn.
bool drawLuck(engine::Node* root, const Value& detail);

// The lock as the popups show it: the mark under the cell, the caption of the lock button, and the
// state the button would change. `Lock` 1 is locked; anything else (or none) is not.
struct lockFigure {
  int state = 0;
  bool markShown = false;
  const char* caption = "锁 定";
};
inline constexpr const char* LOCK_CAPTION = "锁 定";
inline constexpr const char* UNLOCK_CAPTION = "解 锁";
lockFigure lockDisplay(const Value& lockFlag);
