// The common part of the easings: drives an inner action with a reshaped time.
#pragma once

#include "engine/scene/Action.h"

namespace engine {

class ActionEase : public ActionInterval {
 public:
  void startWithTarget(Node* node) override;
  void stop() override;
  void update(double t) override;

 protected:
  ActionEase(const Ref<ActionInterval>& action, float rate);
  virtual double ease(double t) const = 0;
  float rate;

 private:
  Ref<ActionInterval> inner;
};

}  // namespace engine
