/*
 * Shows a confirm dialog, one at a time, and runs a callback, or a fallback, for the answer. The
 * constructor also adds the dialog to the current scene, so creating it is enough to show it, and
 * records it in shown for the next dialog to find. The buttons and the countdown give an answer
 * and then close; an outside touch closes without one.
 */
#include "app/ui/warnTip.h"

#include "app/common/constants.h"
#include "app/common/myLayer.h"
#include "app/common/touchButton.h"
#include "app/ui/dialogLayout.h"
#include "app/ui/screenKit.h"
#include "engine/core/Logger.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Text.h"
#include "framework/mvc/AppBase.h"

namespace {

// Weak: a dialog that goes with its scene leaves nothing behind.
engine::WeakRef<warnTip> shown;

}  // namespace

warnTip* warnTip::getInstance() {
  warnTip* dialog = shown.get();
  // A dialog that is still alive but has left its parent counts as not shown.
  return dialog && dialog->getParent() ? dialog : nullptr;
}

warnTip::warnTip(std::optional<std::string> msg, Callback yes, Callback no, screenForm form,
                 std::optional<int> secends)
    : callbackT(std::move(yes)), callbackF(std::move(no)), countdown(secends) {
  // The earlier dialog is closed without running either of its callbacks.
  if (warnTip* earlier = getInstance()) earlier->close();
  if (form.mask) myLayer::addMask(this);
  if (form.modal) {
    // Left empty when an outside touch must not close the dialog; touches are taken all the same.
    std::function<void()> onEnded;
    if (form.closesOnOutsideTouch) onEnded = [this] { close(); };
    myLayer::takeTouches(this, std::move(onEnded));
  }

  layout = addCentredLayout(this, LAYOUT);

  // Only an absent message gets the default text; an empty one is passed on as it is.
  setLabelText(layout, TAG_TEXT, msg ? *msg : DEFAULT_TEXT);
  touchButton::attach(engine::findByTag(layout, TAG_YES), [this](engine::Widget*, int) { onYes(); });
  touchButton::attach(engine::findByTag(layout, TAG_NO), [this](engine::Widget*, int) { onNo(); });

  if (countdown) {
    if (engine::Node* line = engine::findByTag(layout, TAG_COUNTDOWN)) line->setVisible(true);
    setLabelText(layout, TAG_COUNTDOWN_NUMBER, std::to_string(*countdown));
    schedule([this](double) { tick(); }, 1.0);
  }

  engine::Node* scene = currentScene();
  if (!scene) {
    ENGINE_LOG_WARN("warnTip: no scene to show it on");
    return;
  }
  scene->addChild(this, countdown ? ZORDER_CONNECT : ZORDER_TIP);
  shown = this;
}

warnTip::~warnTip() = default;

void warnTip::onYes() {
  runCallbackOrFallback(callbackT, clickYes);
  close();
}

void warnTip::onNo() {
  runCallbackOrFallback(callbackF, clickNo);
  close();
}

void warnTip::close() {
  unscheduleAllCallbacks();
  if (getParent()) removeFromParent();
  if (shown.get() == this) shown.reset();
}

void warnTip::tick() {
  if (!countdown) return;
  // Zero is displayed for a full second before it counts as yes. Starting from 3, the first three
  // ticks show 2, 1 and 0, and the fourth calls onYes.
  if (*countdown == 0) {
    unscheduleAllCallbacks();
    onYes();
    return;
  }
  countdown = *countdown - 1;
  setLabelText(layout, TAG_COUNTDOWN_NUMBER, std::to_string(*countdown));
}
