// One press at a time for a button whose press sends a request: a second press while the first is
// still being answered would send the request again (a lock sent twice, a proposal lost). The guard
// is taken by the press and given back by the answer, or after `seconds` on the screen's clock when
// no answer comes, so a lost reply never leaves the button dead. The button itself stays as it is
// (unlike touchButton's lock-out, which would enable a greyed button again).
//
//   pressGuard lockGuard{this};                       // a member of the screen
//   touchButton::attach(lockButton, [this](auto...) { if (lockGuard.take()) sendItemLock(...); });
//   void onLock(const Value&) { lockGuard.release(); ... }
#pragma once

#include "engine/core/Ids.h"

namespace engine {
class Node;
}

class pressGuard {
 public:
  static constexpr double DEFAULT_SECONDS = 1.0;

  // `owner` is the screen the guard belongs to: its timer runs on the owner and dies with it. The
  // guard must not outlive the owner (make it a member).
  explicit pressGuard(engine::Node* owner, double seconds = DEFAULT_SECONDS);

  // True, and the guard held, when it was free; false while it is held.
  bool take();
  // Frees the guard (the answer came).
  void release();
  bool held() const { return holding; }

 private:
  engine::Node* owner;
  double seconds;
  bool holding = false;
  engine::TimerId timer;
};
