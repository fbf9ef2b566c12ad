// Moves a node by an offset over a duration, from wherever it is when the action starts.
#pragma once

#include "engine/core/Geometry.h"
#include "engine/scene/Action.h"

namespace engine {

class MoveBy : public ActionInterval {
 public:
  MoveBy(double seconds, Vec2 offset) : ActionInterval(seconds), delta(offset) {}
  static Ref<MoveBy> create(double seconds, Vec2 offset) { return make<MoveBy>(seconds, offset); }
  void startWithTarget(Node* node) override;
  void update(double t) override;

 private:
  Vec2 start;
  Vec2 delta;
};

}  // namespace engine
