// Hands touches and keys to listeners.
//
// Touch listeners are one-by-one: each touch is offered at its beginning to the listeners in order,
// and a listener whose onTouchBegan returns true claims it and then receives its moves and its end
// (or cancellation). A claiming listener that swallows stops the offer; one that does not lets the
// listeners after it claim the same touch. The order: listeners without a node with a negative
// priority (lowest first), then listeners attached to nodes of the running scene in reverse drawing
// order (what is drawn on top is asked first; several on one node: the newest first), then listeners
// without a node with priority 0 or more. A node's listener is asked only while the node is part of
// the running scene and visible with all its ancestors, and not while a scene transition runs.
//
// A claimer whose node has left the running scene since hears nothing more of that touch.
//
// Key listeners follow the same order; every listener hears every key.
//
// Every callback runs inside an error barrier and keeps its node alive while it runs. Listeners may
// add and remove listeners (also themselves) during a dispatch; a listener added during a touch's
// offer is not asked for that touch.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/Ids.h"
#include "engine/input/KeyCode.h"
#include "engine/input/Touch.h"

namespace engine {

class Node;

struct TouchListener {
  std::function<bool(const Touch&)> onTouchBegan;  // true claims the touch; absent never claims
  std::function<void(const Touch&)> onTouchMoved;
  std::function<void(const Touch&)> onTouchEnded;
  std::function<void(const Touch&)> onTouchCancelled;
  bool swallowTouches = false;
};

struct KeyListener {
  std::function<void(KeyCode)> onKeyPressed;
  std::function<void(KeyCode)> onKeyReleased;
};

class InputDispatcher {
 public:
  InputDispatcher() = default;
  InputDispatcher(const InputDispatcher&) = delete;
  InputDispatcher& operator=(const InputDispatcher&) = delete;

  // A listener attached to a node is removed when the node is destroyed.
  ListenerId addTouchListener(Node* node, TouchListener listener);
  ListenerId addGlobalTouchListener(int priority, TouchListener listener);
  ListenerId addKeyListener(Node* node, KeyListener listener);
  ListenerId addGlobalKeyListener(int priority, KeyListener listener);
  void removeListener(ListenerId id);
  void removeAllFor(const Node* node);
  void clear();
  // A disabled listener is asked nothing; touches it has claimed go on reaching it.
  void setEnabled(ListenerId id, bool enabled);
  void setSwallowTouches(ListenerId id, bool swallow);
  std::size_t listenerCount() const;

  // The platform side, in design coordinates (view: the window pixels it came from).
  void touchBegan(int id, Vec2 location, Vec2 view);
  void touchMoved(int id, Vec2 location, Vec2 view);
  void touchEnded(int id, Vec2 location, Vec2 view);
  void touchCancelled(int id, Vec2 location, Vec2 view);
  void cancelAllTouches();  // for example when the program goes to the background
  void keyPressed(KeyCode key);
  void keyReleased(KeyCode key);

 private:
  struct Entry {
    ListenerId id;
    Node* node = nullptr;  // nullptr for a listener without a node
    int priority = 0;
    bool enabled = true;
    bool swallow = false;
    std::shared_ptr<TouchListener> touch;
    std::shared_ptr<KeyListener> key;
    bool removed = false;
  };
  struct ActiveTouch {
    Touch touch;
    std::vector<ListenerId> claimers;
  };
  enum class Phase { Moved, Ended, Cancelled };

  ListenerId add(Entry entry);
  Entry* find(ListenerId id);
  std::vector<ListenerId> orderFor(bool touches);
  void finishTouch(int id, Vec2 location, Vec2 view, Phase phase);
  void dispatchKey(KeyCode key, bool pressed);
  void compact();

  std::vector<Entry> entries;
  std::map<int, ActiveTouch> active;
  int dispatching = 0;
};

}  // namespace engine
