/*
 * Feeds one clock to all its actions, scaling it to each one's own duration. An action that
 * reaches its end is stopped and marked in `finished`, so later updates and stop() pass it by.
 */
#include "engine/scene/actions/Spawn.h"

#include <algorithm>

namespace engine {

namespace {
double longestOf(std::vector<Ref<FiniteTimeAction>>& actions) {
  dropNullActions(actions, "Spawn");
  double longest = 0;
  for (const auto& a : actions) longest = std::max(longest, a->getDuration());
  return longest;
}
}  // namespace

Spawn::Spawn(std::vector<Ref<FiniteTimeAction>> list)
    : ActionInterval(longestOf(list)), actions(std::move(list)) {}

void Spawn::startWithTarget(Node* node) {
  ActionInterval::startWithTarget(node);
  finished.assign(actions.size(), false);
  for (auto& a : actions) a->startWithTarget(node);
}

void Spawn::stop() {
  for (std::size_t i = 0; i < actions.size(); ++i)
    if (!finished[i] && actions[i]->getTarget()) actions[i]->stop();
  ActionInterval::stop();
}

void Spawn::update(double t) {
  double now = t * duration;
  for (std::size_t i = 0; i < actions.size() && target; ++i) {
    if (finished[i]) continue;
    // Own reference, in case the update releases this action's list.
    Ref<FiniteTimeAction> a = actions[i];
    double d = a->getDuration();
    // With durations 2 and 4, t = 0.25 is time 1: progress 0.5 and 0.25. Zero durations complete
    // on the first update.
    double local = (d > 0 && t < 1.0) ? std::min(1.0, now / d) : 1.0;
    a->update(local);
    if (!target) return;
    if (local >= 1.0) {
      finished[i] = true;
      if (a->getTarget()) a->stop();
    }
  }
}

}  // namespace engine
