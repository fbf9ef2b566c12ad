// Runs actions side by side, all starting together. Its duration is the longest of theirs.
#pragma once

#include <vector>

#include "engine/scene/Action.h"

namespace engine {

class Spawn : public ActionInterval {
 public:
  explicit Spawn(std::vector<Ref<FiniteTimeAction>> actions);
  static Ref<Spawn> create(std::vector<Ref<FiniteTimeAction>> actions) {
    return make<Spawn>(std::move(actions));
  }
  template <class... A>
  static Ref<Spawn> create(const Ref<A>&... actions) {
    return make<Spawn>(std::vector<Ref<FiniteTimeAction>>{Ref<FiniteTimeAction>(actions)...});
  }
  void startWithTarget(Node* node) override;
  void stop() override;
  void update(double t) override;

 private:
  std::vector<Ref<FiniteTimeAction>> actions;
  std::vector<bool> finished;
};

}  // namespace engine
