// The checkpoint chooser: the fight view's popup in which the player picks the map the character
// fights on, challenges or sweeps a map's boss, and buys a quick fight. Everything it shows comes from
// one CMD_TOLLGATE_LIST reply (the maps as "item1", "item2", ...); what is allowed is the server's
// decision. A map button or a boss challenge starts a new fight and closes the popup; a sweep or a
// quick fight leaves it open, and the server's later lists refresh its counters (never its rows).
// Each quick fight report is shown as the profit report over the popup.
//
// The sweep switch is the player data's `setList.kill`: shared by every opening during one run of the
// program, never stored.
#pragma once

#include <cstddef>
#include <vector>

#include "app/common/Value.h"
#include "app/ui/popupLayer.h"

namespace engine {
class Button;
class CheckBox;
class Widget;
}  // namespace engine

class changeMapLayer : public popupLayer {
 public:
  static constexpr const char* NAME = "changeMapLayer";
  static constexpr const char* LAYOUT = "game_scene/fight/changeMap.csb";
  static constexpr const char* HELP_PAGE = "map";

  static constexpr int TAG_LIST = 3326;
  static constexpr int TAG_ROW = 3327;
  static constexpr int TAG_SWEEP_ROW = 3469;
  static constexpr int TAG_SWEEP_SWITCH = 3474;
  static constexpr int TAG_QUICK_FIGHT = 6633;
  static constexpr int TAG_BOSS_COUNT = 6635;
  static constexpr int TAG_QUICK_COUNT = 6636;
  static constexpr int TAG_BOSS_POINT = 1748;
  static constexpr int TAG_QUICK_POINT = 1749;
  // Inside a row.
  static constexpr int TAG_MAP_IMAGE = 102;
  static constexpr int TAG_MAP_BUTTON = 3328;
  static constexpr int TAG_BOSS_BUTTON = 3329;
  static constexpr int TAG_MAP_NAME = 3465;
  static constexpr int TAG_LEVEL = 3467;
  static constexpr int TAG_FIGHTING = 3468;

  static constexpr const char* BOSS_POINT = "fight_boss";
  static constexpr const char* QUICK_POINT = "fight_quick";
  static constexpr const char* IMAGE_CHALLENGE = "common/pkBoss.png";
  static constexpr const char* IMAGE_SWEEP = "common/killAll.png";
  static constexpr const char* DEFAULT_IMAGE = "1";
  static constexpr const char* DEFAULT_NAME = "地图的名称";
  static constexpr const char* DEFAULT_LEVEL = "-999~999";
  static constexpr const char* PRICE_TEXT = "此次快速战斗需要金锭：";
  // A map's row is "item" and one or two digits.
  static constexpr std::size_t ROW_DIGITS = 2;
  static constexpr float SCROLL_TIME = 0.1f;
  // The report of a quick fight.
  static constexpr int PROFIT_QUICK_FIGHT = 2;

  enum class bossMode { challenge = 0, sweep = 1 };

  explicit changeMapLayer(const Value& reply);

  // Wires the boss buttons and the sweep switch once the rows exist, and applies the switch.
  void onCheckBoxFun();
  // The sweep switch as `playerData` holds it: the sweep look and mode for the rows up to max_kind, or
  // the challenge look and mode for every row.
  void sweepSwitch();

  void onTollgateList(const Value& reply);
  void onQuickFightReport(const Value& reply);
  void onRedPoints(const Value& reply);

  // Gold ingots of the next quick fight: 50, and 20 more for every five bought.
  static long long quickFightPrice(long long count);
  long long nextQuickFightPrice() const { return quickFightPrice(quickFightCount); }

  // A row's controls and what they send.
  struct mapRow {
    engine::Widget* row = nullptr;
    engine::Button* mapButton = nullptr;
    engine::Button* bossButton = nullptr;
    Value kind;
    bossMode mode = bossMode::challenge;
  };
  const std::vector<mapRow>& getRows() const { return rows; }
  long long getMaxKind() const { return maxKind; }

 private:
  void buildRows(const Value& reply);
  void writeCounters(const Value& reply);
  void onMap(std::size_t row);
  void onBoss(std::size_t row);
  void onQuickFight();

  std::vector<mapRow> rows;
  engine::CheckBox* sweepBox = nullptr;
  long long quickFightCount = 0;
  long long maxKind = 0;
};
