/*
 * Moves an inner container behind a clipped view, by touch, by direct jumps and by timed
 * scrolling. Position changes go through moveInner, and its callers here clamp the offset first,
 * so the container keeps covering the view. Touches come from the view's own handlers or, for a
 * widget inside it, through interceptTouchEvent; both feed trackBegan, trackMoved and trackEnded.
 * Timed scrolling stores its end points in scrollTo and advances in step, once per frame. A touch,
 * a jump or a new scroll stops the running one first.
 */
#include "engine/ui/ScrollView.h"

#include <algorithm>
#include <cmath>

namespace engine {

ScrollView::ScrollView() {
  setTouchEnabled(true);
  setClippingEnabled(true);
  inner = Widget::create();
  inner->setAnchorPoint(Vec2(0, 0));
  // The qualified call is needed: the view's own addChild forwards to the inner container, which
  // would then be added to itself.
  Node::addChild(inner.get(), 0);
}

bool ScrollView::addChild(Node* child, int z) {
  return inner->addChild(child, z);
}

// The hook runs after the children are gone, so a subclass finds the container already empty.
void ScrollView::removeAllChildren(bool cleanup) {
  inner->removeAllChildren(cleanup);
  onInnerCleared();
}

void ScrollView::setDirection(Direction d) {
  direction = d;
}

void ScrollView::setContentSize(Size s) {
  Node::setContentSize(s);
  // Setting the same inner size again stretches the container if the view outgrew it and brings
  // the offset back into the new range.
  setInnerContainerSize(inner->getContentSize());
}

// A view 100 high on a container 300 high gives -200. The cap at 0 keeps the lower bound from
// passing the upper one, which std::clamp requires.
Vec2 ScrollView::minOffset() const {
  Size view = getContentSize(), in = inner->getContentSize();
  return {std::min(0.0f, view.width - in.width), std::min(0.0f, view.height - in.height)};
}

Vec2 ScrollView::clampOffset(Vec2 p) const {
  Vec2 lo = minOffset();
  // std::clamp would let a NaN through, so a non-finite offset falls back to the left edge and,
  // vertically, to the top.
  if (!std::isfinite(p.x)) p.x = 0;
  if (!std::isfinite(p.y)) p.y = lo.y;
  return {std::clamp(p.x, lo.x, 0.0f), std::clamp(p.y, lo.y, 0.0f)};
}

// With a view 100 high, growing from 200 to 300 at the top moves y from -100 to -200, which is the
// new top. The new size must be set before clampOffset, since the range is computed from it.
void ScrollView::setInnerContainerSize(Size s) {
  Size view = getContentSize();
  Size old = inner->getContentSize();
  Size next(std::max(s.width, view.width), std::max(s.height, view.height));
  Vec2 p = inner->getPosition();
  // Keep the top edge where it was, so what the player reads stays in place when a list grows.
  p.y += old.height - next.height;
  inner->setContentSize(next);
  moveInner(clampOffset(p));
}

void ScrollView::setInnerContainerPosition(Vec2 p) {
  // A scroll still running would overwrite this position on its next frame.
  stopAutoScroll();
  moveInner(clampOffset(p));
}

// Neither clamps nor raises an event; both are left to the caller.
void ScrollView::moveInner(Vec2 p) {
  inner->setPosition(p);
}

void ScrollView::jumpToTop() {
  setInnerContainerPosition(Vec2(getInnerContainerPosition().x, minOffset().y));
}
void ScrollView::jumpToBottom() {
  setInnerContainerPosition(Vec2(getInnerContainerPosition().x, 0));
}
void ScrollView::jumpToLeft() {
  setInnerContainerPosition(Vec2(0, getInnerContainerPosition().y));
}
void ScrollView::jumpToRight() {
  setInnerContainerPosition(Vec2(minOffset().x, getInnerContainerPosition().y));
}

namespace {
float fraction(float percent) {
  // A NaN counts as 0; other values are limited first, so 250 gives 1 and -5 gives 0.
  return std::isnan(percent) ? 0 : std::clamp(percent, 0.0f, 100.0f) / 100;
}
}  // namespace

void ScrollView::jumpToPercentVertical(float percent) {
  // Offsets rise from the minimum at the top to 0 at the bottom, hence the inversion: with a
  // minimum of -200, 25 percent gives -150.
  setInnerContainerPosition(Vec2(getInnerContainerPosition().x, minOffset().y * (1 - fraction(percent))));
}

void ScrollView::jumpToPercentHorizontal(float percent) {
  // The left edge is offset 0, so nothing is inverted: with a minimum of -200, 25 percent gives
  // -50.
  setInnerContainerPosition(Vec2(minOffset().x * fraction(percent), getInnerContainerPosition().y));
}

void ScrollView::scrollToTop(float seconds, bool attenuated) {
  scrollTo(Vec2(getInnerContainerPosition().x, minOffset().y), seconds, attenuated);
}
void ScrollView::scrollToBottom(float seconds, bool attenuated) {
  scrollTo(Vec2(getInnerContainerPosition().x, 0), seconds, attenuated);
}
void ScrollView::scrollToLeft(float seconds, bool attenuated) {
  scrollTo(Vec2(0, getInnerContainerPosition().y), seconds, attenuated);
}
void ScrollView::scrollToRight(float seconds, bool attenuated) {
  scrollTo(Vec2(minOffset().x, getInnerContainerPosition().y), seconds, attenuated);
}
void ScrollView::scrollToPercentVertical(float percent, float seconds, bool attenuated) {
  scrollTo(Vec2(getInnerContainerPosition().x, minOffset().y * (1 - fraction(percent))), seconds, attenuated);
}
void ScrollView::scrollToPercentHorizontal(float percent, float seconds, bool attenuated) {
  scrollTo(Vec2(minOffset().x * fraction(percent), getInnerContainerPosition().y), seconds, attenuated);
}

void ScrollView::scrollTo(Vec2 target, float seconds, bool attenuated) {
  stopAutoScroll();
  target = clampOffset(target);
  // Written as a negation so that a NaN time also jumps. The end event is then raised before this
  // call returns, without a SCROLLING event.
  if (!(seconds > 0)) {
    moveInner(target);
    raise(EventType::AUTOSCROLL_ENDED);
    return;
  }
  autoScrolling = true;
  autoEase = attenuated;
  autoFrom = getInnerContainerPosition();
  autoTo = target;
  autoDuration = seconds;
  autoElapsed = 0;
  autoTimer = scheduleUpdate([this](double dt) { step(dt); });
}

void ScrollView::step(double dt) {
  if (!autoScrolling) return;
  autoElapsed += dt;
  // The last frame lands on the target even when the frame times add up a hair short of it.
  double t = autoElapsed + 1e-6 >= autoDuration ? 1.0 : autoElapsed / autoDuration;
  // The cubic curve starts fast and slows down: half the time covers 0.875 of the way.
  double k = autoEase ? 1 - std::pow(1 - t, 3) : t;
  // The content may have changed size meanwhile: stay inside the range it has now.
  moveInner(clampOffset(autoFrom + (autoTo - autoFrom) * static_cast<float>(k)));
  raise(EventType::SCROLLING);
  if (t >= 1) {
    // Stopping comes before the end event, so a listener can start the next scroll from its
    // callback without having it cancelled here.
    stopAutoScroll();
    raise(EventType::AUTOSCROLL_ENDED);
  }
}

void ScrollView::stopAutoScroll() {
  autoScrolling = false;
  if (autoTimer) {
    unschedule(autoTimer);
    // Resetting the id makes a repeated stop skip the timer.
    autoTimer = TimerId{};
  }
}

void ScrollView::raise(EventType type) {
  if (!scrollCallback) return;
  // The callback may drop the last reference to the view or replace the listener, so both the view
  // and the function are held until it returns.
  Ref<Widget> keep(this);
  Callback callback = scrollCallback;
  callback(this, type);
}

void ScrollView::trackBegan(const Touch& touch) {
  stopAutoScroll();
  tracking = true;
  dragging = false;
  touchStart = touch.location;
  innerAtStart = getInnerContainerPosition();
}

void ScrollView::trackMoved(const Touch& touch, Widget* holder) {
  if (!tracking || direction == Direction::NONE) return;
  Vec2 delta = touch.location - touchStart;
  // The locked axis is dropped before the distance test, so a sideways move never starts a
  // vertical drag.
  if (direction == Direction::VERTICAL) delta.x = 0;
  if (direction == Direction::HORIZONTAL) delta.y = 0;
  if (!dragging) {
    if (std::hypot(delta.x, delta.y) <= kDragThreshold) return;
    dragging = true;
    // The drag is the view's now: the widget under the finger gives up its press.
    if (holder && holder != this) holder->cancelCurrentTouch();
    onDragBegan();
  }
  // Measured from the start of the touch, not from the last move: a finger that went 50 past the
  // end must come back 50 before the content moves again.
  moveInner(clampOffset(innerAtStart + delta));
  raise(EventType::SCROLLING);
}

// A touch ends as a drag or as a tap, not both. A cancelled drag still reaches onDragEnded, while
// a cancelled press reports nothing.
void ScrollView::trackEnded(const Touch& touch, Widget* sender, bool cancelled) {
  if (!tracking) return;
  tracking = false;
  if (dragging) {
    dragging = false;
    onDragEnded(touch.location - touchStart);
  } else if (!cancelled && hitTest(touch.location)) {
    onTapped(sender, touch);
  }
}

void ScrollView::interceptTouchEvent(TouchEventType type, Widget* sender, const Touch& touch) {
  switch (type) {
    case TouchEventType::BEGAN:
      trackBegan(touch);
      onPressed(sender, touch);
      break;
    case TouchEventType::MOVED:
      trackMoved(touch, sender);
      break;
    case TouchEventType::ENDED:
      trackEnded(touch, sender, false);
      break;
    case TouchEventType::CANCELED:
      trackEnded(touch, sender, true);
      break;
  }
}

bool ScrollView::onTouchBegan(const Touch& touch) {
  if (!Widget::onTouchBegan(touch)) return false;
  trackBegan(touch);
  onPressed(this, touch);
  return true;
}

void ScrollView::onTouchMoved(const Touch& touch) {
  Widget::onTouchMoved(touch);
  trackMoved(touch, this);
}

void ScrollView::onTouchEnded(const Touch& touch) {
  // Keeps the view alive for trackEnded even if a handler run by the base class releases it.
  Ref<Widget> keep(this);
  Widget::onTouchEnded(touch);
  trackEnded(touch, this, false);
}

void ScrollView::onTouchCancelled(const Touch& touch) {
  Widget::onTouchCancelled(touch);
  trackEnded(touch, this, true);
}

void ScrollView::copySpecialProperties(const Widget& from) {
  const auto& v = static_cast<const ScrollView&>(from);
  direction = v.direction;
  bounce = v.bounce;
  inertia = v.inertia;
  scrollBar = v.scrollBar;
  // The size goes first because the offset is clamped to the range it gives. The scroll callback
  // is not copied.
  setInnerContainerSize(v.getInnerContainerSize());
  moveInner(clampOffset(v.getInnerContainerPosition()));
}

void ScrollView::copyClonedChildren(const Widget& from) {
  const auto& v = static_cast<const ScrollView&>(from);
  // Walks the source's inner children, not its direct ones: the copy's constructor has already
  // made its own container, and addChild puts the clones there.
  for (const auto& child : v.inner->getChildren()) {
    Ref<Node> copy = cloneNode(child.get());
    if (copy) addChild(copy.get(), child->getLocalZOrder());
  }
}

}  // namespace engine
