/*
 * Turns raw touches into widget events and deep-copies node trees. The dispatcher calls the four
 * onTouch methods; holdingTouch, set when a touch is claimed, decides whether its later steps are
 * still reported to the widget's listeners, while the hand-over to the container above depends on
 * propagate alone. A container can therefore take a touch over midway with cancelCurrentTouch. All
 * widgets share one focus slot. Cloning recurses between clone and cloneNode, so trees mixing
 * widgets and plain nodes are copied whole.
 */
#include "engine/ui/Widget.h"

#include "engine/input/InputDispatcher.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Director.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Sprite.h"

namespace engine {

namespace {
WeakRef<Widget>& focusedWidget() {
  static WeakRef<Widget> focused;
  return focused;
}

// Hands a touch to the nearest widget above `from` (a container decides what to do with it).
void forwardToAncestors(const Node* from, TouchEventType type, Widget* sender, const Touch& touch) {
  // Stops at the first widget found. The base interceptTouchEvent calls this again with the same
  // sender, so the touch climbs until an override keeps it or a widget has propagate off.
  for (Node* p = from->getParent(); p; p = p->getParent()) {
    if (auto* w = dynamic_cast<Widget*>(p)) {
      w->interceptTouchEvent(type, sender, touch);
      return;
    }
  }
}
}  // namespace

Widget::Widget() {
  setAnchorPoint(Vec2(0.5f, 0.5f));
}

Widget::~Widget() = default;  // the director drops the listener with the node

// Registers once. Switching touch off later leaves the listener in place; onTouchBegan then turns
// touches down by its touchEnabled test.
void Widget::ensureListener() {
  if (listener) return;
  TouchListener l;
  l.swallowTouches = swallow;
  // The dispatcher keeps the widget alive while any of these run.
  l.onTouchBegan = [this](const Touch& t) { return onTouchBegan(t); };
  l.onTouchMoved = [this](const Touch& t) { onTouchMoved(t); };
  l.onTouchEnded = [this](const Touch& t) { onTouchEnded(t); };
  l.onTouchCancelled = [this](const Touch& t) { onTouchCancelled(t); };
  listener = Director::instance().getInputDispatcher().addTouchListener(this, std::move(l));
}

void Widget::setTouchEnabled(bool on) {
  touchEnabled = on;
  if (on) ensureListener();
}

// Overwrites bright too, so a look chosen with setBright must be set again after a real change
// here.
void Widget::setEnabled(bool on) {
  if (on == enabled) return;
  enabled = on;
  bright = on;
  if (!on) highlighted = false;
  onPressStateChanged();
}

void Widget::setBright(bool on) {
  if (on == bright) return;
  bright = on;
  onPressStateChanged();
}

void Widget::setHighlighted(bool on) {
  if (on == highlighted) return;
  highlighted = on;
  onPressStateChanged();
}

void Widget::setSwallowTouches(bool on) {
  swallow = on;
  if (listener) Director::instance().getInputDispatcher().setSwallowTouches(listener, on);
}

void Widget::ignoreContentAdaptWithSize(bool ignore) {
  ignoreSize = ignore;
}

// Each test uses the local space of the node concerned. In a clipping container 100 high, a touch
// at y 120 fails even when it lies in the button's own rectangle.
bool Widget::hitTest(Vec2 world) const {
  Size s = getContentSize();
  if (!Rect(0, 0, s.width, s.height).containsPoint(convertToNodeSpace(world))) return false;
  // A part of the widget scrolled out of a clipping container cannot be touched.
  for (const Node* p = getParent(); p; p = p->getParent()) {
    auto* w = dynamic_cast<const Widget*>(p);
    if (!w || !w->clipping) continue;
    Size ps = w->getContentSize();
    if (!Rect(0, 0, ps.width, ps.height).containsPoint(w->convertToNodeSpace(world))) return false;
  }
  return true;
}

Widget* Widget::getFocusedWidget() {
  return focusedWidget().get();
}

// The slot already names the new widget when the old one's hook runs. That hook may drop the last
// reference to the old widget, hence keep.
void Widget::requestFocus() {
  Widget* old = focusedWidget().get();
  if (old == this) return;
  focusedWidget() = WeakRef<Widget>(this);
  if (old) {
    Ref<Widget> keep(old);
    old->onFocusLost();
  }
}

void Widget::addTouchEventListener(TouchCallback callback) {
  if (callback) touchCallbacks.push_back(std::move(callback));
}

void Widget::report(TouchEventType type) {
  if (touchCallbacks.empty()) return;
  Ref<Widget> keep(this);
  // A copy: a listener may add another, which hears the next event, not this one.
  const std::vector<TouchCallback> callbacks = touchCallbacks;
  for (const TouchCallback& callback : callbacks) callback(this, type);
}

void Widget::propagateToContainer(TouchEventType type, const Touch& touch) {
  if (propagate) forwardToAncestors(this, type, this, touch);
}

void Widget::interceptTouchEvent(TouchEventType type, Widget* sender, const Touch& touch) {
  if (propagate) forwardToAncestors(this, type, sender, touch);
}

// holdingTouch is cleared before the report, so a listener calling this again causes no second
// CANCELED. Later moves and the lift still arrive and go up to the container.
void Widget::cancelCurrentTouch() {
  if (!holdingTouch) return;
  holdingTouch = false;
  setHighlighted(false);
  report(TouchEventType::CANCELED);
}

bool Widget::onTouchBegan(const Touch& touch) {
  if (!touchEnabled || !enabled || !hitTest(touch.location)) return false;
  holdingTouch = true;
  touchBegan = touchMoved = touch.location;
  requestFocus();
  setHighlighted(true);
  // The container hears of the touch before the listeners. If it cancels at once, they get
  // CANCELED and no BEGAN, yet the touch stays claimed, so its moves keep coming.
  propagateToContainer(TouchEventType::BEGAN, touch);
  if (holdingTouch) report(TouchEventType::BEGAN);
  return true;
}

void Widget::onTouchMoved(const Touch& touch) {
  touchMoved = touch.location;
  // Handed up first: if the container cancels on this very move, holdingTouch is false below and
  // no MOVED follows the CANCELED.
  propagateToContainer(TouchEventType::MOVED, touch);
  if (!holdingTouch) return;
  setHighlighted(hitTest(touch.location));
  report(TouchEventType::MOVED);
}

void Widget::onTouchEnded(const Touch& touch) {
  touchEnded = touch.location;
  // Saved and cleared before any callback runs, so a listener calling cancelCurrentTouch here does
  // not add a CANCELED.
  bool held = holdingTouch;
  holdingTouch = false;
  setHighlighted(false);
  Ref<Widget> keep(this);
  if (held) {
    // Lifted outside the widget: the finger slid off, which counts as giving up the press.
    if (hitTest(touch.location)) {
      report(TouchEventType::ENDED);
      if (clickCallback) {
        // Run from a copy, because the callback may set another click callback and so destroy
        // itself while running.
        ClickCallback callback = clickCallback;
        callback(this);
      }
      onReleasedInside();
    } else {
      report(TouchEventType::CANCELED);
    }
  }
  propagateToContainer(TouchEventType::ENDED, touch);
}

void Widget::onTouchCancelled(const Touch& touch) {
  bool held = holdingTouch;
  holdingTouch = false;
  setHighlighted(false);
  if (held) report(TouchEventType::CANCELED);
  propagateToContainer(TouchEventType::CANCELED, touch);
}

void Widget::visit(Renderer& renderer, const DrawContext& parentContext) {
  if (!clipping || !isVisible()) {
    Node::visit(renderer, parentContext);
    return;
  }
  Size s = getContentSize();
  // The clip must be in place before Node::visit draws anything, so this node's transform is
  // worked out here beforehand.
  AffineTransform world = parentContext.transform * getNodeToParentTransform();
  renderer.pushClip(world.apply(Rect(0, 0, s.width, s.height)));
  Node::visit(renderer, parentContext);
  renderer.popClip();
}

// enabled and bright are assigned directly: setEnabled would force bright to the same value and
// call the look hook before the kind's own properties are copied. Touch and swallowing go through
// their setters so that the copy gets its own listener, set up alike.
void Widget::copyWidgetProperties(const Widget& from) {
  copyNodeProperties(from, *this);
  setTouchEnabled(from.touchEnabled);
  enabled = from.enabled;
  bright = from.bright;
  setSwallowTouches(from.swallow);
  propagate = from.propagate;
  clipping = from.clipping;
  ignoreSize = from.ignoreSize;
  callbackName = from.callbackName;
}

void Widget::copyClonedChildren(const Widget& from) {
  for (const auto& child : from.getChildren()) {
    Ref<Node> copy = cloneNode(child.get());
    if (copy) addChild(copy.get(), child->getLocalZOrder());
  }
}

// The kind's own properties come after the base ones and can override them; children are added
// last, to a copy that is otherwise complete.
Ref<Widget> Widget::clone() const {
  Ref<Widget> copy = createCloneInstance();
  copy->copyWidgetProperties(*this);
  copy->copySpecialProperties(*this);
  copy->copyClonedChildren(*this);
  return copy;
}

void copyNodeProperties(const Node& from, Node& to) {
  to.setTag(from.getTag());
  to.setName(from.getName());
  to.setAnchorPoint(from.getAnchorPoint());
  to.setIgnoreAnchorPointForPosition(from.isIgnoreAnchorPointForPosition());
  to.setContentSize(from.getContentSize());
  to.setPosition(from.getPosition());
  to.setScale(from.getScaleX(), from.getScaleY());
  to.setRotation(from.getRotation());
  to.setVisible(from.isVisible());
  to.setOpacity(from.getOpacity());
  to.setColor(from.getColor());
  to.setCascadeOpacityEnabled(from.isCascadeOpacityEnabled());
  to.setCascadeColorEnabled(from.isCascadeColorEnabled());
  to.setLocalZOrder(from.getLocalZOrder());
  to.setUserData(from.getUserData());
}

Ref<Node> cloneNode(const Node* node) {
  if (!node) return nullptr;
  // Tested first and returned at once: clone copies the children itself, and the loop below would
  // add them again.
  if (auto* w = dynamic_cast<const Widget*>(node)) return w->clone();
  Ref<Node> copy;
  if (auto* s = dynamic_cast<const Sprite*>(node)) {
    Ref<Sprite> sprite = Sprite::create();
    // The image is shared as it is, not looked up again, so the copy shows exactly what the original does.
    if (s->getTexture()) sprite->setTexture(s->getTexture(), s->getTextureRect(), s->isTextureRectRotated());
    sprite->setFlippedX(s->isFlippedX());
    sprite->setFlippedY(s->isFlippedY());
    sprite->setBlendMode(s->getBlendMode());
    sprite->setGrey(s->isGrey());
    copy = sprite;
  } else if (auto* l = dynamic_cast<const LayerColor*>(node)) {
    Ref<LayerColor> layer =
        LayerColor::create(Color4B{l->getColor().r, l->getColor().g, l->getColor().b, l->getOpacity()},
                           l->getContentSize().width, l->getContentSize().height);
    layer->setBlendMode(l->getBlendMode());
    copy = layer;
  } else {
    copy = Node::create();
  }
  copyNodeProperties(*node, *copy);
  for (const auto& child : node->getChildren()) {
    Ref<Node> c = cloneNode(child.get());
    if (c) copy->addChild(c.get(), child->getLocalZOrder());
  }
  return copy;
}

}  // namespace engine
