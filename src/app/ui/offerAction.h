// The action button of one line of an offer screen (a claim or a purchase) and the status that drives
// it. The server's `enable` of a line: 0 not yet earned, 1 can be claimed or bought, 2 done; the daily
// limited buy writes 1 for can be bought and 0 for bought.
//
//   auto act = offerAction::make(button, caption, offerKind::claim, line["enable"],
//                                [n] { sendVipWelfareGet(n); });
//   ...on the short reply that marks the line done: act->markDone();
//
// The button is greyed and takes no touch unless the status is `can`; its caption follows the
// status. A press sends once: from then on the action is pending, and further presses send nothing,
// until the short reply for the line (markDone, or answered for a refusal) or a redraw of the screen,
// which makes new actions.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "app/common/Value.h"
#include "engine/core/RefCounted.h"

namespace engine {
class Node;
class Widget;
}  // namespace engine

enum class offerKind {
  claim,          // 0 "未达成", 1 "领 取", 2 "已领取"
  purchase,       // 0 "未达成", 1 "购 买", 2 "已购买"
  dailyPurchase,  // 1 "购 买", 0 "已购买"
};

enum class offerStatus { notYet, can, done };

// The status a line's `enable` stands for. Anything but the kind's own values (another number, a
// text, nothing) is `notYet`: nothing can be pressed on a status the screen does not know.
offerStatus offerStatusOf(const Value& enable, offerKind kind);
// The caption of a status.
std::string offerCaption(offerKind kind, offerStatus status);
// The done text of a kind ("已领取" or "已购买").
std::string doneCaption(offerKind kind);

class offerAction {
 public:
  using Send = std::function<void()>;

  // Gives the button the greyed disabled state and the button behaviour; `caption` is the label the
  // status is written on (a text, or the button's own title when it is the button). Either may be
  // missing from a layout: the status is kept all the same.
  static std::shared_ptr<offerAction> make(engine::Widget* button, engine::Node* caption, offerKind kind,
                                           const Value& enable, Send send);

  // What a press of the button does: sends the claim once while the status is `can` and nothing is
  // pending. true when it sent.
  bool press();
  // The line is done: caption, greyed, nothing pending.
  void markDone();
  // The server answered for the line without marking it done: a press may send again.
  void answered() { waiting = false; }
  // A new status for the same button (a screen whose one button serves the line chosen): caption and
  // greying follow, nothing pending.
  void setStatus(offerStatus status);

  offerStatus status() const { return current; }
  bool pending() const { return waiting; }
  offerKind kind() const { return what; }
  engine::Widget* button() const { return target.get(); }
  std::string caption() const;

  offerAction(engine::Widget* button, engine::Node* caption, offerKind kind, Send send);

 private:
  void show();

  engine::WeakRef<engine::Widget> target;
  engine::WeakRef<engine::Node> label;
  offerKind what;
  offerStatus current = offerStatus::notYet;
  bool waiting = false;
  Send send;
};
