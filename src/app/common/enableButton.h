// The greyed enable and disable that screens show on buttons (the main scene's current page button,
// a button locked for a moment after a press). Any widget answers it.
#pragma once

namespace engine {
class Widget;
}

class enableButton {
 public:
  // Gives back the same widget, which from now on is switched with setEnabledEx.
  static engine::Widget* attach(engine::Widget* widget);

  // true: enabled and tinted COLOR_NORMAL; false: tinted COLOR_DISABLE and disabled, so it takes no
  // touches. The tint stays on the widget and does not pass on to its children.
  static void setEnabledEx(engine::Widget* widget, bool enabled);
};
