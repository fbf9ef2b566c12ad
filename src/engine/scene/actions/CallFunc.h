// Calls a function once, at once (the end of a sequence, usually). The call runs inside an error
// barrier and keeps the node alive while it runs.
#pragma once

#include <functional>

#include "engine/scene/Action.h"

namespace engine {

class CallFunc : public ActionInstant {
 public:
  explicit CallFunc(std::function<void()> function) : fn(std::move(function)) {}
  static Ref<CallFunc> create(std::function<void()> function) { return make<CallFunc>(std::move(function)); }
  void update(double t) override;

 private:
  std::function<void()> fn;
};

}  // namespace engine
