/*
 * Builds a masked, one-button notice and wires the button to onYes, which runs the callback before
 * detaching the notice.
 */
#include "app/ui/warnYes.h"

#include "app/common/myLayer.h"
#include "app/common/touchButton.h"
#include "app/ui/dialogLayout.h"
#include "app/ui/screenKit.h"
#include "engine/scene/Director.h"
#include "engine/ui/Text.h"

warnYes::warnYes(std::optional<std::string> msg, Callback yes) : callbackT(std::move(yes)) {
  myLayer::addMask(this);
  myLayer::takeTouches(this);
  layout = addCentredLayout(this, LAYOUT);
  if (msg) setLabelText(layout, TAG_TEXT, *msg);
  touchButton::attach(engine::findByTag(layout, TAG_YES), [this](engine::Widget*, int) { onYes(); });
}

void warnYes::onYes() {
  runCallbackOrFallback(callbackT, clickYes);
  // The callback may have detached the notice already; then there is no parent to leave.
  if (getParent()) removeFromParent();
}
