// Moves a node to a position over a duration.
#pragma once

#include "engine/core/Geometry.h"
#include "engine/scene/Action.h"

namespace engine {

class MoveTo : public ActionInterval {
 public:
  MoveTo(double seconds, Vec2 destination) : ActionInterval(seconds), end(destination) {}
  static Ref<MoveTo> create(double seconds, Vec2 destination) { return make<MoveTo>(seconds, destination); }
  void startWithTarget(Node* node) override;
  void update(double t) override;

 private:
  Vec2 start;
  Vec2 end;
};

}  // namespace engine
