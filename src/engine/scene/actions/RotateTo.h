// Turns a node to an angle (degrees, clockwise) over a duration, the short way round.
#pragma once

#include "engine/scene/Action.h"

namespace engine {

class RotateTo : public ActionInterval {
 public:
  RotateTo(double seconds, float degrees) : ActionInterval(seconds), end(degrees) {}
  static Ref<RotateTo> create(double seconds, float degrees) { return make<RotateTo>(seconds, degrees); }
  void startWithTarget(Node* node) override;
  void update(double t) override;

 private:
  float start = 0;
  float delta = 0;
  float end;
};

}  // namespace engine
