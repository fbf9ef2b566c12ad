// Changes a node's opacity to a value over a duration. FadeIn and FadeOut are its two usual ends.
#pragma once

#include <cstdint>

#include "engine/scene/Action.h"

namespace engine {

class FadeTo : public ActionInterval {
 public:
  FadeTo(double seconds, std::uint8_t opacity) : ActionInterval(seconds), end(opacity) {}
  static Ref<FadeTo> create(double seconds, std::uint8_t opacity) { return make<FadeTo>(seconds, opacity); }
  void startWithTarget(Node* node) override;
  void update(double t) override;

 private:
  std::uint8_t start = 255;
  std::uint8_t end;
};

}  // namespace engine
