// How a screen or dialog stands on the screen, by name instead of a row of booleans:
//
//   screenForm::screen       a plain screen: no mask, touches outside its widgets reach what is below
//   screenForm::popup        a modal popup: dark mask, takes every touch, an outside touch closes it
//   screenForm::fixedPopup   a modal popup that an outside touch does not close (only its buttons do)
//   screenForm::quietPopup   a popup that hears no messages: not registered with the connection
//                            (the help page)
//   screenForm::shaded       the dark mask only: touches outside its widgets go to what lies beneath
//
// Dialogs that are not base layers (warnTip, warnYes) read `mask` and `modal`; `listens` is the base
// layer's registration with the connection.
#pragma once

struct screenForm {
  bool mask = false;                  // a black half-opacity layer behind everything the screen adds
  bool modal = false;                 // takes every touch that no widget above it takes
  bool closesOnOutsideTouch = false;  // with modal: the end of such a touch removes the screen
  bool listens = true;                // registered with the connection

  static const screenForm screen;
  static const screenForm popup;
  static const screenForm fixedPopup;
  static const screenForm quietPopup;
  static const screenForm shaded;

  friend bool operator==(const screenForm&, const screenForm&) = default;
};

inline constexpr screenForm screenForm::screen{false, false, false, true};
inline constexpr screenForm screenForm::popup{true, true, true, true};
inline constexpr screenForm screenForm::fixedPopup{true, true, false, true};
inline constexpr screenForm screenForm::quietPopup{true, true, true, false};
inline constexpr screenForm screenForm::shaded{true, false, false, true};
