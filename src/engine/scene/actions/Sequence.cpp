/*
 * Plays its steps on one timeline: `starts` holds the time at which each begins, and `current`
 * moves forward as they finish. One update can complete several steps after a long frame.
 */
#include "engine/scene/actions/Sequence.h"

namespace engine {

namespace {
double totalOf(std::vector<Ref<FiniteTimeAction>>& actions) {
  // Nulls must go before the sum, as the constructors read every remaining entry.
  dropNullActions(actions, "Sequence");
  double total = 0;
  for (const auto& a : actions) total += a->getDuration();
  return total;
}
}  // namespace

Sequence::Sequence(std::vector<Ref<FiniteTimeAction>> list)
    : ActionInterval(totalOf(list)), actions(std::move(list)) {
  double at = 0;
  for (const auto& a : actions) {
    starts.push_back(at);
    at += a->getDuration();
  }
}

void Sequence::startWithTarget(Node* node) {
  ActionInterval::startWithTarget(node);
  current = 0;
  currentStarted = false;
}

void Sequence::stop() {
  if (current < actions.size() && currentStarted && actions[current]->getTarget()) actions[current]->stop();
  currentStarted = false;
  ActionInterval::stop();
}

void Sequence::update(double t) {
  double now = t * duration;
  while (target && current < actions.size()) {
    FiniteTimeAction& a = *actions[current];
    double end = starts[current] + a.getDuration();
    // At t = 1 every remaining step finishes, even if rounding puts its end just past `now`.
    bool finishes = t >= 1.0 || end <= now;
    if (!currentStarted) {
      a.startWithTarget(target);
      currentStarted = true;
    }
    if (!finishes) {
      // An unfinished step ends after `now`, so its duration is not zero here.
      a.update((now - starts[current]) / a.getDuration());
      return;
    }
    // Holds the step alive while its own update may drop this sequence.
    Ref<FiniteTimeAction> keep(&a);
    a.update(1.0);
    if (!target) return;  // the step stopped this sequence (a callback removed the node, say)
    if (a.getTarget()) a.stop();
    currentStarted = false;
    ++current;
  }
}

}  // namespace engine
