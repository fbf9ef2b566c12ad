// Starts slow and speeds up: time t runs as t^rate.
#pragma once

#include "engine/scene/actions/ActionEase.h"

namespace engine {

class EaseIn : public ActionEase {
 public:
  EaseIn(const Ref<ActionInterval>& action, float rate) : ActionEase(action, rate) {}
  static Ref<EaseIn> create(const Ref<ActionInterval>& action, float rate) {
    return make<EaseIn>(action, rate);
  }

 protected:
  double ease(double t) const override;
};

}  // namespace engine
