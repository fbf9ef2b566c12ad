// Actions change a node over time. An action is run on a node with Node::runAction and belongs to it
// from then on: it stops when done, when stopped, and when the node is cleaned up or destroyed.
//
// Three levels: Action (stepped by the frame time), FiniteTimeAction (has a duration and an update(t)
// for t from 0 to 1, so that sequences, repeats and easings can drive it) and its two kinds,
// ActionInterval (takes its duration) and ActionInstant (happens at once, duration 0).
#pragma once

#include <vector>

#include "engine/core/RefCounted.h"

namespace engine {

class Node;

class Action : public RefCounted {
 public:
  static constexpr int kInvalidTag = -1;

  // Binds the action to its node and starts it from the beginning (an action may be started again
  // once it has stopped).
  virtual void startWithTarget(Node* node) { target = node; }
  // Ends the action; its node is forgotten.
  virtual void stop() { target = nullptr; }
  // Advances by dt seconds of frame time.
  virtual void step(double dt) = 0;
  virtual bool isDone() const = 0;

  Node* getTarget() const { return target; }
  int getTag() const { return tag; }
  void setTag(int t) { tag = t; }

 protected:
  Node* target = nullptr;

 private:
  int tag = kInvalidTag;
};

class FiniteTimeAction : public Action {
 public:
  double getDuration() const { return duration; }
  // Shows the state at fraction t of the duration (0 <= t <= 1).
  virtual void update(double t) = 0;

 protected:
  explicit FiniteTimeAction(double seconds) : duration(seconds > 0 ? seconds : 0) {}
  double duration;
};

class ActionInterval : public FiniteTimeAction {
 public:
  void startWithTarget(Node* node) override;
  void step(double dt) override;
  bool isDone() const override { return elapsed >= duration; }
  double getElapsed() const { return elapsed; }

 protected:
  explicit ActionInterval(double seconds) : FiniteTimeAction(seconds) {}
  double elapsed = 0;
};

class ActionInstant : public FiniteTimeAction {
 public:
  void startWithTarget(Node* node) override;
  void step(double dt) override;
  bool isDone() const override { return done; }

 protected:
  ActionInstant() : FiniteTimeAction(0) {}

 private:
  bool done = false;
};

// Drops null entries from a list of actions for a composite (logged with the composite's name).
void dropNullActions(std::vector<Ref<FiniteTimeAction>>& actions, const char* composite);

}  // namespace engine
