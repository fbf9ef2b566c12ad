// Removes the node from its parent (with cleanup), at once; the node goes after the current frame.
#pragma once

#include "engine/scene/Action.h"

namespace engine {

class RemoveSelf : public ActionInstant {
 public:
  static Ref<RemoveSelf> create() { return make<RemoveSelf>(); }
  void update(double t) override;
};

}  // namespace engine
