// The dialogs and overlays the connection shows, as the real pieces: the connection overlay bound to
// its client, the confirm dialog and the floating tip. Installed once at start-up with
// net::getInstance().setUiHooks(std::make_shared<uiHooks>()).
#pragma once

#include "app/common/netUiHooks.h"

class uiHooks : public netUiHooks {
 public:
  engine::WeakRef<engine::Node> netTipLayer(engine::Node* parent, const std::shared_ptr<SocketTCP>& socket,
                                            const std::optional<std::string>& msg) override;
  void removeNetTipLayers(const SocketTCP& socket) override;
  void warnTip(const std::optional<std::string>& msg, std::function<void()> callbackT,
               std::function<void()> callbackF, screenForm form,
               std::optional<int> secends) override;
  void tipLayer(engine::Node* parent, const std::string& msg, int zOrder) override;
};
