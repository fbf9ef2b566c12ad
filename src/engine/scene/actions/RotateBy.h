// Turns a node by an angle (degrees, clockwise) over a duration.
#pragma once

#include "engine/scene/Action.h"

namespace engine {

class RotateBy : public ActionInterval {
 public:
  RotateBy(double seconds, float degrees) : ActionInterval(seconds), delta(degrees) {}
  static Ref<RotateBy> create(double seconds, float degrees) { return make<RotateBy>(seconds, degrees); }
  void startWithTarget(Node* node) override;
  void update(double t) override;

 private:
  float start = 0;
  float delta;
};

}  // namespace engine
