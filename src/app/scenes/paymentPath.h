// The way from a buy button to the channel's payment, for one screen: the screen asks for a payment
// order (request) and hands every CMD_RECHARGE_RMB it hears to onOrder, which gives the order to the
// SDK bridge's pay only when it answers this screen's own request.
//
//   paymentPath payment{this};                                    // a member of the screen
//   onTapped(buy, [this, rmb] { payment.request(rmb); });
//   void onOrder(const Value& order) { payment.onOrder(order); }
//
// The rules, so that a tap never pays twice and a stray order never pays at all:
//   - one request at a time per screen: a second tap while the first is unanswered sends nothing; a
//     request that gets no order within REQUEST_SECONDS (on the screen's clock) lapses;
//   - an order is paid only while a request of the screen is outstanding, and answers it;
//   - an order without an order id `EXT` is never paid, and one id is paid at most once in a run,
//     whichever screen hears it (the same order sent twice, two recharge screens open at once).
// The order is never logged: it names the payment and carries what the channel signs.
#pragma once

#include "app/ui/pressGuard.h"

namespace engine {
class Node;
}
class Value;
class agentManager;

class paymentPath {
 public:
  static constexpr double REQUEST_SECONDS = 30;

  // `owner` is the screen; the path must be its member.
  explicit paymentPath(engine::Node* owner);

  // Asks the server for an order of `rmb`. False, and nothing sent, while a request is outstanding
  // or when the amount is not a price.
  bool request(const Value& rmb);
  // Pays `order` when it answers the outstanding request. True when it went to the bridge.
  bool onOrder(const Value& order);
  bool outstanding() const { return guard.held(); }

  // The bridge the orders go to (nullptr: the run's, agent()). For tests on a phone bridge.
  static void setBridgeForTests(agentManager* bridge);
  // Forgets which order ids were paid (tests only).
  static void forgetPaidForTests();

 private:
  pressGuard guard;
};
