// A clipped view onto a larger inner container that the player drags. Children added to a scroll view
// go into its inner container. The inner container's position is the content offset: (0, 0) shows
// the container's bottom-left corner at the view's bottom-left corner; the top is shown at
// y = view height - inner height (a negative number). Positions are clamped so the container always
// covers the view.
//
// Scrolling over a time runs on the view's own per-frame timer (so it stops with the view and waits
// while the view is off screen); a drag stops it.
#pragma once

#include <functional>

#include "engine/ui/Widget.h"

namespace engine {

class ScrollView : public Widget {
 public:
  enum class Direction { NONE, VERTICAL, HORIZONTAL, BOTH };
  enum class EventType {
    SCROLL_TO_TOP,
    SCROLL_TO_BOTTOM,
    SCROLL_TO_LEFT,
    SCROLL_TO_RIGHT,
    SCROLLING,
    AUTOSCROLL_ENDED
  };
  using Callback = std::function<void(ScrollView* sender, EventType type)>;
  // Distance a finger must travel before a touch becomes a drag.
  static constexpr float kDragThreshold = 10;

  ScrollView();
  static Ref<ScrollView> create() { return make<ScrollView>(); }

  using Node::addChild;
  bool addChild(Node* child, int z) override;
  // Empties the inner container (the view itself keeps it). A list drops its items, a page view its
  // pages.
  void removeAllChildren(bool cleanup = true);

  void setDirection(Direction d);
  Direction getDirection() const { return direction; }
  Widget* getInnerContainer() const { return inner.get(); }
  // Never smaller than the view.
  void setInnerContainerSize(Size s);
  Size getInnerContainerSize() const { return inner->getContentSize(); }
  void setInnerContainerPosition(Vec2 p);
  Vec2 getInnerContainerPosition() const { return inner->getPosition(); }
  // Other names for the same offset.
  void setContentOffset(Vec2 p) { setInnerContainerPosition(p); }
  Vec2 getContentOffset() const { return getInnerContainerPosition(); }
  void setContentSize(Size s) override;

  void jumpToTop();
  void jumpToBottom();
  void jumpToLeft();
  void jumpToRight();
  // 0 is the top (vertical) or the left (horizontal), 100 the bottom or the right.
  void jumpToPercentVertical(float percent);
  void jumpToPercentHorizontal(float percent);
  // Over `seconds`; `attenuated` eases out. A time of 0 or less jumps at once.
  void scrollToTop(float seconds, bool attenuated = true);
  void scrollToBottom(float seconds, bool attenuated = true);
  void scrollToLeft(float seconds, bool attenuated = true);
  void scrollToRight(float seconds, bool attenuated = true);
  void scrollToPercentVertical(float percent, float seconds, bool attenuated = true);
  void scrollToPercentHorizontal(float percent, float seconds, bool attenuated = true);
  bool isAutoScrolling() const { return autoScrolling; }
  void stopAutoScroll();
  bool isDragging() const { return dragging; }

  void setBounceEnabled(bool on) { bounce = on; }  // kept for layouts; scrolling always stays in range
  bool isBounceEnabled() const { return bounce; }
  void setInertiaScrollEnabled(bool on) { inertia = on; }
  bool isInertiaScrollEnabled() const { return inertia; }
  void setScrollBarEnabled(bool on) { scrollBar = on; }
  bool isScrollBarEnabled() const { return scrollBar; }

  void addEventListener(Callback callback) { scrollCallback = std::move(callback); }
  void interceptTouchEvent(TouchEventType type, Widget* sender, const Touch& touch) override;

  // The allowed range of the inner position.
  Vec2 minOffset() const;
  Vec2 maxOffset() const { return {0, 0}; }

 protected:
  Ref<Widget> createCloneInstance() const override { return make<ScrollView>(); }
  void copySpecialProperties(const Widget& from) override;
  void copyClonedChildren(const Widget& from) override;
  bool onTouchBegan(const Touch& touch) override;
  void onTouchMoved(const Touch& touch) override;
  void onTouchEnded(const Touch& touch) override;
  void onTouchCancelled(const Touch& touch) override;

  // Drag hooks for the kinds (a page view turns pages when a drag ends).
  virtual void onDragBegan() {}
  virtual void onDragEnded(Vec2 totalMove) {}
  // The inner container was emptied.
  virtual void onInnerCleared() {}
  // A touch began on the view or on a widget inside it.
  virtual void onPressed(Widget* sender, const Touch& touch) {}
  // A touch that never became a drag ended inside the view (sender: the widget that held it, or this).
  virtual void onTapped(Widget* sender, const Touch& touch) {}
  void scrollTo(Vec2 target, float seconds, bool attenuated);
  void raise(EventType type);
  Vec2 clampOffset(Vec2 p) const;
  void moveInner(Vec2 p);

 private:
  void trackBegan(const Touch& touch);
  void trackMoved(const Touch& touch, Widget* holder);
  void trackEnded(const Touch& touch, Widget* sender, bool cancelled);
  void step(double dt);

  Ref<Widget> inner;
  Direction direction = Direction::VERTICAL;
  bool bounce = false, inertia = true, scrollBar = true;
  Callback scrollCallback;

  bool tracking = false;
  bool dragging = false;
  Vec2 touchStart;
  Vec2 innerAtStart;

  bool autoScrolling = false;
  bool autoEase = true;
  Vec2 autoFrom, autoTo;
  double autoDuration = 0, autoElapsed = 0;
  TimerId autoTimer;
};

}  // namespace engine
