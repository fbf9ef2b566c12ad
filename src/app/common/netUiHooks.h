// The pieces of interface the connection shows: the connection overlays, the reconnect dialog and the
// floating tip for an unreadable message. The connection decides when each is shown and with which
// text and countdown; how each looks and behaves on screen is up to the implementation installed with
// net::setUiHooks. The defaults show nothing and only write a console line, which is what a build
// without the dialogs (and a headless test) gets.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/common/screenForm.h"
#include "engine/core/RefCounted.h"

namespace engine {
class Node;
}
class SocketTCP;

class netUiHooks {
 public:
  virtual ~netUiHooks() = default;

  // A connection overlay bound to `socket`, added to `parent`, showing `msg` (or the layout's own text
  // when there is none). It covers the screen and takes every touch. It must listen on its client and
  // go away, after removing its own listeners, at the client's next "SOCKET_TCP_DATA",
  // "SOCKET_TCP_CONNECTED" or "SOCKET_TCP_CONNECT_FAILURE" (not at its close events). The handle may be
  // empty when nothing was shown.
  virtual engine::WeakRef<engine::Node> netTipLayer(engine::Node* parent,
                                                    const std::shared_ptr<SocketTCP>& socket,
                                                    const std::optional<std::string>& msg);

  // Removes every overlay still bound to `socket`; the connection calls it when it lets the client go.
  virtual void removeNetTipLayers(const SocketTCP& socket);

  // The confirm dialog: one at a time (a newer one removes an older one without running its
  // callbacks), added to the current scene, asking `msg` or "是否重连?" when there is none. Confirm
  // runs callbackT, cancel runs callbackF (either may be empty: the button then only closes the
  // dialog). form: as warnTip's (screenForm::shaded: the mask, touches pass; screenForm::popup: the
  // mask, every touch taken, an outside touch closes it). secends:
  // a countdown shown from that number down to 0, once a second, after which the dialog confirms by
  // itself; a dialog with a countdown is drawn above the connection overlays.
  virtual void warnTip(const std::optional<std::string>& msg, std::function<void()> callbackT,
                       std::function<void()> callbackF, screenForm form,
                       std::optional<int> secends);

  // A floating message on `parent` at drawing order `zOrder` that fades in, stays and removes itself.
  virtual void tipLayer(engine::Node* parent, const std::string& msg, int zOrder);
};
