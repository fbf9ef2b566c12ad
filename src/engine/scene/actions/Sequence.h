// Runs actions one after the other. Its duration is the sum of theirs; instant actions in it happen
// in their turn, also several in one frame. A null entry is dropped (and logged).
#pragma once

#include <vector>

#include "engine/scene/Action.h"

namespace engine {

class Sequence : public ActionInterval {
 public:
  explicit Sequence(std::vector<Ref<FiniteTimeAction>> actions);
  static Ref<Sequence> create(std::vector<Ref<FiniteTimeAction>> actions) {
    return make<Sequence>(std::move(actions));
  }
  template <class... A>
  static Ref<Sequence> create(const Ref<A>&... actions) {
    return make<Sequence>(std::vector<Ref<FiniteTimeAction>>{Ref<FiniteTimeAction>(actions)...});
  }
  void startWithTarget(Node* node) override;
  void stop() override;
  void update(double t) override;

 private:
  std::vector<Ref<FiniteTimeAction>> actions;
  std::vector<double> starts;
  std::size_t current = 0;
  bool currentStarted = false;
};

}  // namespace engine
