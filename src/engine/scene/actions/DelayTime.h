// Waits: does nothing for a duration (a pause inside a sequence).
#pragma once

#include "engine/scene/Action.h"

namespace engine {

class DelayTime : public ActionInterval {
 public:
  explicit DelayTime(double seconds) : ActionInterval(seconds) {}
  static Ref<DelayTime> create(double seconds) { return make<DelayTime>(seconds); }
  void update(double) override {}
};

}  // namespace engine
