// The connection overlay: covers the screen while a connection is being made or while the player
// waits for an answer. It shows its layout in the middle of the screen with the layout's animation
// running, the text (or the layout's own), and a black half-opacity layer over everything; it takes
// every touch, so nothing beneath it can be used. It belongs to ZORDER_TIP.
//
// It is bound to one TCP client: the next data, connected or connect-failure event of that client
// removes it, after it has removed its own listeners; the close events do not. The connection also
// removes every overlay of a client it closes (removeFor). An overlay that goes with its scene takes
// its listeners off the client on its way out.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Ids.h"
#include "engine/scene/Layer.h"

class SocketTCP;

class netTipLayer : public engine::Layer {
 public:
  static constexpr const char* LAYOUT = "ui/tiplayer/connetNetlayer.csb";
  static constexpr int TAG_TEXT = 39;
  // The text of the wait overlay.
  static constexpr const char* WAIT_TEXT = "请稍候，正在加载中...";

  netTipLayer(const std::shared_ptr<SocketTCP>& socket, std::optional<std::string> msg = std::nullopt);
  ~netTipLayer() override;

  // Makes an overlay and adds it to `parent` at ZORDER_TIP; nullptr without a parent.
  static netTipLayer* show(const std::shared_ptr<SocketTCP>& socket, engine::Node* parent,
                           std::optional<std::string> msg = std::nullopt);
  // Removes every overlay bound to the client.
  static void removeFor(const SocketTCP* socket);
  // How many overlays are bound to the client now (on screen or not yet gone).
  static std::size_t countFor(const SocketTCP* socket);

  bool isBoundTo(const SocketTCP* socket) const;
  engine::Node* getLayout() const { return layout; }

 private:
  void detach();
  void dismiss();

  std::weak_ptr<SocketTCP> client;
  const SocketTCP* clientKey = nullptr;
  std::vector<engine::ListenerId> listeners;
  engine::Node* layout = nullptr;
};
