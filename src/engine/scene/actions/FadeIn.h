// Fades a node up to full opacity over a duration.
#pragma once

#include "engine/scene/actions/FadeTo.h"

namespace engine {

class FadeIn : public FadeTo {
 public:
  explicit FadeIn(double seconds) : FadeTo(seconds, 255) {}
  static Ref<FadeIn> create(double seconds) { return make<FadeIn>(seconds); }
};

}  // namespace engine
