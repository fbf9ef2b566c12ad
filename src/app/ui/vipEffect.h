// The VIP level-up flash of the main scene. It removes itself two and a half seconds after it starts.
#pragma once

#include "app/ui/flashEffect.h"

class vipEffect : public flashEffect {
 public:
  static constexpr const char* LAYOUT = "game_scene/vip.csb";
  static constexpr double DURATION = 2.5;

  vipEffect();
};
