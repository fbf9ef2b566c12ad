// The first scene of a build that updates itself: the logo fades in over a second, stays a second,
// fades out over a second, and the login scene follows with a one-second fade.
#pragma once

#include "app/common/baseScene.h"

class logoScene : public baseScene {
 public:
  static constexpr const char* LAYOUT = "logo_scene/logoScene.csb";
  static constexpr double FADE_TIME = 1;
  static constexpr double SHOW_TIME = 1;

  logoScene();

  engine::Node* getLayout() const { return layout.get(); }

 private:
  engine::Ref<engine::Node> layout;
};
