/*
 * Ties a screen-covering layer to one client's events and to a shared list of live overlays. The
 * constructor builds the view, adds the listeners and registers a weak reference; an event leads
 * to dismiss, which detaches before leaving the parent, and the destructor detaches too and drops
 * the list entry. An overlay counts as bound only while it has listeners, so a dismissed one is
 * skipped by removeFor and countFor even if it still exists.
 */
#include "app/ui/netTipLayer.h"

#include <algorithm>

#include "app/common/constants.h"
#include "app/common/myLayer.h"
#include "app/ui/dialogLayout.h"
#include "app/ui/screenKit.h"
#include "engine/core/RefCounted.h"
#include "engine/layout/Timeline.h"
#include "engine/scene/Director.h"
#include "engine/ui/Text.h"
#include "framework/net/SocketTCP.h"

namespace {

// Every overlay alive, so that the connection can take down those of a client it closes.
std::vector<engine::WeakRef<netTipLayer>>& overlays() {
  static std::vector<engine::WeakRef<netTipLayer>> list;
  return list;
}

// Entries whose overlay is already gone are swept out in the same pass, so dead references do not
// pile up.
void forget(const netTipLayer* overlay) {
  auto& list = overlays();
  list.erase(std::remove_if(list.begin(), list.end(),
                            [overlay](const engine::WeakRef<netTipLayer>& w) {
                              return w.get() == nullptr || w.get() == overlay;
                            }),
             list.end());
}

}  // namespace

netTipLayer::netTipLayer(const std::shared_ptr<SocketTCP>& socket, std::optional<std::string> msg)
    : client(socket), clientKey(socket.get()) {
  myLayer::addMask(this);
  myLayer::takeTouches(this);
  layout = addCentredLayout(this, LAYOUT);
  if (engine::Timeline* timeline = engine::Timeline::of(layout)) timeline->gotoFrameAndPlay(0, true);
  if (msg) setLabelText(layout, TAG_TEXT, *msg);
  // Without a client there are no listeners, so no event removes the overlay and isBoundTo is
  // false for it, even when asked about a null client.
  if (socket) {
    for (const char* name :
         {SocketTCP::EVENT_DATA, SocketTCP::EVENT_CONNECTED, SocketTCP::EVENT_CONNECT_FAILURE}) {
      listeners.push_back(socket->addEventListener(name, [this](const engine::Event&) { dismiss(); }));
    }
  }
  overlays().push_back(engine::WeakRef<netTipLayer>(this));
}

netTipLayer::~netTipLayer() {
  detach();
  forget(this);
}

netTipLayer* netTipLayer::show(const std::shared_ptr<SocketTCP>& socket, engine::Node* parent,
                               std::optional<std::string> msg) {
  if (!parent) return nullptr;
  auto overlay = engine::make<netTipLayer>(socket, std::move(msg));
  parent->addChild(overlay.get(), ZORDER_TIP);
  return overlay.get();
}

void netTipLayer::removeFor(const SocketTCP* socket) {
  // A copy: dismissing changes nothing in the list, but destruction might.
  std::vector<engine::Ref<netTipLayer>> bound;
  for (const auto& w : overlays()) {
    if (netTipLayer* overlay = w.get(); overlay && overlay->isBoundTo(socket)) bound.emplace_back(overlay);
  }
  // The references in bound keep each overlay alive while its dismiss takes it off the parent.
  for (const auto& overlay : bound) overlay->dismiss();
}

std::size_t netTipLayer::countFor(const SocketTCP* socket) {
  std::size_t n = 0;
  for (const auto& w : overlays()) {
    if (netTipLayer* overlay = w.get(); overlay && overlay->isBoundTo(socket)) ++n;
  }
  return n;
}

bool netTipLayer::isBoundTo(const SocketTCP* socket) const {
  // The key is only compared, never dereferenced, so it may outlast the client.
  return !listeners.empty() && clientKey == socket;
}

void netTipLayer::detach() {
  // The client may have gone first; then there is nothing to remove the listeners from. Clearing
  // the ids makes a second call harmless, as when the destructor follows dismiss.
  if (std::shared_ptr<SocketTCP> socket = client.lock()) {
    for (engine::ListenerId id : listeners) socket->removeEventListener(id);
  }
  listeners.clear();
  client.reset();
}

void netTipLayer::dismiss() {
  detach();
  if (getParent()) removeFromParent();
}
