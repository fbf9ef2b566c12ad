/*
 * Takes a buy from tap to payment behind two locks. The guard, one per screen, ties an order to a
 * request that is still open; the set of paid ids, shared by all screens in the run, stops a
 * second payment of the same order.
 */
#include "app/scenes/paymentPath.h"

#include <set>
#include <string>

#include "app/common/Value.h"
#include "app/scenes/offerRequests.h"
#include "app/sdk/agentManager.h"
#include "engine/core/Logger.h"

namespace {

agentManager* testBridge = nullptr;

// The order ids paid in this run.
std::set<std::string>& paidOrders() {
  static std::set<std::string> paid;
  return paid;
}

}  // namespace

paymentPath::paymentPath(engine::Node* owner) : guard(owner, REQUEST_SECONDS) {}

bool paymentPath::request(const Value& rmb) {
  if (!isOfferPrice(rmb) || guard.held()) return false;
  if (!sendRechargeRmb(rmb)) return false;
  // Taken only after the send succeeded, so a refused send leaves the button usable at once.
  guard.take();
  return true;
}

bool paymentPath::onOrder(const Value& order) {
  if (!guard.held()) {
    ENGINE_LOG_INFO("payment: an order that answers no request of this screen, not paid");
    return false;
  }
  const Value& ext = order["EXT"];
  const std::string id = ext.isString() || ext.isNumber() ? ext.asString() : std::string();
  if (id.empty()) {
    ENGINE_LOG_WARN("payment: an order without an order id, not paid");
    return false;
  }
  // The id names a payment: masked on every line from now on.
  engine::Logger::addSecretValue(id);
  // Recorded before the bridge is called, so an id stays spent whatever pay does. A duplicate
  // leaves the guard held: the request still waits for its own order.
  if (!paidOrders().insert(id).second) {
    ENGINE_LOG_INFO("payment: an order that was paid already, not paid again");
    return false;
  }
  guard.release();
  (testBridge ? *testBridge : agent()).pay(order);
  return true;
}

void paymentPath::setBridgeForTests(agentManager* bridge) {
  testBridge = bridge;
}

void paymentPath::forgetPaidForTests() {
  paidOrders().clear();
}
