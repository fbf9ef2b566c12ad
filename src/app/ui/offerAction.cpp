/*
 * Translates a server value into a status and keeps a button's caption, greying and presses in
 * line with it. make reads the first status, hooks up the touch handler and draws; later changes
 * go through setStatus, which also ends the pending state and redraws.
 */
#include "app/ui/offerAction.h"

#include "app/common/enableButton.h"
#include "app/common/touchButton.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widget.h"

offerStatus offerStatusOf(const Value& enable, offerKind kind) {
  if (!enable.isNumber()) return offerStatus::notYet;
  const double n = enable.asNumber(-1);
  // The kind decides before the number does: 0 is done for a daily purchase but notYet for the
  // others, and 2 is the reverse. A value such as 1.5 matches nothing and gives notYet.
  if (kind == offerKind::dailyPurchase) {
    if (n == 1) return offerStatus::can;
    if (n == 0) return offerStatus::done;
    return offerStatus::notYet;
  }
  if (n == 1) return offerStatus::can;
  if (n == 2) return offerStatus::done;
  return offerStatus::notYet;
}

std::string doneCaption(offerKind kind) {
  return kind == offerKind::claim ? "已领取" : "已购买";
}

std::string offerCaption(offerKind kind, offerStatus status) {
  switch (status) {
    case offerStatus::can:
      return kind == offerKind::claim ? "领 取" : "购 买";
    case offerStatus::done:
      return doneCaption(kind);
    case offerStatus::notYet:
      break;
  }
  return "未达成";
}

// Leaves the status at notYet and touches no widget; make does the rest.
offerAction::offerAction(engine::Widget* button, engine::Node* caption, offerKind kind, Send send)
    : target(button), label(caption), what(kind), send(std::move(send)) {}

std::shared_ptr<offerAction> offerAction::make(engine::Widget* button, engine::Node* caption, offerKind kind,
                                               const Value& enable, Send send) {
  auto action = std::make_shared<offerAction>(button, caption, kind, std::move(send));
  action->current = offerStatusOf(enable, kind);
  if (button) {
    enableButton::attach(button);
    // The handler holds only a weak reference, so the caller must keep the returned pointer; once
    // the action is gone, a touch does nothing.
    std::weak_ptr<offerAction> weak = action;
    touchButton::attach(button, [weak](engine::Widget*, int) {
      if (std::shared_ptr<offerAction> a = weak.lock()) a->press();
    });
  }
  action->show();
  return action;
}

bool offerAction::press() {
  if (current != offerStatus::can || waiting) return false;
  // Set before send runs, so a press from inside send is refused and an answer arriving there is
  // not overwritten.
  waiting = true;
  if (send) send();
  return true;
}

void offerAction::markDone() {
  setStatus(offerStatus::done);
}

void offerAction::setStatus(offerStatus status) {
  current = status;
  waiting = false;
  show();
}

std::string offerAction::caption() const {
  if (auto* text = dynamic_cast<engine::Text*>(label.get())) return text->getString();
  if (auto* b = dynamic_cast<engine::Button*>(label.get())) return b->getTitleText();
  return {};
}

void offerAction::show() {
  const std::string text = offerCaption(what, current);
  if (auto* t = dynamic_cast<engine::Text*>(label.get())) {
    t->setString(text);
  } else if (auto* b = dynamic_cast<engine::Button*>(label.get())) {
    b->setTitleText(text);
  }
  // Only the status counts here, not waiting: a pending button still looks enabled, and press is
  // what refuses the second touch.
  if (engine::Widget* b = target.get()) enableButton::setEnabledEx(b, current == offerStatus::can);
}
