// The skill-name flash of the fight view: the first four characters of the skill's name, one in each
// of the layout's four text nodes. It never ends by itself; the fight view removes the previous flash
// before it adds the next.
#pragma once

#include <array>
#include <string>

#include "app/ui/flashEffect.h"

class performEffect : public flashEffect {
 public:
  static constexpr const char* LAYOUT = "game_scene/fight/effect/fight_effect.csb";
  // The text nodes of the first to the fourth character.
  static constexpr std::array<int, 4> CHAR_TAGS{184, 185, 190, 187};
  static constexpr float POS_X = 250, POS_Y = 350;

  explicit performEffect(const std::string& name);
};
