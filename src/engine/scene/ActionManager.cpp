/*
 * Keeps the running actions in a map ordered by id, and beside it an index from node to its action
 * ids and pause flag. addAction fills both and erase clears both, so the two must change together.
 * update walks a copy of the ids and looks each one up again, so callbacks may add or remove
 * actions meanwhile; one added during an update is first stepped in the next.
 */
#include "engine/scene/ActionManager.h"

#include <algorithm>

#include "engine/core/ErrorTrap.h"
#include "engine/core/Logger.h"
#include "engine/scene/Action.h"
#include "engine/scene/Node.h"

namespace engine {

ActionId ActionManager::addAction(const Ref<Action>& action, Node* target) {
  if (!action || !target) {
    ENGINE_LOG_ERROR("ActionManager: refused an action without %s", action ? "a node" : "an action");
    return {};
  }
  if (action->getTarget()) {
    ENGINE_LOG_ERROR("ActionManager: refused an action that is already running (node tag %d)",
                     target->getTag());
    return {};
  }
  std::uint64_t id = nextHandleValue();
  // Both tables are filled before the start, so code run by startWithTarget can already find the
  // action by its tag.
  actions.emplace(id, Entry{target, action});
  // An entry left by pauseTarget is reused with its flag, so the new action is started but not
  // stepped until the node resumes.
  targets[target].ids.push_back(id);
  action->startWithTarget(target);
  return ActionId{id};
}

void ActionManager::erase(std::uint64_t id) {
  auto it = actions.find(id);
  if (it == actions.end()) return;
  // This reference keeps the action alive past the map entry. stop() comes last, when neither
  // table lists the action any more.
  Ref<Action> action = std::move(it->second.action);
  const Node* target = it->second.target;
  actions.erase(it);
  auto t = targets.find(target);
  if (t != targets.end()) {
    std::erase(t->second.ids, id);
    // A paused node keeps its entry without actions, or the next action added would run at once.
    if (t->second.ids.empty() && !t->second.paused) targets.erase(t);
  }
  if (action->getTarget()) action->stop();
}

void ActionManager::removeAction(ActionId id) {
  erase(id.value);
}

void ActionManager::removeActionByTag(int tag, const Node* target) {
  auto t = targets.find(target);
  if (t == targets.end()) return;
  for (std::uint64_t id : t->second.ids) {
    auto it = actions.find(id);
    if (it != actions.end() && it->second.action->getTag() == tag) {
      erase(id);
      // erase has changed the id list this loop walks, so the loop must end here.
      return;
    }
  }
}

void ActionManager::removeAllActionsFromTarget(const Node* target) {
  auto t = targets.find(target);
  if (t == targets.end()) return;
  std::vector<std::uint64_t> ids = std::move(t->second.ids);
  // The pause flag goes with the entry; Node::runAction sets it again for a node that is not
  // running.
  targets.erase(t);
  for (std::uint64_t id : ids) erase(id);
}

void ActionManager::removeAll() {
  std::vector<std::uint64_t> ids;
  for (const auto& [id, e] : actions) ids.push_back(id);
  for (std::uint64_t id : ids) erase(id);
  // Drops the entries that erase kept for paused nodes.
  targets.clear();
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
  auto t = targets.find(target);
  if (t == targets.end()) return nullptr;
  for (std::uint64_t id : t->second.ids) {
    auto it = actions.find(id);
    if (it != actions.end() && it->second.action->getTag() == tag) return it->second.action.get();
  }
  return nullptr;
}

std::size_t ActionManager::numberOfRunningActionsInTarget(const Node* target) const {
  auto t = targets.find(target);
  return t == targets.end() ? 0 : t->second.ids.size();
}

void ActionManager::pauseTarget(const Node* target) {
  if (target) targets[target].paused = true;
}

void ActionManager::resumeTarget(const Node* target) {
  auto t = targets.find(target);
  if (t == targets.end()) return;
  t->second.paused = false;
  if (t->second.ids.empty()) targets.erase(t);
}

void ActionManager::update(double dt) {
  // A nested call would overwrite the stepping list that the outer loop is walking.
  if (updating) return;
  updating = true;
  stepping.clear();
  for (const auto& [id, e] : actions) stepping.push_back(id);
  for (std::uint64_t id : stepping) {
    auto it = actions.find(id);
    if (it == actions.end()) continue;  // stopped by an earlier action of this update
    auto t = targets.find(it->second.target);
    if (t != targets.end() && t->second.paused) continue;
    Ref<Action> action = it->second.action;  // alive even if it is stopped while it steps
    bool stepped = guarded("action", [&] { action->step(dt); });
    // An action that failed is stopped, or it would fail again on every frame.
    if (!stepped || action->isDone()) erase(id);
  }
  stepping.clear();
  updating = false;
}

}  // namespace engine
