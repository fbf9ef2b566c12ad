/*
 * Keeps the running shell's bridge in one function-local static and hands out a do-nothing bridge
 * while that is empty.
 */
#include "app/sdk/shellBridge.h"

namespace {

std::shared_ptr<shellBridge>& current() {
  static std::shared_ptr<shellBridge> bridge;
  return bridge;
}

}  // namespace

shellBridge& shellAgent() {
  static shellBridge none;
  return current() ? *current() : none;
}

void setShellAgent(std::shared_ptr<shellBridge> bridge) {
  current() = std::move(bridge);
}
