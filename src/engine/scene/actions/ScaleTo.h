// Scales a node to a factor (one for both axes, or one per axis) over a duration.
#pragma once

#include "engine/scene/Action.h"

namespace engine {

class ScaleTo : public ActionInterval {
 public:
  ScaleTo(double seconds, float scale) : ScaleTo(seconds, scale, scale) {}
  ScaleTo(double seconds, float sx, float sy) : ActionInterval(seconds), endX(sx), endY(sy) {}
  static Ref<ScaleTo> create(double seconds, float scale) { return make<ScaleTo>(seconds, scale); }
  static Ref<ScaleTo> create(double seconds, float sx, float sy) { return make<ScaleTo>(seconds, sx, sy); }
  void startWithTarget(Node* node) override;
  void update(double t) override;

 private:
  float startX = 1, startY = 1;
  float endX, endY;
};

}  // namespace engine
