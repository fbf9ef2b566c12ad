// The one connection of the client. It owns the current TCP client and the receive buffer, frames and
// sends every command, hands every message that arrives first to the current scene and then to the
// registered layers, keeps a heartbeat (in builds that update themselves), and turns a lost link into
// a reconnect to the last host and port. It knows nothing of the login road: the scenes decide where
// to connect and react to the connection events in their onStatus.
//
// Everything runs on the main thread. Handlers called from here may send, reconnect, register and
// unregister layers, and open or close screens while the connection is in the middle of a message:
// - a client is kept alive for as long as one of its events is being handled, so a reconnect inside a
//   handler never frees the client that is dispatching;
// - the walk over the layers visits a layer registered during the walk later in the same walk, and a
//   layer unregistered during the walk makes it skip nothing else;
// - a reconnect removes the old client's listeners before closing it, so nothing of the old link
//   reaches the connection afterwards, except the rest of the buffer it is already cutting.
//
// Console lines never carry the body of CMD_LOGIN, a session id, a password digest or a passport.
#pragma once

#include <concepts>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/common/Value.h"
#include "app/common/incomingMessage.h"
#include "app/common/netListener.h"
#include "app/common/netUiHooks.h"
#include "engine/core/EventSource.h"
#include "engine/core/Ids.h"
#include "engine/core/RefCounted.h"

namespace engine {
class Node;
class Scene;
}  // namespace engine
class SocketTCP;
class stream;

class net {
 public:
  // The heartbeat credit at the start of every connection, and its ceiling.
  static constexpr int MAX_BEATCOUNT_COUNT = 3;
  // Seconds between two heartbeats.
  static constexpr double MAX_BEATCOUNT_DELAY = 3;
  // Seconds the reconnect dialog counts down before it reconnects by itself.
  static constexpr int RECONNECT_COUNTDOWN = 10;
  // The text of the overlay shown while the player waits for an answer.
  static constexpr const char* TEXT_WAITING = "请稍候，正在加载中...";

  // The connection of the run. Made on first use, with the error trap and the payload parser's
  // failure report pointed at it; it lives until the process ends.
  static net& getInstance();

  net(const net&) = delete;
  net& operator=(const net&) = delete;

  // Opens a connection to host and port with a new client, after letting go of the previous one (see
  // close). Empties the layer list, restores the heartbeat credit and shows the connecting overlay on
  // the current scene until the attempt has an outcome.
  void connect(const std::string& host, int port);
  // Closes and connects again: to the stored host and port when no ip is given.
  void reconnect(std::optional<std::string> ip = std::nullopt, int port = 0);
  // Lets the current client go: removes its overlays and its listeners (so its close event reaches
  // nobody), closes it and stops the heartbeat. The receive buffer stays until the next connection.
  void close();

  // Sends command `msg` with body `data` as one frame. Without a client nothing is sent. On a client
  // that is not connected, or when the send fails or takes only part of the frame, the command is
  // dropped and the offline path reconnects; commands are never queued or retried. With `flag` true
  // a successful send shows the wait overlay on the scene the engine is showing, until bytes arrive.
  void sendPacket(int msg, const std::string& data, bool flag = false);
  // Only a real bool asks for the wait overlay: a number or a text given as the flag does not compile.
  template <class T>
  requires(!std::same_as<T, bool>) void sendPacket(int msg, const std::string& data, T flag) = delete;

  // Registers a layer: an engine node that is also a netListener. The list keeps a weak handle; the
  // same layer may stand in it more than once.
  template <class L>
  requires std::derived_from<L, engine::Node> && std::derived_from<L, netListener>
  void addLayerEventListener(L* layer) {
    addListener(static_cast<engine::Node*>(layer), static_cast<netListener*>(layer));
  }
  // Removes the first entry of the layer; nothing when it is not registered.
  void removeLayerEventListener(const engine::Node* layer);

  // The dispatch walk: the current scene, then the registered layers in registration order, until a
  // layer returns true. Layers that no longer exist are passed over and dropped after the walk. Every
  // handler of the walk is handed the same incomingMessage, so the body is read once at most; the walk
  // writes "msg: %d, data: %s" once.
  void dispatchMessage(int msg, const std::string& data);

  // Messages handed to the walk so far in this run (the heartbeat reply is not one). Tests wait on it.
  std::uint64_t messagesDispatched() const { return dispatched; }
  // Sees every message once its walk is over. One observer; an empty function removes it.
  using dispatchObserver = std::function<void(const incomingMessage& message)>;
  void setDispatchObserver(dispatchObserver fn) { observer = std::move(fn); }

  // The listeners on the client: bytes arrived, and every change of the link.
  void onData(const engine::Event& event);
  void onStatus(const engine::Event& event);

  // The interface pieces the connection shows; nullptr restores the defaults (nothing shown).
  void setUiHooks(std::shared_ptr<netUiHooks> hooks);
  netUiHooks& ui() { return *uiHooks; }

  // Points the error trap's packet sender and the payload parser's failure report at this connection
  // (done when the connection is made; again after a test reset the error trap).
  void installReporters();

  // Registered layers still standing in the list (destroyed ones included until the next walk).
  std::size_t layerCount() const { return layerList.size(); }
  // Whether the layer stands in the list.
  bool isRegistered(const engine::Node* layer) const;

  // Test programs only: lets the client go and forgets host, port, buffer, layers and hooks.
  void resetForTesting();

  // The connection's state, as the screens and tests see it.
  std::shared_ptr<SocketTCP> socket;             // the current client, or none before the first connect
  std::string ip;                                // host of the last connect
  int port = 0;                                  // port of the last connect
  engine::WeakRef<engine::Node> connetNetLayer;  // the connecting overlay of the last connect
  std::shared_ptr<::stream> stream;              // receive buffer of the current link; none before the first
  engine::TimerId heartBeatHandler;              // the heartbeat timer, while one runs
  int heartBeatCount = MAX_BEATCOUNT_COUNT;      // the heartbeat credit

 private:
  struct layerEntry {
    engine::WeakRef<engine::Node> layer;
    netListener* listener;  // the same object as `layer`, seen through its handler
    std::uint64_t serial;   // registration order; entries stay sorted by it
  };

  net();
  ~net();

  void addListener(engine::Node* node, netListener* listener);
  // The index of the first entry registered after `serial`.
  std::size_t nextEntry(std::uint64_t serial) const;
  void logLayerList(const char* what, const engine::Node* layer) const;
  void startHeartbeat();
  void stopHeartbeat();
  void beat();
  // Announces through the client that the link is unusable: the offline path reconnects.
  void goOffline(const std::shared_ptr<SocketTCP>& client);
  void openReconnectDialog();
  void reportUnreadable(std::string_view body);

  std::vector<layerEntry> layerList;
  std::uint64_t nextSerial = 1;
  std::uint64_t dispatched = 0;
  dispatchObserver observer;
  std::shared_ptr<netUiHooks> uiHooks;
};
