/*
 * Implements the scene tree: a node owns its children through Refs, and each child points back
 * with a bare parent pointer. Adding a child to a running node makes its subtree enter; detaching
 * makes it exit, cleans it up if asked and leaves the list's reference to the release pool. Timers
 * and actions live in the director and are held paused while the node is not running. The enter,
 * exit and cleanup passes walk a copy of the child list, because their hooks may change it.
 * Sorting and the local transform are put off until they are needed.
 */
#include "engine/scene/Node.h"

#include <algorithm>
#include <cmath>

#include "engine/core/ErrorTrap.h"
#include "engine/core/Logger.h"
#include "engine/core/ReleasePool.h"
#include "engine/scene/Action.h"
#include "engine/scene/ActionManager.h"
#include "engine/scene/Director.h"

namespace engine {

namespace {
// Grows with each added child and breaks ties between equal z orders, so a child that is removed
// and added again comes after its equals.
std::uint64_t nextArrival() {
  static std::uint64_t counter = 0;
  return ++counter;
}

std::uint8_t multiply(std::uint8_t a, std::uint8_t b) {
  // Computed in int, so the product can't overflow, and rounded down: 128 * 128 / 255 is 64. A
  // factor of 255 leaves the other value unchanged.
  return static_cast<std::uint8_t>(a * b / 255);
}
Color3B multiply(Color3B a, Color3B b) {
  return {multiply(a.r, b.r), multiply(a.g, b.g), multiply(a.b, b.b)};
}
}  // namespace

Node::Node() = default;

Node::~Node() {
  // Anything the engine still holds for this node goes with it.
  Director::instance().forgetNode(this);
  // A child may outlive this node through another Ref, and must not keep a pointer to a dead
  // parent.
  for (auto& child : children) child->parent = nullptr;
}

void Node::setPosition(Vec2 p) {
  position = p;
  transformDirty = true;
}

void Node::setAnchorPoint(Vec2 a) {
  anchorPoint = a;
  transformDirty = true;
}

void Node::setIgnoreAnchorPointForPosition(bool ignore) {
  ignoreAnchor = ignore;
  transformDirty = true;
}

void Node::setContentSize(Size s) {
  contentSize = s;
  transformDirty = true;
}

void Node::setScale(float sx, float sy) {
  scaleX = sx;
  scaleY = sy;
  transformDirty = true;
}

void Node::setRotation(float degrees) {
  rotation = degrees;
  transformDirty = true;
}

std::uint8_t Node::getDisplayedOpacity() const {
  std::uint8_t o = opacity;
  for (const Node* p = parent; p; p = p->parent) {
    // The first ancestor that doesn't cascade ends the walk: neither its own opacity nor that of
    // the nodes above it counts. Otherwise 128 under a parent of 128 shows as 64.
    if (!p->cascadeOpacity) break;
    o = multiply(o, p->opacity);
  }
  return o;
}

Color3B Node::getDisplayedColor() const {
  Color3B c = color;
  for (const Node* p = parent; p; p = p->parent) {
    if (!p->cascadeColor) break;
    c = multiply(c, p->color);
  }
  return c;
}

void Node::setLocalZOrder(int z) {
  if (z == localZ) return;
  localZ = z;
  // Only marks the order as stale; the sort happens when the list is next read or drawn.
  if (parent) parent->childrenSorted = false;
}

bool Node::addChild(Node* child) {
  return addChild(child, child ? child->localZ : 0);
}

bool Node::addChild(Node* child, int z, int childTag) {
  if (!addChild(child, z)) return false;
  // Set only once the child is accepted, so a refused child keeps its tag. In a running parent the
  // child has already entered by now, and its onEnter saw the old tag.
  child->tag = childTag;
  return true;
}

bool Node::addChild(Node* child, int z, const std::string& childName) {
  if (!addChild(child, z)) return false;
  child->name = childName;
  return true;
}

bool Node::addChild(Node* child, int z) {
  if (!child) {
    ENGINE_LOG_ERROR("Node::addChild: refused a null child (parent tag %d)", tag);
    return false;
  }
  if (child->parent) {
    ENGINE_LOG_ERROR("Node::addChild: refused child tag %d '%s': it already has a parent (tag %d)",
                     child->tag, child->name.c_str(), child->parent->tag);
    return false;
  }
  // Starting at this node catches both adding a node to itself and adding an ancestor. Either
  // would close a loop, and walks up the parents or down the children would not end.
  for (const Node* p = this; p; p = p->parent) {
    if (p == child) {
      ENGINE_LOG_ERROR(
          "Node::addChild: refused child tag %d '%s': it is the parent itself or one of its ancestors",
          child->tag, child->name.c_str());
      return false;
    }
  }
  child->parent = this;
  child->localZ = z;
  child->arrival = nextArrival();
  child->transformDirty = true;
  if (!children.empty()) {
    const Node* last = children.back().get();
    // A new child has the highest arrival number, so it belongs last unless its z is lower. After
    // z orders 0 and 5, another 5 keeps the list sorted and a 3 does not.
    if (z < last->localZ) childrenSorted = false;
  }
  children.emplace_back(child);
  // Comes after the child is linked and listed, so its onEnter hook can reach the parent and its
  // siblings.
  if (running) child->enterTree();
  return true;
}

void Node::sortChildren() const {
  if (childrenSorted) return;
  std::stable_sort(children.begin(), children.end(), [](const Ref<Node>& a, const Ref<Node>& b) {
    if (a->localZ != b->localZ) return a->localZ < b->localZ;
    return a->arrival < b->arrival;
  });
  childrenSorted = true;
}

// Returns the live list, not a copy: adding, removing or sorting children while walking it breaks
// the walk. Code that runs hooks must copy it first.
const std::vector<Ref<Node>>& Node::getChildren() const {
  sortChildren();
  return children;
}

// Looks at direct children only; among equal tags the first in drawing order wins. findByTag
// searches the whole subtree.
Node* Node::getChildByTag(int t) const {
  for (const auto& child : getChildren())
    if (child->tag == t) return child.get();
  return nullptr;
}

Node* Node::getChildByName(const std::string& n) const {
  for (const auto& child : getChildren())
    if (child->name == n) return child.get();
  return nullptr;
}

void Node::removeFromParent(bool withCleanup) {
  if (parent) parent->removeChild(this, withCleanup);
}

void Node::removeChild(Node* child, bool withCleanup) {
  if (!child || child->parent != this) return;
  auto it = std::find(children.begin(), children.end(), child);
  if (it != children.end()) detachChild(static_cast<std::size_t>(it - children.begin()), withCleanup);
}

void Node::removeChildByTag(int t, bool withCleanup) {
  if (Node* child = getChildByTag(t)) removeChild(child, withCleanup);
}

void Node::removeAllChildren(bool withCleanup) {
  // Detach from the back so indexes stay valid even when an onExit hook adds or removes siblings.
  while (!children.empty()) detachChild(children.size() - 1, withCleanup);
}

// Without cleanup the child keeps its timers and actions, paused by exitTree, and they go on when
// it is added to a running parent. The caller must hold a Ref for that, as the list's reference
// goes.
void Node::detachChild(std::size_t index, bool withCleanup) {
  Ref<Node> child = children[index];
  // The child exits while still linked, so its onExit hook can use the parent.
  if (child->running) child->exitTree();
  if (withCleanup) child->cleanupTree();
  // The exit hooks may have changed the list; find the child again.
  auto it = std::find(children.begin(), children.end(), child);
  // A hook has already detached the child, and that call did the rest.
  if (it == children.end()) return;
  child->parent = nullptr;
  // Gives the pool a reference of its own, since both the local Ref and the list entry are about
  // to go.
  child->retain();
  ReleasePool::add(child.get());  // destroyed after the current event, not inside this callback
  children.erase(it);
}

Node* Node::getRoot() {
  Node* n = this;
  while (n->parent) n = n->parent;
  return n;
}

// Children enter before this node's onEnter, so that hook finds the existing subtree running. The
// flag is set first: a child added by a hook on the way enters through addChild, and a second
// enterTree on it returns at once.
void Node::enterTree() {
  if (running) return;
  running = true;
  Director& d = Director::instance();
  d.getScheduler().resumeTarget(this);
  d.getActionManager().resumeTarget(this);
  std::vector<Ref<Node>> snapshot = getChildren();
  // An earlier hook may have moved this child away, and it must not enter here on behalf of its
  // old parent.
  for (auto& child : snapshot)
    if (child->parent == this) child->enterTree();
  guarded("Node::onEnter", [this] { onEnter(); });
}

// Mirrors enterTree: onExit runs first, while the subtree is still running, then the children
// exit. Pausing comes after the hook, so an action started in onExit is held as well.
void Node::exitTree() {
  if (!running) return;
  guarded("Node::onExit", [this] { onExit(); });
  std::vector<Ref<Node>> snapshot = getChildren();
  for (auto& child : snapshot)
    if (child->parent == this) child->exitTree();
  Director& d = Director::instance();
  d.getScheduler().pauseTarget(this);
  d.getActionManager().pauseTarget(this);
  running = false;
}

// Stops this node's actions and timers before the cleanup hook, then does the same down the
// subtree, whether or not the nodes ever entered.
void Node::cleanupTree() {
  stopAllActions();
  unscheduleAllCallbacks();
  guarded("Node::cleanup", [this] { cleanup(); });
  std::vector<Ref<Node>> snapshot = children;
  for (auto& child : snapshot) child->cleanupTree();
}

AffineTransform Node::getNodeToParentTransform() const {
  if (transformDirty) {
    float anchorX = anchorPoint.x * contentSize.width;
    float anchorY = anchorPoint.y * contentSize.height;
    float x = position.x, y = position.y;
    // The position then names the bottom-left corner of the unscaled, unturned node, while the
    // anchor stays the pivot. For size 100x50, anchor 0.5, 0.5 and position 10, 20, the
    // translation is 10, 20 instead of -40, -5.
    if (ignoreAnchor) {
      x += anchorX;
      y += anchorY;
    }
    float radians = rotation * static_cast<float>(M_PI) / 180.0f;
    float cr = std::cos(radians), sr = std::sin(radians);
    // Clockwise rotation with y up: (x, y) -> (x cos + y sin, -x sin + y cos).
    AffineTransform t;
    // Scale is applied before rotation. At 90 degrees and scale 1 the point (1, 0) goes to (0,
    // -1), a clockwise turn.
    t.a = cr * scaleX;
    t.b = -sr * scaleX;
    t.c = sr * scaleY;
    t.d = cr * scaleY;
    // Chosen so that the anchor point lands exactly on x, y whatever the scale and rotation.
    t.tx = x - (t.a * anchorX + t.c * anchorY);
    t.ty = y - (t.b * anchorX + t.d * anchorY);
    localTransform = t;
    transformDirty = false;
  }
  return localTransform;
}

AffineTransform Node::getNodeToWorldTransform() const {
  AffineTransform t = getNodeToParentTransform();
  // Each ancestor multiplies from the left, so a point passes through the node's own transform
  // first and the root's last.
  for (const Node* p = parent; p; p = p->parent) t = p->getNodeToParentTransform() * t;
  return t;
}

Rect Node::getBoundingBox() const {
  return getNodeToParentTransform().apply(Rect(0, 0, contentSize.width, contentSize.height));
}

Rect Node::getWorldBoundingBox() const {
  return getNodeToWorldTransform().apply(Rect(0, 0, contentSize.width, contentSize.height));
}

namespace {
// Grows box by the visible descendants; an invisible child hides its whole subtree. A child of
// size 0 by 0 adds no area, but its own children still count.
void joinVisibleChildren(const Node& node, const AffineTransform& world, Rect& box, bool& any) {
  for (const auto& child : node.getChildren()) {
    if (!child->isVisible()) continue;
    AffineTransform t = world * child->getNodeToParentTransform();
    Size s = child->getContentSize();
    if (s.width > 0 || s.height > 0) {
      Rect r = t.apply(Rect(0, 0, s.width, s.height));
      // While any is false, box holds only the placeholder of an empty starting node, so the first
      // real rectangle replaces it instead of being joined with it.
      box = any ? box.unionWith(r) : r;
      any = true;
    }
    joinVisibleChildren(*child, t, box, any);
  }
}
}  // namespace

Rect Node::getWorldBoundingBoxWithChildren() const {
  AffineTransform world = getNodeToWorldTransform();
  Rect box = world.apply(Rect(0, 0, contentSize.width, contentSize.height));
  // With no sized node at all, the result is an empty rectangle at this node's origin in the
  // world.
  bool any = contentSize.width > 0 || contentSize.height > 0;
  joinVisibleChildren(*this, world, box, any);
  return box;
}

// The parent's context has already been through contextForChildren, so a parent that doesn't
// cascade has no effect on the opacity or colour here.
DrawContext Node::contextFrom(const DrawContext& parentContext) const {
  DrawContext ctx;
  ctx.transform = parentContext.transform * getNodeToParentTransform();
  ctx.opacity = multiply(opacity, parentContext.opacity);
  ctx.color = multiply(color, parentContext.color);
  return ctx;
}

DrawContext Node::contextForChildren(const DrawContext& own) const {
  DrawContext ctx = own;
  // 255 is the neutral factor of multiply, so the children start again from their own opacity.
  if (!cascadeOpacity) ctx.opacity = 255;
  if (!cascadeColor) ctx.color = Color3B{};
  return ctx;
}

void Node::visit(Renderer& renderer, const DrawContext& parentContext) {
  if (!visible) return;
  DrawContext own = contextFrom(parentContext);
  DrawContext forChildren = contextForChildren(own);
  sortChildren();
  std::size_t i = 0;
  // Relies on the sorted list: children below z 0 are drawn first, then the node, then the rest on
  // top. With z orders -1, 0 and 2 the node comes between -1 and 0.
  for (; i < children.size() && children[i]->localZ < 0; ++i) children[i]->visit(renderer, forChildren);
  draw(renderer, own);
  for (; i < children.size(); ++i) children[i]->visit(renderer, forChildren);
}

namespace {
// A node's timer keeps the node alive while its callback runs.
Scheduler::Callback keepingAlive(Node* node, std::function<void(double)> callback) {
  // Captures a bare pointer, because a stored Ref would let the timer keep its own node alive. The
  // pointer stays valid since the node's destructor removes its timers through forgetNode.
  return [node, callback = std::move(callback)](double dt) {
    Ref<Node> keep(node);
    callback(dt);
  };
}
}  // namespace

TimerId Node::schedule(std::function<void(double)> callback, double interval) {
  Scheduler& s = Director::instance().getScheduler();
  // A timer made before the node enters waits, and enterTree resumes it; scheduleOnce,
  // scheduleUpdate and runAction do likewise.
  if (!running) s.pauseTarget(this);
  return s.schedule(this, keepingAlive(this, std::move(callback)), interval);
}

TimerId Node::scheduleOnce(std::function<void(double)> callback, double delay) {
  Scheduler& s = Director::instance().getScheduler();
  if (!running) s.pauseTarget(this);
  return s.scheduleOnce(this, keepingAlive(this, std::move(callback)), delay);
}

TimerId Node::scheduleUpdate(std::function<void(double)> callback) {
  Scheduler& s = Director::instance().getScheduler();
  if (!running) s.pauseTarget(this);
  return s.scheduleEveryFrame(this, keepingAlive(this, std::move(callback)));
}

void Node::unschedule(TimerId id) {
  Director::instance().getScheduler().unschedule(id);
}

void Node::unscheduleAllCallbacks() {
  Director::instance().getScheduler().unscheduleAllFor(this);
}

ActionId Node::runAction(const Ref<Action>& action) {
  ActionManager& m = Director::instance().getActionManager();
  if (!running) m.pauseTarget(this);
  return m.addAction(action, this);
}

void Node::stopAction(ActionId id) {
  Director::instance().getActionManager().removeAction(id);
}

void Node::stopActionByTag(int t) {
  Director::instance().getActionManager().removeActionByTag(t, this);
}

void Node::stopAllActions() {
  Director::instance().getActionManager().removeAllActionsFromTarget(this);
}

Action* Node::getActionByTag(int t) const {
  return Director::instance().getActionManager().getActionByTag(t, this);
}

std::size_t Node::getNumberOfRunningActions() const {
  return Director::instance().getActionManager().numberOfRunningActionsInTarget(this);
}

namespace {
// Searches depth first and tests a child before its descendants; root itself is not tested. If A
// holds a matching X and A's later sibling B matches too, X is found first.
template <class Match>
Node* findFirst(Node* root, const Match& match) {
  if (!root) return nullptr;
  for (const auto& child : root->getChildren()) {
    if (match(*child)) return child.get();
    if (Node* found = findFirst(child.get(), match)) return found;
  }
  return nullptr;
}
}  // namespace

// Returns nullptr for a null root or when nothing matches.
Node* findByTag(Node* root, int tag) {
  return findFirst(root, [tag](const Node& n) { return n.getTag() == tag; });
}

Node* findByName(Node* root, const std::string& name) {
  return findFirst(root, [&name](const Node& n) { return n.getName() == name; });
}

}  // namespace engine
