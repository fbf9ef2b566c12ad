// The profit report: what the character gained over a stretch of automatic fighting (time, fights,
// experience, the proficiency of its inner-force, attack and dodge skills, silver, items). One panel
// for four occasions, chosen by the mode its opener passes with the message that carries the figures:
// 1 gains while offline, 2 a paid quick fight, 3 the estimate for one hour, 4 an exploration. It only
// shows: it sends nothing and handles no message.
#pragma once

#include <string>

#include "app/common/Value.h"
#include "app/ui/popupLayer.h"

class profitLayer : public popupLayer {
 public:
  static constexpr const char* NAME = "profitLayer";
  static constexpr const char* LAYOUT = "game_scene/profit/profitScene.csb";

  static constexpr int MODE_OFFLINE = 1;
  static constexpr int MODE_QUICK_FIGHT = 2;
  static constexpr int MODE_HOURLY = 3;
  static constexpr int MODE_VENTURE = 4;

  static constexpr int TAG_TITLE = 235;
  static constexpr int TAG_TIME_CAPTION = 13;
  static constexpr int TAG_TIME = 350;
  static constexpr int TAG_FIGHTS = 351;
  static constexpr int TAG_EXP = 668;
  static constexpr int TAG_FORCE_CAPTION = 669;
  static constexpr int TAG_FORCE = 352;
  static constexpr int TAG_ATTACK1_CAPTION = 670;
  static constexpr int TAG_ATTACK1 = 353;
  static constexpr int TAG_ATTACK2_CAPTION = 65;
  static constexpr int TAG_ATTACK2 = 66;
  static constexpr int TAG_DODGE_CAPTION = 671;
  static constexpr int TAG_DODGE = 354;
  static constexpr int TAG_SILVER_CAPTION = 888;
  static constexpr int TAG_SILVER = 355;
  static constexpr int TAG_ITEMS_CAPTION = 15;
  static constexpr int TAG_ITEMS = 357;
  static constexpr int TAG_OK = 9015;

  static constexpr const char* SKILL_SUFFIX = "熟练度提升：";
  static constexpr const char* FORCE_NAME = "内功技能";
  static constexpr const char* DODGE_NAME = "轻功技能";
  static constexpr const char* HOURLY_ATTACK_CAPTION = "攻击技能熟练度提升：";
  static constexpr const char* VENTURE_TITLE = "探索统计";

  profitLayer(int mode, const Value& record);

  // "HH : MM : SS" of a number of seconds; hours run on past 24, a negative time is 0.
  static std::string timeText(long long seconds);
  // The time caption of a mode, or nullptr for a mode that keeps the layout's.
  static const char* timeCaption(int mode);

  const int mode;

 private:
  void closeUpHourly();
  void writeRows(const Value& record);
};
