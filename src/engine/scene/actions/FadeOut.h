// Fades a node down to transparent over a duration.
#pragma once

#include "engine/scene/actions/FadeTo.h"

namespace engine {

class FadeOut : public FadeTo {
 public:
  explicit FadeOut(double seconds) : FadeTo(seconds, 0) {}
  static Ref<FadeOut> create(double seconds) { return make<FadeOut>(seconds); }
};

}  // namespace engine
