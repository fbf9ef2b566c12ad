// Moves a progress timer's percentage from one value to another over a duration; optionally removes
// the timer from its parent when it arrives (a cooldown sweep that goes away when the skill is ready).
#pragma once

#include "engine/scene/Action.h"

namespace engine {

class ProgressFromTo : public ActionInterval {
 public:
  ProgressFromTo(double seconds, float fromPercent, float toPercent, bool removeAtEnd = false);
  static Ref<ProgressFromTo> create(double seconds, float fromPercent, float toPercent, bool removeAtEnd = false) {
    return make<ProgressFromTo>(seconds, fromPercent, toPercent, removeAtEnd);
  }

  void startWithTarget(Node* node) override;
  void update(double t) override;

 private:
  float from;
  float to;
  bool removeAtEnd;
};

}  // namespace engine
