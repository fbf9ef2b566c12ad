/*
 * Fills the panel once, in the constructor, and holds no reference to the record afterwards. The
 * mode's captions go in first, then the hourly form is closed up, and writeRows comes last. That
 * order matters: writeRows places each skill value beside its caption's current position, so the
 * captions must already have moved, and a skill name in the record replaces the hourly attack
 * caption.
 */
#include "app/scenes/layer/profitLayer.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <optional>

#include "app/data/recordNumbers.h"
#include "app/ui/screenKit.h"
#include "engine/ui/Text.h"

namespace {

// A figure as received; a missing one is 0.
std::string figure(const Value& v) {
  return v.isNil() ? std::string("0") : v.asString("0");
}

}  // namespace

profitLayer::profitLayer(int mode, const Value& record) : popupLayer(NAME, LAYOUT), mode(mode) {
  // 1. The mode's captions; another mode keeps the layout's texts.
  if (const char* caption = timeCaption(mode)) {
    if (auto* t = widget<engine::Text>(TAG_TIME_CAPTION)) t->setString(caption);
  }
  if (mode == MODE_VENTURE) {
    if (auto* t = widget<engine::Text>(TAG_TITLE)) t->setString(VENTURE_TITLE);
  }
  // 2.
  if (mode == MODE_HOURLY) closeUpHourly();
  // 3 and 4.
  writeRows(record);
  closeOnTap(widget<engine::Node>(TAG_OK), this);
}

const char* profitLayer::timeCaption(int mode) {
  switch (mode) {
    case MODE_OFFLINE:
      return "您已离线：";
    case MODE_QUICK_FIGHT:
      return "快速战斗：";
    case MODE_HOURLY:
      return "预计一小时";
    case MODE_VENTURE:
      return "探索时间：";
    default:
      return nullptr;
  }
}

std::string profitLayer::timeText(long long seconds) {
  const long long s = std::max(seconds, 0LL);
  char text[64];
  // 3725 seconds give 3725 / 3600 = 1, 125 / 60 = 2 and 3725 % 60 = 5, so "01 : 02 : 05". The 2 is
  // a least width: even the largest long long, with 16 digits of hours, fits the 64 bytes.
  std::snprintf(text, sizeof text, "%02lld : %02lld : %02lld", s / 3600, s % 3600 / 60, s % 60);
  return text;
}

void profitLayer::closeUpHourly() {
  for (int tag : {TAG_TIME, TAG_ATTACK2_CAPTION, TAG_ATTACK2}) {
    if (engine::Node* n = widget<engine::Node>(tag)) n->setVisible(false);
  }
  engine::Node* silver = widget<engine::Node>(TAG_SILVER_CAPTION);
  engine::Node* items = widget<engine::Node>(TAG_ITEMS_CAPTION);
  if (silver && items) {
    // Measured before the loop, because the loop moves both captions. With silver at y 120 and
    // items at y 90 the step is 30: items go to 120, silver to 150, and the dodge row rises by the
    // same 30.
    const float up = silver->getPosition().y - items->getPosition().y;
    for (int tag :
         {TAG_DODGE_CAPTION, TAG_DODGE, TAG_SILVER_CAPTION, TAG_SILVER, TAG_ITEMS_CAPTION, TAG_ITEMS}) {
      if (engine::Node* n = widget<engine::Node>(tag))
        n->setPosition(n->getPosition().x, n->getPosition().y + up);
    }
  }
  if (auto* t = widget<engine::Text>(TAG_ATTACK1_CAPTION)) t->setString(HOURLY_ATTACK_CAPTION);
}

void profitLayer::writeRows(const Value& r) {
  auto set = [this](int tag, const std::string& text) {
    if (auto* t = widget<engine::Text>(tag)) t->setString(text);
  };
  // Without a readable time the layout's text stays.
  if (std::optional<long long> seconds = wholeNumberOf(r["offline"])) set(TAG_TIME, timeText(*seconds));
  set(TAG_FIGHTS, figure(r["attack_count"]) + " 次");
  set(TAG_EXP, figure(r["exp"]));
  set(TAG_SILVER, figure(r["silver"]));
  set(TAG_ITEMS, figure(r["itemcount"]) + " 件");

  struct skillRow {
    const char* name;
    const char* exp;
    int captionTag;
    int valueTag;
    const char* defaultName;  // nullptr: the caption as it stands
  };
  const std::array<skillRow, 4> skills = {{
      {"force_name", "force_exp", TAG_FORCE_CAPTION, TAG_FORCE, FORCE_NAME},
      {"attack1_name", "attack1_exp", TAG_ATTACK1_CAPTION, TAG_ATTACK1, nullptr},
      {"attack2_name", "attack2_exp", TAG_ATTACK2_CAPTION, TAG_ATTACK2, nullptr},
      {"dodge_name", "dodge_exp", TAG_DODGE_CAPTION, TAG_DODGE, DODGE_NAME},
  }};
  for (const skillRow& s : skills) {
    auto* caption = widget<engine::Text>(s.captionTag);
    const Value& name = r[s.name];
    // The record's name wins, then the row's default; with neither, the caption keeps its text,
    // which for the first attack in hourly mode is the one closeUpHourly wrote.
    if (caption) {
      if (!name.isNil()) {
        caption->setString(name.asString() + SKILL_SUFFIX);
      } else if (s.defaultName) {
        caption->setString(std::string(s.defaultName) + SKILL_SUFFIX);
      }
    }
    auto* value = widget<engine::Text>(s.valueTag);
    if (!value) continue;
    value->setString(figure(r[s.exp]));
    // The caption's width follows the name: the value starts at its bottom right corner.
    if (caption) {
      // The box is taken only after setString, since the earlier text would give another width.
      const engine::Rect box = caption->getBoundingBox();
      value->setPosition(box.getMaxX(), box.getMinY());
    }
  }
}
