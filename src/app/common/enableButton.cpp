/*
 * Neither function keeps state: the enabled flag and the tint live in the widget, and a null
 * widget is left alone when switched.
 */
#include "app/common/enableButton.h"

#include "app/common/constants.h"
#include "engine/ui/Widget.h"

engine::Widget* enableButton::attach(engine::Widget* widget) {
  return widget;
}

void enableButton::setEnabledEx(engine::Widget* widget, bool enabled) {
  if (!widget) return;
  widget->setCascadeColorEnabled(false);
  if (enabled) {
    widget->setEnabled(true);
    widget->setColor(COLOR_NORMAL);
  } else {
    widget->setColor(COLOR_DISABLE);
    widget->setEnabled(false);
  }
}
