// Runs the actions of all nodes. Lives in the director; the main loop calls update(dt) once a frame.
// Actions run in the order they were started. Stopping any action (also the one being stepped, also
// all of a node's) from inside an action's callback is safe and takes effect at once.
#pragma once

#include <cstddef>
#include <map>
#include <unordered_map>
#include <vector>

#include "engine/core/Ids.h"
#include "engine/core/RefCounted.h"
#include "engine/scene/Action.h"

namespace engine {

class Node;

class ActionManager {
 public:
  ActionManager() = default;
  ActionManager(const ActionManager&) = delete;
  ActionManager& operator=(const ActionManager&) = delete;

  // Starts the action on the node. Refused (invalid handle, logged) for a null action or node and for
  // an action that is already running.
  ActionId addAction(const Ref<Action>& action, Node* target);
  void removeAction(ActionId id);
  void removeActionByTag(int tag, const Node* target);  // the first started with that tag
  void removeAllActionsFromTarget(const Node* target);
  void removeAll();
  Action* getActionByTag(int tag, const Node* target) const;
  std::size_t numberOfRunningActionsInTarget(const Node* target) const;
  std::size_t actionCount() const { return actions.size(); }

  void pauseTarget(const Node* target);
  void resumeTarget(const Node* target);

  void update(double dt);

 private:
  struct Entry {
    Node* target;
    Ref<Action> action;
  };
  struct Target {
    std::vector<std::uint64_t> ids;
    bool paused = false;
  };
  void erase(std::uint64_t id);

  std::map<std::uint64_t, Entry> actions;  // ordered by start
  std::unordered_map<const Node*, Target> targets;
  std::vector<std::uint64_t> stepping;  // reused between updates
  bool updating = false;
};

}  // namespace engine
