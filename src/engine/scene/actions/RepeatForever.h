// Runs an action again and again until it is stopped (or its node goes).
#pragma once

#include "engine/scene/Action.h"

namespace engine {

class RepeatForever : public Action {
 public:
  explicit RepeatForever(const Ref<ActionInterval>& action);
  static Ref<RepeatForever> create(const Ref<ActionInterval>& action) { return make<RepeatForever>(action); }
  void startWithTarget(Node* node) override;
  void stop() override;
  void step(double dt) override;
  bool isDone() const override { return !inner; }

 private:
  Ref<ActionInterval> inner;
};

}  // namespace engine
