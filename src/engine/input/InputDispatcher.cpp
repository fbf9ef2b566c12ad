/*
 * Delivers touches and keys to registered listeners. orderFor turns the entries into a list of
 * ids, and the dispatch loops look each id up again just before its callback, since an earlier
 * callback may have added, removed or disabled listeners. touchBegan records in active which
 * listeners claimed a touch; moves, ends and cancels go through finishTouch to those claimers
 * only. Removal just marks an entry, and compact erases the marked ones once no dispatch is
 * running.
 */
#include "engine/input/InputDispatcher.h"

#include <algorithm>
#include <unordered_map>

#include "engine/core/ErrorTrap.h"
#include "engine/core/Logger.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace engine {

namespace {

// Numbers the visible nodes of a tree in the order they are drawn.
void numberInDrawingOrder(Node* node, std::unordered_map<const Node*, std::size_t>& order) {
  // An invisible node takes its whole subtree with it: none of them gets a number, so orderFor
  // leaves their listeners out.
  if (!node->isVisible()) return;
  const auto& children = node->getChildren();
  std::size_t i = 0;
  // Children below zero are drawn before their parent: with children at -1 and 0, the first gets
  // 0, the node 1 and the second 2. The list has to be sorted by z-order, as this loop stops at
  // the first child that is not negative.
  for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i)
    numberInDrawingOrder(children[i].get(), order);
  order.emplace(node, order.size());
  for (; i < children.size(); ++i) numberInDrawingOrder(children[i].get(), order);
}

bool insideNode(const Node* node, Vec2 location) {
  // A global listener has no node, so every touch counts as inside for it.
  if (!node) return true;
  Vec2 local = node->convertToNodeSpace(location);
  Size s = node->getContentSize();
  return Rect(0, 0, s.width, s.height).containsPoint(local);
}

}  // namespace

ListenerId InputDispatcher::add(Entry entry) {
  entry.id = ListenerId{nextHandleValue()};
  entries.push_back(std::move(entry));
  return entries.back().id;
}

ListenerId InputDispatcher::addTouchListener(Node* node, TouchListener listener) {
  if (!node) {
    ENGINE_LOG_ERROR("InputDispatcher: refused a node touch listener without a node");
    return {};
  }
  Entry e;
  e.node = node;
  e.priority = 0;
  e.swallow = listener.swallowTouches;
  e.touch = std::make_shared<TouchListener>(std::move(listener));
  return add(std::move(e));
}

ListenerId InputDispatcher::addGlobalTouchListener(int priority, TouchListener listener) {
  Entry e;
  e.node = nullptr;
  e.priority = priority;
  e.swallow = listener.swallowTouches;
  e.touch = std::make_shared<TouchListener>(std::move(listener));
  return add(std::move(e));
}

ListenerId InputDispatcher::addKeyListener(Node* node, KeyListener listener) {
  if (!node) {
    ENGINE_LOG_ERROR("InputDispatcher: refused a node key listener without a node");
    return {};
  }
  Entry e;
  e.node = node;
  e.priority = 0;
  e.key = std::make_shared<KeyListener>(std::move(listener));
  return add(std::move(e));
}

ListenerId InputDispatcher::addGlobalKeyListener(int priority, KeyListener listener) {
  Entry e;
  e.node = nullptr;
  e.priority = priority;
  e.key = std::make_shared<KeyListener>(std::move(listener));
  return add(std::move(e));
}

InputDispatcher::Entry* InputDispatcher::find(ListenerId id) {
  // Skipping marked entries makes a removal take effect at once, even in the middle of a dispatch.
  for (auto& e : entries)
    if (e.id == id && !e.removed) return &e;
  return nullptr;
}

void InputDispatcher::removeListener(ListenerId id) {
  if (Entry* e = find(id)) e->removed = true;
  compact();
}

void InputDispatcher::removeAllFor(const Node* node) {
  // Global entries have a null node, so without this check a null argument would remove all of
  // them.
  if (!node) return;
  for (auto& e : entries)
    if (e.node == node) {
      e.removed = true;
      e.node = nullptr;  // never reached again, even by a dispatch that is under way
    }
  compact();
}

void InputDispatcher::clear() {
  for (auto& e : entries) e.removed = true;
  // Open touches are forgotten without a cancel callback; their later moves and ends find nothing
  // in active.
  active.clear();
  compact();
}

void InputDispatcher::setEnabled(ListenerId id, bool enabled) {
  // Disabling stops new touches and keys. A touch the listener has already claimed still reaches
  // it until it ends, because finishTouch does not look at this flag.
  if (Entry* e = find(id)) e->enabled = enabled;
}

void InputDispatcher::setSwallowTouches(ListenerId id, bool swallow) {
  if (Entry* e = find(id)) e->swallow = swallow;
}

std::size_t InputDispatcher::listenerCount() const {
  return std::count_if(entries.begin(), entries.end(), [](const Entry& e) { return !e.removed; });
}

void InputDispatcher::compact() {
  // A count rather than a flag, because a callback may start another dispatch; only the outermost
  // one gets to erase.
  if (dispatching > 0) return;
  std::erase_if(entries, [](const Entry& e) { return e.removed; });
}

// Global listeners with a negative priority come first, then node listeners from the topmost node
// down, then the other globals. For example: -5, -1, the node drawn 7th, the node drawn 3rd, 0,
// 10. On a tie the older global goes first, but on one node the newer listener does.
std::vector<ListenerId> InputDispatcher::orderFor(bool touches) {
  std::vector<const Entry*> before, graph, after;
  std::unordered_map<const Node*, std::size_t> drawOrder;
  Director& director = Director::instance();
  Scene* scene = director.getRunningScene();
  // Without a running scene, or during a transition, drawOrder stays empty and only global
  // listeners are served.
  if (scene && !director.isInTransition() && scene->isRunning()) numberInDrawingOrder(scene, drawOrder);
  for (const auto& e : entries) {
    if (e.removed || !e.enabled || (touches ? !e.touch : !e.key)) continue;
    if (!e.node) {
      (e.priority < 0 ? before : after).push_back(&e);
    } else if (e.node->isRunning() && drawOrder.count(e.node)) {
      graph.push_back(&e);
    }
  }
  auto byPriority = [](const Entry* a, const Entry* b) {
    return a->priority != b->priority ? a->priority < b->priority : a->id < b->id;
  };
  std::stable_sort(before.begin(), before.end(), byPriority);
  std::stable_sort(after.begin(), after.end(), byPriority);
  std::stable_sort(graph.begin(), graph.end(), [&](const Entry* a, const Entry* b) {
    std::size_t oa = drawOrder[a->node], ob = drawOrder[b->node];
    return oa != ob ? oa > ob : a->id > b->id;
  });
  std::vector<ListenerId> order;
  order.reserve(before.size() + graph.size() + after.size());
  for (auto* list : {&before, &graph, &after})
    for (const Entry* e : *list) order.push_back(e->id);
  return order;
}

void InputDispatcher::touchBegan(int id, Vec2 location, Vec2 view) {
  if (active.count(id)) touchCancelled(id, location, view);  // a lost end: close the old touch first
  ActiveTouch& at = active[id];
  at.touch.id = id;
  at.touch.location = at.touch.previousLocation = at.touch.startLocation = location;
  at.touch.viewLocation = view;
  std::vector<ListenerId> order = orderFor(true);
  ++dispatching;
  for (ListenerId lid : order) {
    Entry* e = find(lid);
    if (!e || !e->enabled || !e->touch->onTouchBegan) continue;
    // The listener, its node and the swallow flag are held locally because the callback may remove
    // the entry or drop the node; e is not used after the call.
    std::shared_ptr<TouchListener> listener = e->touch;
    Ref<Node> keep(e->node);
    bool swallow = e->swallow;
    auto current = active.find(id);
    if (current == active.end()) break;  // a listener cancelled every touch
    Touch touch = current->second.touch;
    touch.inside = insideNode(e->node, location);
    bool claimed = false;
    guarded("touch began", [&] { claimed = listener->onTouchBegan(touch); });
    if (!claimed) continue;
    auto it = active.find(id);
    if (it == active.end()) break;  // a listener cancelled every touch
    it->second.claimers.push_back(lid);
    // Swallowing works only together with a claim: listeners later in the order never see this
    // touch, while earlier claimers keep it.
    if (swallow) break;
  }
  --dispatching;
  auto it = active.find(id);
  // With no claimer the touch is dropped, so its moves and end return early in finishTouch.
  if (it != active.end() && it->second.claimers.empty()) active.erase(it);
  compact();
}

void InputDispatcher::touchMoved(int id, Vec2 location, Vec2 view) {
  finishTouch(id, location, view, Phase::Moved);
}
void InputDispatcher::touchEnded(int id, Vec2 location, Vec2 view) {
  finishTouch(id, location, view, Phase::Ended);
}
void InputDispatcher::touchCancelled(int id, Vec2 location, Vec2 view) {
  finishTouch(id, location, view, Phase::Cancelled);
}

void InputDispatcher::finishTouch(int id, Vec2 location, Vec2 view, Phase phase) {
  auto it = active.find(id);
  if (it == active.end()) return;  // nobody claimed it
  ActiveTouch& at = it->second;
  at.touch.previousLocation = at.touch.location;
  at.touch.location = location;
  at.touch.viewLocation = view;
  // Copies, because the erase below and the callbacks can invalidate both it and at.
  Touch base = at.touch;
  std::vector<ListenerId> claimers = at.claimers;
  if (phase != Phase::Moved) active.erase(it);  // ended before the callbacks, so they may start new touches
  ++dispatching;
  for (ListenerId lid : claimers) {
    Entry* e = find(lid);
    // A node taken off the screen since it claimed the touch hears no more of it: its screen is
    // closing, and a late "ended" would act on it again.
    if (!e || (e->node && !e->node->isRunning())) continue;
    std::shared_ptr<TouchListener> listener = e->touch;
    Ref<Node> keep(e->node);
    Touch touch = base;
    touch.inside = insideNode(e->node, location);
    switch (phase) {
      case Phase::Moved:
        if (listener->onTouchMoved) guarded("touch moved", [&] { listener->onTouchMoved(touch); });
        break;
      case Phase::Ended:
        if (listener->onTouchEnded) guarded("touch ended", [&] { listener->onTouchEnded(touch); });
        break;
      case Phase::Cancelled:
        if (listener->onTouchCancelled)
          guarded("touch cancelled", [&] { listener->onTouchCancelled(touch); });
        break;
    }
  }
  --dispatching;
  compact();
}

void InputDispatcher::cancelAllTouches() {
  // Works on a copy because each touchCancelled erases from active. A touch that a callback has
  // already closed is not found again and is skipped.
  std::vector<std::pair<int, Touch>> open;
  for (const auto& [id, at] : active) open.emplace_back(id, at.touch);
  for (const auto& [id, t] : open) touchCancelled(id, t.location, t.viewLocation);
}

void InputDispatcher::keyPressed(KeyCode key) {
  dispatchKey(key, true);
}

void InputDispatcher::keyReleased(KeyCode key) {
  dispatchKey(key, false);
}

// Keys have no claim or swallowing: each listener in the order that is still enabled hears the
// key.
void InputDispatcher::dispatchKey(KeyCode key, bool pressed) {
  std::vector<ListenerId> order = orderFor(false);
  ++dispatching;
  for (ListenerId lid : order) {
    Entry* e = find(lid);
    if (!e || !e->enabled) continue;
    std::shared_ptr<KeyListener> listener = e->key;
    auto& callback = pressed ? listener->onKeyPressed : listener->onKeyReleased;
    if (!callback) continue;
    Ref<Node> keep(e->node);
    guarded(pressed ? "key pressed" : "key released", [&] { callback(key); });
  }
  --dispatching;
  compact();
}

}  // namespace engine
