// Slow at both ends, fast in the middle.
#pragma once

#include "engine/scene/actions/ActionEase.h"

namespace engine {

class EaseInOut : public ActionEase {
 public:
  EaseInOut(const Ref<ActionInterval>& action, float rate) : ActionEase(action, rate) {}
  static Ref<EaseInOut> create(const Ref<ActionInterval>& action, float rate) {
    return make<EaseInOut>(action, rate);
  }

 protected:
  double ease(double t) const override;
};

}  // namespace engine
