// Changes a node's colour to a value over a duration.
#pragma once

#include "engine/core/Geometry.h"
#include "engine/scene/Action.h"

namespace engine {

class TintTo : public ActionInterval {
 public:
  TintTo(double seconds, Color3B color) : ActionInterval(seconds), end(color) {}
  static Ref<TintTo> create(double seconds, Color3B color) { return make<TintTo>(seconds, color); }
  void startWithTarget(Node* node) override;
  void update(double t) override;

 private:
  Color3B start;
  Color3B end;
};

}  // namespace engine
