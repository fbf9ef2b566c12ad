// The scene graph's node. A node is reference counted and owned by its parent (see RefCounted.h for
// the rules); removing it from its parent detaches it at once and destroys it after the current event.
//
// Placement follows the usual 2D conventions: `position` is where the anchor point sits in the
// parent's space; the anchor is given as a fraction of the content size (0.5, 0.5 is the centre);
// rotation is in degrees, clockwise; y grows upwards. A node with `ignoreAnchorPointForPosition`
// (scenes and layers) is placed by its bottom-left corner but still scales and turns about its anchor.
//
// Children are kept in drawing order: by local z-order, and among equal z-orders by arrival (the
// order of addChild). Drawing visits children with z < 0, then the node itself, then the rest.
//
// Opacity and colour pass on to the children of a node whose cascade flags are set (both are set by
// default): a child then shows its own value multiplied by the parent's displayed value.
//
// Lifecycle hooks: onEnter() runs when the node becomes part of the running scene (after its children
// entered), onExit() when it leaves it (before its children leave), cleanup() when it is removed with
// cleanup (its timers and actions are cancelled then). The engine does the recursion; overrides need
// not call the base. Timers and actions of a node that is not running wait (they neither fire nor
// count time) until it enters.
#pragma once

#include <any>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Geometry.h"
#include "engine/core/Ids.h"
#include "engine/core/RefCounted.h"

namespace engine {

class Renderer;
class Action;

// What a node draws with: its place in the world and what it shows of opacity and colour.
struct DrawContext {
  AffineTransform transform;  // node space to world space
  std::uint8_t opacity = 255;
  Color3B color;
};

class Node : public RefCounted {
 public:
  static constexpr int kInvalidTag = -1;

  Node();
  ~Node() override;
  static Ref<Node> create() { return make<Node>(); }

  // Identity.
  int getTag() const { return tag; }
  void setTag(int t) { tag = t; }
  const std::string& getName() const { return name; }
  void setName(const std::string& n) { name = n; }

  // Placement.
  Vec2 getPosition() const { return position; }
  void setPosition(Vec2 p);
  void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
  float getPositionX() const { return position.x; }
  float getPositionY() const { return position.y; }
  void setPositionX(float x) { setPosition(Vec2(x, position.y)); }
  void setPositionY(float y) { setPosition(Vec2(position.x, y)); }
  Vec2 getAnchorPoint() const { return anchorPoint; }
  void setAnchorPoint(Vec2 a);
  bool isIgnoreAnchorPointForPosition() const { return ignoreAnchor; }
  void setIgnoreAnchorPointForPosition(bool ignore);
  Size getContentSize() const { return contentSize; }
  virtual void setContentSize(Size s);
  float getScale() const { return scaleX; }  // meaningful when x and y agree
  float getScaleX() const { return scaleX; }
  float getScaleY() const { return scaleY; }
  void setScale(float s) { setScale(s, s); }
  void setScale(float sx, float sy);
  void setScaleX(float sx) { setScale(sx, scaleY); }
  void setScaleY(float sy) { setScale(scaleX, sy); }
  float getRotation() const { return rotation; }
  void setRotation(float degrees);

  // Appearance.
  bool isVisible() const { return visible; }
  void setVisible(bool v) { visible = v; }
  std::uint8_t getOpacity() const { return opacity; }
  virtual void setOpacity(std::uint8_t o) { opacity = o; }
  Color3B getColor() const { return color; }
  virtual void setColor(Color3B c) { color = c; }
  bool isCascadeOpacityEnabled() const { return cascadeOpacity; }
  void setCascadeOpacityEnabled(bool on) { cascadeOpacity = on; }
  bool isCascadeColorEnabled() const { return cascadeColor; }
  void setCascadeColorEnabled(bool on) { cascadeColor = on; }
  // What the node shows after its ancestors' cascades.
  std::uint8_t getDisplayedOpacity() const;
  Color3B getDisplayedColor() const;

  // Order among siblings.
  int getLocalZOrder() const { return localZ; }
  void setLocalZOrder(int z);
  std::uint64_t getOrderOfArrival() const { return arrival; }

  // Anything the owner wants to keep with the node.
  std::any& getUserData() { return userData; }
  const std::any& getUserData() const { return userData; }
  void setUserData(std::any data) { userData = std::move(data); }

  // The tree. addChild refuses (returns false and logs) a null child, a child that already has a
  // parent and a child that is this node or one of its ancestors. Every form goes through
  // addChild(child, z), which containers (scroll views, lists) override to put children where they
  // belong.
  bool addChild(Node* child);
  virtual bool addChild(Node* child, int z);
  bool addChild(Node* child, int z, int tag);
  bool addChild(Node* child, int z, const std::string& name);
  Node* getParent() const { return parent; }
  // Children in drawing order.
  const std::vector<Ref<Node>>& getChildren() const;
  std::size_t getChildrenCount() const { return children.size(); }
  Node* getChildByTag(int tag) const;  // a direct child, the first in drawing order
  Node* getChildByName(const std::string& name) const;
  // Detaches; the node is destroyed after the current event unless someone keeps a strong handle.
  // With cleanup its timers and actions (and its subtree's) are cancelled.
  void removeFromParent(bool cleanup = true);
  void removeChild(Node* child, bool cleanup = true);
  void removeChildByTag(int tag, bool cleanup = true);
  void removeAllChildren(bool cleanup = true);
  bool isRunning() const { return running; }
  // The topmost ancestor (the scene when the node is on screen).
  Node* getRoot();

  // Hooks, see the top of this file.
  virtual void onEnter() {}
  virtual void onExit() {}
  virtual void cleanup() {}

  // Transforms and boxes.
  AffineTransform getNodeToParentTransform() const;
  AffineTransform getNodeToWorldTransform() const;
  AffineTransform getWorldToNodeTransform() const { return getNodeToWorldTransform().inverse(); }
  Vec2 convertToNodeSpace(Vec2 world) const { return getWorldToNodeTransform().apply(world); }
  Vec2 convertToWorldSpace(Vec2 local) const { return getNodeToWorldTransform().apply(local); }
  Rect getBoundingBox() const;       // own content rectangle, in the parent's space
  Rect getWorldBoundingBox() const;  // own content rectangle, in world space
  // Own content rectangle joined with those of all visible descendants, in world space.
  Rect getWorldBoundingBoxWithChildren() const;

  // Drawing. visit() draws the subtree in order; draw() draws this node alone (nothing for a plain
  // node). An invisible node draws nothing of its subtree.
  virtual void visit(Renderer& renderer, const DrawContext& parentContext);
  virtual void draw(Renderer& renderer, const DrawContext& context) {}

  // Timers of this node: they die with it and wait while it is not running. The node is kept alive
  // while its callback runs.
  TimerId schedule(std::function<void(double)> callback, double interval);
  TimerId scheduleOnce(std::function<void(double)> callback, double delay);
  TimerId scheduleUpdate(std::function<void(double)> callback);  // every frame
  void unschedule(TimerId id);
  void unscheduleAllCallbacks();

  // Actions of this node: they die with it and wait while it is not running. An action object runs
  // on one node at a time.
  ActionId runAction(const Ref<Action>& action);
  void stopAction(ActionId id);
  void stopActionByTag(int tag);
  void stopAllActions();
  Action* getActionByTag(int tag) const;
  std::size_t getNumberOfRunningActions() const;

 protected:
  // The context this node draws with, from its parent's.
  DrawContext contextFrom(const DrawContext& parentContext) const;
  // The context handed to the children: the node's own, minus what it does not cascade.
  DrawContext contextForChildren(const DrawContext& own) const;

 private:
  friend class Director;
  void enterTree();
  void exitTree();
  void cleanupTree();
  void sortChildren() const;
  void detachChild(std::size_t index, bool cleanup);

  int tag = kInvalidTag;
  std::string name;
  Vec2 position;
  Vec2 anchorPoint;
  Size contentSize;
  float scaleX = 1, scaleY = 1;
  float rotation = 0;
  bool ignoreAnchor = false;
  bool visible = true;
  std::uint8_t opacity = 255;
  Color3B color;
  bool cascadeOpacity = true;
  bool cascadeColor = true;
  int localZ = 0;
  std::uint64_t arrival = 0;
  std::any userData;
  Node* parent = nullptr;
  mutable std::vector<Ref<Node>> children;
  mutable bool childrenSorted = true;
  bool running = false;
  mutable AffineTransform localTransform;
  mutable bool transformDirty = true;
};

// Depth-first search below `root` (root itself is not a candidate): a node before its children,
// children in drawing order, first match. nullptr when nothing matches or root is null.
Node* findByTag(Node* root, int tag);
Node* findByName(Node* root, const std::string& name);

// The same search, typed: the first node with `tag`, when it is a T; nullptr when there is none or the
// first one found is of another kind (a later node of the right kind is not looked for, so a layout
// with two nodes of one tag cannot quietly hand out the wrong one).
template <class T>
T* findByTag(Node* root, int tag) {
  return dynamic_cast<T*>(findByTag(root, tag));
}

}  // namespace engine
