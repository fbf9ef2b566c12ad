#include "engine/scene/Action.h"

#include <algorithm>

namespace engine {

void ActionInterval::startWithTarget(Node* node) {
  Action::startWithTarget(node);
  elapsed = 0;
}

void ActionInterval::step(double dt) {
  elapsed += std::max(0.0, dt);
  double t = duration > 0 ? std::min(1.0, elapsed / duration) : 1.0;
  if (duration <= 0) elapsed = 0.0;  // zero-length: done after this step (elapsed >= duration)
  update(t);
}

void ActionInstant::startWithTarget(Node* node) {
  Action::startWithTarget(node);
  done = false;
}

void ActionInstant::step(double) {
  done = true;
  update(1.0);
}

}  // namespace engine
