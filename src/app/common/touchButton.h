// The common behaviour of the game's buttons: the press tint, the click sound, the tutorial's touch
// event and, for one button, a short lock-out after a press.
//
//   touch began      tint COLOR_TOUCH
//   touch ended      tint COLOR_NORMAL; first, with or without a callback, the tutorial's touch event
//                    with the button's tag; then with a callback: the callback (button, TOUCH_ENDED),
//                    the click sound when sound effects are on, and the lock-out when a delay is given
//   touch cancelled  tint COLOR_NORMAL (the finger slid off: nothing runs)
//
// The touch event comes before the callback so that a screen the callback opens announces itself after
// the touch that opened it. The callback may close the screen the button is on: the button lives until
// the press is handled, so the sound still follows.
//
// The behaviour is a touch listener of the button; a listener added later with addTouchEventListener
// runs after it and leaves it in place.
#pragma once

#include <functional>
#include <optional>

namespace engine {
class Node;
class Widget;
}  // namespace engine

class touchButton {
 public:
  using Callback = std::function<void(engine::Widget* button, int touchKind)>;

  static constexpr const char* CLICK_SOUND = "music/button.mp3";

  // Only a button gets the behaviour; for any other widget nothing is attached (false).
  static bool attach(engine::Node* button, Callback touchCallback = {}, std::optional<double> delay = {});
};
