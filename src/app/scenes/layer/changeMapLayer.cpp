/*
 * Builds the map chooser from a single reply and keeps one mapRow per map, whose position in
 * `rows` is what the button callbacks hold. Construction has a fixed order: counters and maxKind,
 * then the rows, then onCheckBoxFun, which needs both. The shared `setList.kill` flag is turned
 * into a mode per row by sweepSwitch, and onBoss acts on that mode at the press. Later list
 * replies pass through writeCounters alone, so the rows and maxKind stay as they were on opening,
 * while the quick fight price follows the new count.
 */
#include "app/scenes/layer/changeMapLayer.h"

#include <algorithm>
#include <optional>
#include <string>

#include "app/common/cmd.h"
#include "app/common/functions.h"
#include "app/common/numberedEntries.h"
#include "app/common/touchButton.h"
#include "app/data/playerData.h"
#include "app/data/recordNumbers.h"
#include "app/scenes/mainScene.h"
#include "app/scenes/worldRequests.h"
#include "app/ui/listFiller.h"
#include "app/ui/screenKit.h"
#include "app/ui/warnTip.h"
#include "engine/core/Logger.h"
#include "engine/ui/Button.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widget.h"

namespace {

// A counter as the server counts it; a missing or unreadable one counts 0.
long long countOf(const Value& v) {
  return wholeNumberOf(v).value_or(0);
}

// Gives for example "3/10"; a missing field counts as 0, so an empty reply shows "0/0".
std::string counterText(const Value& reply, const char* count, const char* most) {
  return std::to_string(countOf(reply[count])) + "/" + std::to_string(countOf(reply[most]));
}

void setText(engine::Node* root, int tag, const std::string& text) {
  if (auto* t = engine::findByTag<engine::Text>(root, tag)) t->setString(text);
}

}  // namespace

changeMapLayer::changeMapLayer(const Value& reply) : popupLayer(NAME, LAYOUT, HELP_PAGE) {
  onReply(CMD_TOLLGATE_LIST, &changeMapLayer::onTollgateList);
  onReply(CMD_QUICK_FIGHT_REPORT, &changeMapLayer::onQuickFightReport);
  onReply(CMD_RED_POINTS, &changeMapLayer::onRedPoints);

  // 1. Counters and markers.
  writeCounters(reply);
  // Must be set before onCheckBoxFun runs at the end of the constructor, because sweepSwitch
  // compares the rows with it.
  maxKind = countOf(reply["max_kind"]);
  redpoint[BOSS_POINT] = widget<engine::Node>(TAG_BOSS_POINT);
  redpoint[QUICK_POINT] = widget<engine::Node>(TAG_QUICK_POINT);
  onRefreshRedpoint();
  touchButton::attach(widget<engine::Button>(TAG_QUICK_FIGHT),
                      [this](engine::Widget*, int) { onQuickFight(); });

  // 2 to 4. The rows, the sweep-switch row after them.
  buildRows(reply);
  // 5.
  onCheckBoxFun();
}

void changeMapLayer::buildRows(const Value& reply) {
  auto* list = widget<engine::ListView>(TAG_LIST);
  // Held across the emptying: the sweep-switch row goes back in after the maps.
  engine::Ref<engine::Widget> sweepRow(widget<engine::Widget>(TAG_SWEEP_ROW));
  // The box is kept as a bare pointer; it stays valid because its row is put back into the list
  // below.
  if (sweepRow) sweepBox = engine::findByTag<engine::CheckBox>(sweepRow.get(), TAG_SWEEP_SWITCH);

  // Rows from 1 upward, up to the first number missing.
  std::vector<const Value*> maps;
  // item1, item01, item2, item4 give two rows: item01 repeats row 1 and is skipped, and 4 ends the
  // walk because 3 was expected. `maps` points into the reply, so it is for use within this call
  // only.
  for (const numberedEntry& e : numberedEntries(reply, numberedKey::of("item", ROW_DIGITS))) {
    if (e.number == static_cast<long>(maps.size())) continue;  // a second key for the same row
    if (e.number != static_cast<long>(maps.size()) + 1) break;
    maps.push_back(e.value);
  }
  const std::optional<long long> fighting = wholeNumberOf(reply["fight_kind"]);

  fillList(
      list, widget<engine::Widget>(TAG_ROW), maps, [&](engine::Widget* row, const Value* map, std::size_t i) {
        const Value& m = *map;
        // The picture is one of the sheets' numbered maps; anything but a number shows the first.
        const std::optional<long long> img = wholeNumberOf(m["img"]);
        // An img of 7 loads "map/7.png"; a negative number falls back to the first map, as a text
        // does.
        const std::string picture = img && *img >= 0 ? std::to_string(*img) : std::string(DEFAULT_IMAGE);
        if (auto* image = engine::findByTag<engine::ImageView>(row, TAG_MAP_IMAGE))
          image->loadTexture("map/" + picture + ".png", engine::TextureResType::PLIST);
        setText(row, TAG_MAP_NAME, m["short"].isNil() ? DEFAULT_NAME : m["short"].asString(DEFAULT_NAME));
        setText(row, TAG_LEVEL, m["level"].isNil() ? DEFAULT_LEVEL : m["level"].asString(DEFAULT_LEVEL));
        // fight_kind counts rows from 1 and `i` from 0, so 3 marks the row with i = 2. Without a
        // readable fight_kind the marker is hidden in all rows.
        if (engine::Node* marker = engine::findByTag(row, TAG_FIGHTING))
          marker->setVisible(fighting && *fighting == static_cast<long long>(i) + 1);
        mapRow r;
        r.row = row;
        r.mapButton = engine::findByTag<engine::Button>(row, TAG_MAP_BUTTON);
        r.bossButton = engine::findByTag<engine::Button>(row, TAG_BOSS_BUTTON);
        r.kind = m["kind"];
        r.mode = bossMode::challenge;
        rows.push_back(std::move(r));
      });
  // The callbacks take the position rather than a pointer to the mapRow, since the vector may move
  // its elements as it grows.
  for (std::size_t i = 0; i < rows.size(); ++i)
    if (rows[i].mapButton) onTapped(rows[i].mapButton, [this, i] { onMap(i); });

  if (list && sweepRow) {
    // The switch row goes in last, so the scroll to the bottom brings it into view together with
    // the last maps.
    list->pushBackCustomItem(sweepRow.get());
    list->scrollToBottom(SCROLL_TIME);
  }
}

// Must follow buildRows, which fills `rows` and finds the box. The closing call of sweepSwitch is
// made even without a box, so the rows take on a flag set in an earlier opening.
void changeMapLayer::onCheckBoxFun() {
  for (std::size_t i = 0; i < rows.size(); ++i)
    touchButton::attach(rows[i].bossButton, [this, i](engine::Widget*, int) { onBoss(i); });
  if (sweepBox) {
    sweepBox->setSelected(playerData::getInstance().setList.kill);
    sweepBox->addEventListener([this](engine::CheckBox* box, engine::CheckBox::EventType) {
      // The flag is written first because sweepSwitch reads it from the player data, not from the
      // box.
      playerData::getInstance().setList.kill = box->isSelected();
      sweepSwitch();
    });
  }
  sweepSwitch();
}

// Switching on and off are not mirror images. With maxKind 2 and five rows, on turns rows 0 and 1
// to sweep and leaves 2 to 4 as challenges; off resets all five. A maxKind of 0 lets no row sweep.
void changeMapLayer::sweepSwitch() {
  const bool on = playerData::getInstance().setList.kill;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    mapRow& r = rows[i];
    if (on && static_cast<long long>(i) >= maxKind) continue;  // later rows keep their look and mode
    // The mode is set even for a row without a boss button; the picture merely follows it.
    r.mode = on ? bossMode::sweep : bossMode::challenge;
    const char* image = on ? IMAGE_SWEEP : IMAGE_CHALLENGE;
    if (r.bossButton) r.bossButton->loadTextures(image, image);
  }
}

void changeMapLayer::onMap(std::size_t i) {
  if (i >= rows.size()) return;
  // A row without a usable identifier sends nothing and the popup stays.
  if (sendMapFight(rows[i].kind)) close();
}

// The mode is read at the press, so flipping the switch needs no new wiring. A challenge closes
// the popup only if the request was sent; a sweep leaves it open whatever the result.
void changeMapLayer::onBoss(std::size_t i) {
  if (i >= rows.size()) return;
  if (rows[i].mode == bossMode::sweep) {
    sendBossSweep(rows[i].kind);
  } else if (sendBossFight(rows[i].kind)) {
    close();
  }
}

long long changeMapLayer::quickFightPrice(long long count) {
  // Counts below 0 are no purchases yet; far beyond any real count the price stops growing.
  const long long bought = std::clamp<long long>(count, 0, 1'000'000'000'000LL);
  // The whole division comes first and makes the steps: 4 bought cost 50, 5 cost 70, 12 cost 12 /
  // 5 * 20 + 50 = 90. The upper limit above keeps the product far within the range of long long.
  return bought / 5 * 20 + 50;
}

// The price is worked out when the tip opens, from the last count received. It is text for the
// player: the request sent on confirming carries no price.
void changeMapLayer::onQuickFight() {
  engine::make<warnTip>(
      std::string(PRICE_TEXT) + std::to_string(nextQuickFightPrice()), [] { sendQuickFight(); },
      warnTip::Callback{}, screenForm::popup);
}

void changeMapLayer::writeCounters(const Value& reply) {
  setText(layout, TAG_BOSS_COUNT, counterText(reply, "fight_boss_count", "max_fight_boss_count"));
  setText(layout, TAG_QUICK_COUNT, counterText(reply, "quick_fight_count", "max_quick_fight_count"));
  // Kept as a number for the next price; a missing count becomes 0 and so gives the base price of
  // 50.
  quickFightCount = countOf(reply["quick_fight_count"]);
}

void changeMapLayer::onTollgateList(const Value& reply) {
  writeCounters(reply);
}

void changeMapLayer::onQuickFightReport(const Value& reply) {
  const auto* make = reloadModule<mainScene::profitFactory>("profitLayer");
  // Two cases are covered: no factory found under the name, and a factory that holds no function
  // to call.
  if (!make || !*make) return;
  // The report becomes a child of this popup, so it is shown above it and goes when the popup
  // goes.
  if (engine::Ref<engine::Node> report = (*make)(PROFIT_QUICK_FIGHT, reply)) addChild(report.get());
}

void changeMapLayer::onRedPoints(const Value&) {
  onRefreshRedpoint();
}
