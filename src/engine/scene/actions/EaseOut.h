// Starts fast and slows down: time t runs as 1 - (1 - t)^rate.
#pragma once

#include "engine/scene/actions/ActionEase.h"

namespace engine {

class EaseOut : public ActionEase {
 public:
  EaseOut(const Ref<ActionInterval>& action, float rate) : ActionEase(action, rate) {}
  static Ref<EaseOut> create(const Ref<ActionInterval>& action, float rate) {
    return make<EaseOut>(action, rate);
  }

 protected:
  double ease(double t) const override;
};

}  // namespace engine
