/*
 * Forwards the connection's requests for overlays and dialogs to the classes that show them. Three
 * of the methods have the same name as the class they use, so the leading :: is needed to reach
 * the class from inside the method.
 */
#include "app/ui/uiHooks.h"

#include "app/ui/netTipLayer.h"
#include "app/ui/tipLayer.h"
#include "app/ui/warnTip.h"

engine::WeakRef<engine::Node> uiHooks::netTipLayer(engine::Node* parent,
                                                   const std::shared_ptr<SocketTCP>& socket,
                                                   const std::optional<std::string>& msg) {
  return engine::WeakRef<engine::Node>(::netTipLayer::show(socket, parent, msg));
}

void uiHooks::removeNetTipLayers(const SocketTCP& socket) {
  ::netTipLayer::removeFor(&socket);
}

void uiHooks::warnTip(const std::optional<std::string>& msg, std::function<void()> callbackT,
                      std::function<void()> callbackF, screenForm form,
                      std::optional<int> secends) {
  // The dialog puts itself on the current scene.
  engine::make<::warnTip>(msg, std::move(callbackT), std::move(callbackF), form, secends);
}

void uiHooks::tipLayer(engine::Node* parent, const std::string& msg, int zOrder) {
  if (!parent) return;
  // The local reference ends with this method; from then on the parent's reference keeps the tip.
  auto tip = engine::make<::tipLayer>(msg);
  parent->addChild(tip.get(), zOrder);
}
