/*
 * Reads an item detail record and writes what it finds into tagged widgets. The small functions
 * first turn fields into ready text or figures and return nullopt when a field is missing or
 * unusable; the drawing code then touches a widget only when there is a result. itemDetailPanel
 * combines them with the itemCell pieces for the cell, while the luck and lock figures are left to
 * its callers.
 */
#include "app/ui/itemDetailPanel.h"

#include <cmath>
#include <cstdio>

#include "app/data/playerData.h"
#include "app/ui/itemCell.h"
#include "app/ui/itemParticle.h"
#include "engine/scene/Node.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/Text.h"

namespace {

void setText(engine::Node* root, int tag, const std::string& text) {
  if (auto* label = engine::findByTag<engine::Text>(root, tag)) label->setString(text);
}

// A caption and its value from a record {name, value}: "name：" and the value as received.
void setAttribute(engine::Node* root, const Value& attribute, int captionTag, int valueTag) {
  if (!attribute.isTable()) return;
  if (const Value* name = attribute.find("name")) setText(root, captionTag, name->asString() + "：");
  if (const Value* value = attribute.find("value")) setText(root, valueTag, value->asString());
}

// A text that holds digits does not count here, and NaN or infinity is refused too, so callers can
// calculate with any result.
std::optional<double> number(const Value& v) {
  if (!v.isNumber()) return std::nullopt;
  const double n = v.asNumber();
  return std::isfinite(n) ? std::optional<double>(n) : std::nullopt;
}

// The quality fraction only when the record names a usable one.
std::optional<double> qualityFractionOf(const Value& detail) {
  const Value& particle = detail["particle"];
  const std::optional<double> value = number(particle["value"]), max = number(particle["max_value"]);
  // A missing fraction is kept apart from a full one, unlike in itemCell::qualityFraction, which
  // answers 1. The result is not clamped either: 90 of 80 gives 1.125.
  if (!value || !max || *max == 0) return std::nullopt;
  return *value / *max;
}

}  // namespace

std::optional<std::string> classLine(const Value& detail) {
  const Value* level = detail.find("level");
  const Value* typeName = detail.find("typename");
  if (!level || !typeName || !level->isNumber()) return std::nullopt;
  std::string line = "   " + typeName->asString();
  if (std::optional<std::string> numeral = playerData::getEquipStep(level->asInt()).numeral)
    line += "（" + *numeral + "阶）";
  return line;
}

std::optional<std::string> qualityText(const Value& detail) {
  const std::optional<double> fraction = qualityFractionOf(detail);
  if (!fraction) return std::nullopt;
  char text[64];
  // A fraction of 0.375 prints as "37.5%"; %% writes the percent sign, and snprintf cuts anything
  // beyond the buffer.
  std::snprintf(text, sizeof text, "%0.1f%%", *fraction * 100);
  return std::string(text);
}

std::optional<luckFigure> luckDisplay(const Value& detail) {
  const std::optional<double> exp = number(detail["exp"]);
  if (!exp || !detail["level"].isNumber()) return std::nullopt;
  const int dividend = playerData::getLuckDividend(detail["level"].asInt());
  // The label repeats exp as received while the percent uses its numeric value: exp 30 against a
  // dividend of 90 gives "30/90" and about 33.3. *exp is a double, so the division keeps its
  // fraction.
  return luckFigure{detail["exp"].asString() + "/" + std::to_string(dividend),
                    static_cast<float>(*exp / dividend * 100)};
}

bool drawLuck(engine::Node* root, const Value& detail) {
  const std::optional<luckFigure> luck = luckDisplay(detail);
  if (!luck) return false;
  if (auto* bar = engine::findByTag<engine::LoadingBar>(root, itemDetailTags::LUCK_BAR))
    bar->setPercent(luck->percent);
  setText(root, itemDetailTags::LUCK_LABEL, luck->label);
  // True means the record had luck figures, even if root holds neither widget.
  return true;
}

lockFigure lockDisplay(const Value& lockFlag) {
  // The caption names what a tap would do, so a locked item gets UNLOCK_CAPTION.
  if (lockFlag.flag()) return {1, true, UNLOCK_CAPTION};
  return {0, false, LOCK_CAPTION};
}

// A missing cell only skips the cell's steps; the text widgets are still filled. Without a numeric
// level and a usable fraction itemParticle is not called, so a reused panel keeps the effect it
// had.
void itemDetailPanel(engine::Node* root, const Value& detail, const itemDetailOptions& options) {
  if (!root) return;
  engine::Node* cell = engine::findByTag(root, itemDetailTags::CELL);
  // 1. The cell's count and stars (and, for the others' popups, its lock mark) are not the panel's.
  if (cell) {
    // These are the cell's own stars; the panel shows the level on a second set, looked up from
    // root in step 7.
    for (int tag : itemCell::STARS)
      if (engine::Node* star = engine::findByTag(cell, tag)) star->setVisible(false);
    if (engine::Node* count = engine::findByTag(cell, itemCell::COUNT)) count->setVisible(false);
    if (options.hideLock)
      if (engine::Node* lock = engine::findByTag(cell, itemCell::LOCK)) lock->setVisible(false);
  }
  // 2. and 3. Name and attributes.
  if (const Value* name = detail.find("short")) setText(root, itemDetailTags::NAME, name->asString());
  setAttribute(root, detail["main"], itemDetailTags::MAIN_CAPTION, itemDetailTags::MAIN_VALUE);
  // The record's keys count from 1 and the tag arrays from 0: i = 0 draws "ext1" into 231 and 239,
  // i = 3 draws "ext4" into 234 and 242.
  for (std::size_t i = 0; i < itemDetailTags::EXT_CAPTIONS.size(); ++i)
    setAttribute(root, detail["ext" + std::to_string(i + 1)], itemDetailTags::EXT_CAPTIONS[i],
                 itemDetailTags::EXT_VALUES[i]);
  // 4. The quality figure.
  if (std::optional<std::string> quality = qualityText(detail)) setText(root, options.qualityTag, *quality);
  // 5. The description.
  if (options.description)
    if (const Value* text = detail.find("long")) setText(root, itemDetailTags::DESCRIPTION, text->asString());
  // 6. Frame and icon, each only from a whole number.
  if (cell) itemCell::setFrameAndIcon(cell, detail);
  // 7. Class line and stars.
  if (const Value* level = detail.find("level"); level && level->isNumber()) {
    if (std::optional<std::string> line = classLine(detail)) setText(root, itemDetailTags::CLASS_LINE, *line);
    const int stars = playerData::getEquipStar(level->asInt());
    for (std::size_t i = 0; i < itemDetailTags::STARS.size(); ++i)
      if (engine::Node* star = engine::findByTag(root, itemDetailTags::STARS[i]))
        star->setVisible(static_cast<int>(i) < stars);
  }
  // 8. The score.
  if (options.score)
    if (const Value* score = detail.find("score")) setText(root, itemDetailTags::SCORE, score->asString());
  // 9. The quality effect, with both the level and the fraction.
  if (cell && detail["level"].isNumber())
    if (std::optional<double> fraction = qualityFractionOf(detail))
      itemParticle(cell, detail["level"].asInt(), true, *fraction,
                   options.freshEmitter ? std::nullopt : std::optional<bool>(false));
}
