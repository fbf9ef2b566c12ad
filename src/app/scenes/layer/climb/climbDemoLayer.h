// One gate's stage list: a row per stage with its recommended level and a fight button that challenges
// the stage (the fight view opens) or, with the sweep switch on, sweeps it at once; and the gate's
// daily counter, which the server's later lists rewrite (never the rows). The daily limit is the only
// test made here; everything else is the server's decision. Each sweep's report is shown over the list.
//
// The sweep switch is the player data's `setList.climb`: shared by every gate and opening during one
// run of the program, never stored.
#pragma once

#include <cstddef>
#include <vector>

#include "app/common/Value.h"
#include "app/ui/popupLayer.h"
#include "engine/core/Geometry.h"

namespace engine {
class Button;
class CheckBox;
class Widget;
}  // namespace engine

class climbDemoLayer : public popupLayer {
 public:
  static constexpr const char* NAME = "climbDemoLayer";
  static constexpr const char* LAYOUT = "game_scene/main/lantern/climbDemo.csb";

  static constexpr int TAG_TITLE = 596;
  static constexpr int TAG_COUNTER = 969;
  static constexpr int TAG_LIST = 767;
  static constexpr int TAG_ROW = 768;
  static constexpr int TAG_TIP = 2023;
  static constexpr int TAG_SWEEP_SWITCH = 1408;
  // Inside a row.
  static constexpr int TAG_IMAGE = 769;
  static constexpr int TAG_FIGHT = 877;
  static constexpr int TAG_CHALLENGE_MARK = 878;  // child of the fight button
  static constexpr int TAG_NAME = 1139;
  static constexpr int TAG_LEVEL = 1140;

  static constexpr const char* IMAGE_PREFIX = "common/climb_";
  static constexpr const char* IMAGE_CHALLENGE = "button/climb_btn.png";
  static constexpr const char* IMAGE_SWEEP = "common/killAll.png";
  static constexpr const char* LEVEL_TEXT = "推荐等级:  ";
  static constexpr const char* LIMIT_TIP = "你今日的挑战次数到达上限";
  static constexpr unsigned char ROW_OPACITY = 220;
  static constexpr float SCROLL_TIME = 0.1f;
  static constexpr int PROFIT_QUICK_FIGHT = 2;
  // A stage's position is the one digit after "item".
  static constexpr long MOST_STAGES = 9;

  enum class fightMode { challenge = 0, sweep = 1 };

  // The tint of a stage row by its position (1 up); after the sixth the table starts again.
  static engine::Color3B rowColour(long position);

  explicit climbDemoLayer(const Value& reply);

  void onTollgateListExt(const Value& reply);
  void onQuickFightReport(const Value& reply);
  // Writes the latest counters from a reply.
  void refreshCount(const Value& reply);
  // The sweep switch as `playerData` holds it.
  void sweepSwitch();

  struct stageRow {
    engine::Widget* row = nullptr;
    engine::Button* fight = nullptr;
    long position = 0;
    fightMode mode = fightMode::challenge;
  };
  const std::vector<stageRow>& getRows() const { return rows; }
  int getGate() const { return gatetype; }
  long long getCount() const { return count; }
  long long getMaxCount() const { return maxCount; }

 private:
  void onFight(std::size_t row);

  std::vector<stageRow> rows;
  engine::CheckBox* sweepBox = nullptr;
  int gatetype = 0;
  long long count = 0;
  long long maxCount = 0;
  long long maxKind = 0;
};
