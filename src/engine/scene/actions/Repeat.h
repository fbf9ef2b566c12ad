// Runs an action a number of times in a row.
#pragma once

#include "engine/scene/Action.h"

namespace engine {

class Repeat : public ActionInterval {
 public:
  Repeat(const Ref<FiniteTimeAction>& action, unsigned times);
  static Ref<Repeat> create(const Ref<FiniteTimeAction>& action, unsigned times) {
    return make<Repeat>(action, times);
  }
  void startWithTarget(Node* node) override;
  void stop() override;
  void update(double t) override;

 private:
  Ref<FiniteTimeAction> inner;
  unsigned times;
  unsigned done = 0;
  bool innerStarted = false;
};

}  // namespace engine
