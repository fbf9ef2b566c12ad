// The level-up report, raised by the main scene with the new character record while the player data
// still holds the old one: for the level and six attributes the old value, the gain and the new value.
#pragma once

#include <array>
#include <string>

#include "app/common/Value.h"
#include "app/ui/popupLayer.h"

class upgradeLayer : public popupLayer {
 public:
  static constexpr const char* LAYOUT = "game_scene/upgrade/upgradeScene.csb";
  static constexpr int TAG_OK = 9014;

  struct row {
    const char* key;
    int oldTag;
    int gainTag;
    int newTag;
  };
  // The muscle's old value has the tag 3000 in the layout, unlike its neighbours.
  static constexpr std::array<row, 7> ROWS{{{"level", 350, 351, 352},
                                            {"max_hp", 356, 357, 358},
                                            {"str", 3000, 360, 361},
                                            {"dex", 362, 363, 364},
                                            {"con", 365, 366, 367},
                                            {"cou", 368, 369, 370},
                                            {"com", 371, 372, 373}}};

  explicit upgradeLayer(const Value& record);

  // "(+2)" for a gain, "(-3)" for a loss, "(+0)" for none.
  static std::string gainText(long long gain);
};
