#include "app/common/netUiHooks.h"

#include "engine/core/Logger.h"
#include "framework/net/SocketTCP.h"

engine::WeakRef<engine::Node> netUiHooks::netTipLayer(engine::Node*, const std::shared_ptr<SocketTCP>&,
                                                      const std::optional<std::string>& msg) {
  ENGINE_LOG_INFO("netTipLayer (not shown): %s", msg ? msg->c_str() : "connecting");
  // The handle is empty because no overlay was made, so a caller has to test it before use.
  return {};
}

void netUiHooks::removeNetTipLayers(const SocketTCP&) {}

void netUiHooks::warnTip(const std::optional<std::string>& msg, std::function<void()>, std::function<void()>,
                         screenForm, std::optional<int>) {
  ENGINE_LOG_INFO("warnTip (not shown): %s", msg ? msg->c_str() : "是否重连?");
}

void netUiHooks::tipLayer(engine::Node*, const std::string& msg, int) {
  ENGINE_LOG_INFO("tipLayer (not shown): %s", msg.c_str());
}
