// The base of every widget: a node that takes touches.
//
// Touches: a widget with touch enabled claims a touch that begins inside its content rectangle (and
// inside every clipping ancestor) while it is enabled and visible; touches are asked in reverse drawing
// order by the input dispatcher, and a widget swallows what it claims unless told otherwise. A claimed
// touch reports BEGAN, MOVED while it moves, and ENDED when it is lifted inside the widget; lifted
// outside, or cancelled, it reports CANCELED. The click callback runs after ENDED. While the finger is
// down and inside, the widget is highlighted.
//
// A widget inside a scroll container (ScrollView, ListView, PageView) also hands its touches to the
// container, so a drag that starts on a button still scrolls the list; once the container starts
// dragging, the button's touch ends as CANCELED.
//
// Claiming a touch takes the focus: a text field being edited ends its editing when any other widget
// claims a touch.
//
// Every callback keeps its widget alive while it runs, so a button may remove its own screen.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Ids.h"
#include "engine/input/Touch.h"
#include "engine/scene/Node.h"

namespace engine {

enum class TouchEventType { BEGAN, MOVED, ENDED, CANCELED };
// Where an image name is looked up first; both kinds go through the one resolver (frame, then file),
// the kind is kept so a clone and a layout round-trip say the same.
enum class TextureResType { LOCAL, PLIST };

class Widget : public Node {
 public:
  using TouchCallback = std::function<void(Widget* sender, TouchEventType type)>;
  using ClickCallback = std::function<void(Widget* sender)>;

  Widget();
  ~Widget() override;
  static Ref<Widget> create() { return make<Widget>(); }

  // Touch and state.
  virtual void setTouchEnabled(bool enabled);
  bool isTouchEnabled() const { return touchEnabled; }
  // A disabled widget takes no touch and shows its disabled look.
  virtual void setEnabled(bool enabled);
  bool isEnabled() const { return enabled; }
  // The normal (bright) or the disabled look, without changing whether touches are taken.
  virtual void setBright(bool bright);
  bool isBright() const { return bright; }
  // Pressed look.
  virtual void setHighlighted(bool highlighted);
  bool isHighlighted() const { return highlighted; }
  void setSwallowTouches(bool swallow);
  bool isSwallowTouches() const { return swallow; }
  // Whether touches are also handed to the nearest scroll container above (on by default).
  void setPropagateTouchEvents(bool on) { propagate = on; }
  bool isPropagateTouchEvents() const { return propagate; }

  // Adds a listener of the touch events; every listener added runs, in the order they were added. A
  // widget that already has a behaviour (a game button's tint, sound and tutorial event) keeps it: a
  // second listener is heard after the first, it never replaces it.
  void addTouchEventListener(TouchCallback callback);
  std::size_t touchEventListenerCount() const { return touchCallbacks.size(); }
  void addClickEventListener(ClickCallback callback) { clickCallback = std::move(callback); }

  // Whether a world point is inside the content rectangle and inside every clipping ancestor.
  virtual bool hitTest(Vec2 world) const;
  Vec2 getTouchBeganPosition() const { return touchBegan; }
  Vec2 getTouchMovePosition() const { return touchMoved; }
  Vec2 getTouchEndPosition() const { return touchEnded; }

  // Children drawn outside the content rectangle are cut off (scroll containers turn this on).
  void setClippingEnabled(bool on) { clipping = on; }
  bool isClippingEnabled() const { return clipping; }

  // true (the default for images and texts): the content size follows the image or the text; false:
  // the content size is what setContentSize gave and the content is fitted into it.
  virtual void ignoreContentAdaptWithSize(bool ignore);
  bool isIgnoreContentAdaptWithSize() const { return ignoreSize; }

  // A name the layout files give to callbacks; kept and cloned, not used by the engine.
  void setCallbackName(const std::string& n) { callbackName = n; }
  const std::string& getCallbackName() const { return callbackName; }

  // A deep copy of the widget and its subtree: tags, names, placement, visibility, colours and the
  // kind's own properties; plain nodes and sprites below are copied too. Callbacks are not copied
  // (they usually hold the original widget).
  Ref<Widget> clone() const;

  // The widget that claimed the last touch or asked for the focus (nullptr when gone).
  static Widget* getFocusedWidget();
  void requestFocus();

  void visit(Renderer& renderer, const DrawContext& parentContext) override;

  // For scroll containers: a touch of a widget below them, as that widget saw it.
  virtual void interceptTouchEvent(TouchEventType type, Widget* sender, const Touch& touch);
  // Ends the touch this widget holds as CANCELED, without further reports for it.
  void cancelCurrentTouch();

 protected:
  // Cloning: the kind makes a fresh instance of itself and copies its own properties; children are
  // copied by copyClonedChildren (containers copy what their inner container holds).
  virtual Ref<Widget> createCloneInstance() const { return make<Widget>(); }
  virtual void copySpecialProperties(const Widget& from) {}
  virtual void copyClonedChildren(const Widget& from);

  // Touch hooks for the kinds; the base ones do the reporting described at the top.
  virtual bool onTouchBegan(const Touch& touch);
  virtual void onTouchMoved(const Touch& touch);
  virtual void onTouchEnded(const Touch& touch);
  virtual void onTouchCancelled(const Touch& touch);
  // A claimed touch was lifted inside the widget (after the ENDED report and the click callback).
  virtual void onReleasedInside() {}
  // Called when another widget takes the focus from this one.
  virtual void onFocusLost() {}
  // The look changed (enabled, bright, highlighted).
  virtual void onPressStateChanged() {}

  void report(TouchEventType type);
  void propagateToContainer(TouchEventType type, const Touch& touch);
  // Copies the base widget properties and node properties (used by clone()).
  void copyWidgetProperties(const Widget& from);
  ListenerId getListenerId() const { return listener; }

 private:
  void ensureListener();

  bool touchEnabled = false;
  bool enabled = true;
  bool bright = true;
  bool highlighted = false;
  bool swallow = true;
  bool propagate = true;
  bool clipping = false;
  bool ignoreSize = true;
  bool holdingTouch = false;  // a claimed touch is in progress and still reports
  std::string callbackName;
  std::vector<TouchCallback> touchCallbacks;
  ClickCallback clickCallback;
  ListenerId listener;
  Vec2 touchBegan, touchMoved, touchEnded;
};

// Copies the node-level properties (identity, placement, appearance, order, user data) of `from`.
void copyNodeProperties(const Node& from, Node& to);
// A deep copy of any node: widgets through their clone(), sprites with their image, other nodes as
// plain nodes with their properties; the children are copied the same way.
Ref<Node> cloneNode(const Node* node);

}  // namespace engine
