#include "app/common/net.h"

#include <cxxabi.h>

#include <algorithm>
#include <any>
#include <cstdio>
#include <cstdlib>
#include <typeinfo>

#include "app/common/Frame.h"
#include "app/common/ParseScriptData.h"
#include "app/common/baseScene.h"
#include "app/common/cmd.h"
#include "app/common/constants.h"
#include "app/common/errorTrap.h"
#include "app/common/quietBodies.h"
#include "app/common/stream.h"
#include "app/ui/screenKit.h"
#include "config.h"
#include "engine/core/ErrorTrap.h"
#include "engine/core/Logger.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "framework/net/SocketTCP.h"
#include "framework/scheduler.h"

namespace {

using engine::LogLevel;

// The events of the client that reach onStatus.
const char* const kStatusEvents[] = {SocketTCP::EVENT_CONNECTED, SocketTCP::EVENT_CLOSE,
                                     SocketTCP::EVENT_CLOSED, SocketTCP::EVENT_CONNECT_FAILURE,
                                     SocketTCP::EVENT_OFFLINE};

// Bytes of one data event shown on the console at most; the rest is only counted.
constexpr std::size_t kShownBytes = 512;

bool logs(LogLevel level) {
  return engine::Logger::level() <= level;
}

// The class behind an object, readable: the node's name when it has one (screens are named), else
// its type.
std::string className(const engine::Node* node) {
  if (!node) return "nil";
  if (!node->getName().empty()) return node->getName();
  const char* mangled = typeid(*node).name();
  int status = 0;
  char* plain = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
  std::string name = status == 0 && plain ? plain : mangled;
  std::free(plain);
  return name;
}

// Bytes as console text: printable bytes and UTF-8 as they are, control bytes as \xNN.
std::string printable(std::string_view bytes) {
  std::string out;
  out.reserve(std::min(bytes.size(), kShownBytes) + 16);
  for (std::size_t i = 0; i < bytes.size() && i < kShownBytes; ++i) {
    const auto c = static_cast<unsigned char>(bytes[i]);
    if (c < 0x20 || c == 0x7F) {
      char hex[5];
      std::snprintf(hex, sizeof hex, "\\x%02X", c);
      out += hex;
    } else {
      out += static_cast<char>(c);
    }
  }
  if (bytes.size() > kShownBytes) out += "...";
  return out;
}

// The scene the engine shows at this moment: during a fade, the one fading out.
engine::Scene* shownScene() {
  auto& director = engine::Director::instance();
  if (engine::Scene* running = director.getRunningScene()) return running;
  return director.getEnteringScene();
}

}  // namespace

net& net::getInstance() {
  // Never destroyed: timers and the error trap may still reach the connection while the process ends.
  static net* instance = [] {
    auto* made = new net();
    made->installReporters();
    return made;
  }();
  return *instance;
}

net::net() : uiHooks(std::make_shared<netUiHooks>()) {
  // Bodies and replies carry these; the logger masks their values on every line. `EXT` is the id of a
  // payment order.
  for (const char* key : {"pwd", "psw", "Passport", "SessionID", "EXT"}) engine::Logger::addSecretKey(key);
}

net::~net() {
  close();
}

void net::installReporters() {
  errorTrap::shared().setPacketSender(
      [](int cmd, const std::string& body) { getInstance().sendPacket(cmd, body); });
  setParseFailureHandler([](std::string_view body) { getInstance().reportUnreadable(body); });
}

void net::reportUnreadable(std::string_view body) {
  if (buildFlags().CONFIG_RELEASE) {
    sendPacket(CMD_CLIENT_LOG, parseFailureReport(errorTrap::currentVersion(), body));
    return;
  }
  if (engine::Scene* scene = currentScene()) {
    ui().tipLayer(scene, TEXT_UNREADABLE_BODY, ZORDER_TIP);
  } else {
    ENGINE_LOG_WARN("current scene is nil!");
  }
}

void net::setUiHooks(std::shared_ptr<netUiHooks> hooks) {
  uiHooks = hooks ? std::move(hooks) : std::make_shared<netUiHooks>();
}

// ---- Opening and closing

void net::connect(const std::string& host, int newPort) {
  ip = host;
  port = newPort;
  // Only one client may feed the buffer and only one heartbeat may run: a client still held is let go
  // first, as reconnect would.
  if (socket) close();
  auto client = SocketTCP::create(globalScheduler(), host, newPort, false);
  socket = client;
  layerList.clear();
  ENGINE_LOG_INFO("net.connect(%s, %d): layer list emptied", host.c_str(), newPort);
  client->removeAllEventListeners();
  for (const char* name : kStatusEvents) {
    client->addEventListener(name, [this](const engine::Event& e) { onStatus(e); });
  }
  client->addEventListener(SocketTCP::EVENT_DATA, [this](const engine::Event& e) { onData(e); });
  heartBeatCount = MAX_BEATCOUNT_COUNT;
  // The overlay listens on the client, so it is made before the attempt starts: an attempt that the
  // system confirms at once reports before connect() returns, and an overlay made after that would
  // wait for an event that has already gone by.
  if (engine::Scene* scene = currentScene()) {
    connetNetLayer = ui().netTipLayer(scene, client, std::nullopt);
  } else {
    connetNetLayer.reset();
    ENGINE_LOG_INFO("net.connect: no current scene for the connecting overlay");
  }
  if (!client->connect()) {
    // Refused before any attempt (neither host nor port): no event will ever take the overlay away.
    ui().removeNetTipLayers(*client);
  }
}

void net::reconnect(std::optional<std::string> newIp, int newPort) {
  // A copy: the stored host is replaced inside connect while this still reads it.
  const std::string host = newIp ? *newIp : ip;
  const int toPort = newIp ? newPort : port;
  close();
  connect(host, toPort);
}

void net::close() {
  if (socket) {
    // Held here: letting the client go must not free it while one of its events is being handled.
    std::shared_ptr<SocketTCP> client = socket;
    ui().removeNetTipLayers(*client);
    client->removeAllEventListeners();
    client->close();
  }
  stopHeartbeat();
}

// ---- Sending

void net::goOffline(const std::shared_ptr<SocketTCP>& client) {
  // The copy keeps the client alive through its own event, whose listener replaces it.
  std::shared_ptr<SocketTCP> keep = client;
  keep->dispatchEvent(SocketTCP::EVENT_OFFLINE);
}

void net::sendPacket(int msg, const std::string& data, bool flag) {
  if (!socket) {
    ENGINE_LOG_WARN("socket isn't init yet!");
    return;
  }
  std::shared_ptr<SocketTCP> client = socket;
  // The heartbeat would flood the console: its lines are debug lines.
  const LogLevel level = msg == CMD_PING ? LogLevel::Debug : LogLevel::Info;
  if (logs(level)) {
    // The login body holds the password digest or the session id.
    if (msg == CMD_LOGIN) {
      ENGINE_LOG_AT(level, "sendPacket msg: %d, data: (not shown)", msg);
    } else {
      ENGINE_LOG_AT(level, "sendPacket msg: %d, data: %s", msg, data.c_str());
    }
  }
  if (!client->isConnect()) {
    ENGINE_LOG_INFO("sendPacket msg: %d dropped: not connected", msg);
    goOffline(client);
    return;
  }
  const std::optional<std::string> frame = Frame::write(static_cast<std::uint32_t>(msg), data);
  if (!frame) return;  // too long to frame; the writer has said so, and the link is fine
  const SocketTCP::SendResult sent = client->send(*frame);
  if (!sent) {
    ENGINE_LOG_WARN("sendPacket msg: %d failed (%s, %zu of %zu bytes)", msg, sent.error.c_str(), sent.sent,
                    frame->size());
    goOffline(client);
    return;
  }
  if (flag) {
    if (engine::Scene* scene = shownScene()) {
      ui().netTipLayer(scene, client, std::string(TEXT_WAITING));
    }
  }
}

// ---- The layer list

void net::addListener(engine::Node* node, netListener* listener) {
  if (!node || !listener) return;
  layerList.push_back(layerEntry{engine::WeakRef<engine::Node>(node), listener, nextSerial++});
  logLayerList("addLayerEventListener", node);
}

void net::removeLayerEventListener(const engine::Node* layer) {
  if (!layer) return;
  auto it = std::find_if(layerList.begin(), layerList.end(),
                         [layer](const layerEntry& e) { return e.layer.get() == layer; });
  if (it == layerList.end()) return;
  layerList.erase(it);
  logLayerList("removeLayerEventListener", layer);
}

bool net::isRegistered(const engine::Node* layer) const {
  return layer && std::any_of(layerList.begin(), layerList.end(),
                              [layer](const layerEntry& e) { return e.layer.get() == layer; });
}

void net::logLayerList(const char* what, const engine::Node* layer) const {
  if (!logs(LogLevel::Info)) return;
  std::string list;
  for (const auto& e : layerList) {
    if (!list.empty()) list += ", ";
    list += e.layer.get() ? className(e.layer.get()) : "(gone)";
  }
  ENGINE_LOG_INFO("%s %s, layerList: [%s]", what, className(layer).c_str(), list.c_str());
}

std::size_t net::nextEntry(std::uint64_t serial) const {
  auto it = std::upper_bound(layerList.begin(), layerList.end(), serial,
                             [](std::uint64_t s, const layerEntry& e) { return s < e.serial; });
  return static_cast<std::size_t>(it - layerList.begin());
}

// ---- Receiving

void net::dispatchMessage(int msg, const std::string& data) {
  ++dispatched;
  const incomingMessage message(msg, data);
  struct observed {
    const dispatchObserver& fn;
    const incomingMessage& message;
    ~observed() {
      if (fn) fn(message);
    }
  } afterWalk{observer, message};
  engine::Ref<engine::Scene> scene(currentScene());
  if (!scene) {
    ENGINE_LOG_WARN("current scene is not init!");
    return;
  }
  const bool detail = logs(LogLevel::Debug);
  if (logs(LogLevel::Info)) {
    if (isQuietBody(msg)) {
      ENGINE_LOG_INFO("msg: %d, data: (not shown)", msg);
    } else {
      ENGINE_LOG_INFO("msg: %d, data: %s", msg, data.c_str());
    }
  }
  if (baseScene* handler = baseScene::from(scene.get())) {
    engine::guarded("message handler", [&] { handler->onMessage(message); });
  }

  // Entries are visited by registration order rather than by position: the list may grow, shrink or
  // be emptied by the handlers, and the next entry is always the first one registered after the last
  // visited, so an entry added meanwhile comes later in this walk and a removal skips nothing else.
  std::vector<std::uint64_t> gone;
  std::size_t i = 0;
  while (i < layerList.size()) {
    // Read in place: the handler may change the list, so nothing of the entry is used after the call
    // but these copies (and the weak handle is not copied for every visit).
    const std::uint64_t serial = layerList[i].serial;
    netListener* listener = layerList[i].listener;
    engine::Ref<engine::Node> layer(layerList[i].layer.get());  // held while its handler runs
    bool stop = false;
    if (!layer) {
      gone.push_back(serial);
    } else {
      if (detail) ENGINE_LOG_DEBUG("dispatchMessage msg: %d -> %s", msg, className(layer.get()).c_str());
      engine::guarded("message handler", [&] { stop = listener->onMessage(message); });
    }
    if (stop) break;
    i = (i < layerList.size() && layerList[i].serial == serial) ? i + 1 : nextEntry(serial);
  }
  for (std::uint64_t serial : gone) {
    auto it = std::lower_bound(layerList.begin(), layerList.end(), serial,
                               [](const layerEntry& e, std::uint64_t s) { return e.serial < s; });
    if (it != layerList.end() && it->serial == serial) layerList.erase(it);
  }
}

void net::onData(const engine::Event& event) {
  const auto* bytes = std::any_cast<std::string>(&event.data);
  if (!bytes) return;
  if (!stream) stream = std::make_shared<::stream>();
  // Held: a handler that reconnects makes a new buffer, and the rest of this one is still cut.
  std::shared_ptr<::stream> buffer = stream;
  const bool startsAtFrame = buffer->size() == 0;
  buffer->push(*bytes);
  bool onlyBeats = true;
  bool quiet = false;
  while (std::optional<::stream::packet> p = buffer->getData()) {
    quiet = quiet || isQuietBody(static_cast<int>(p->msg));
    if (p->msg == static_cast<std::uint32_t>(CMD_PING)) {
      heartBeatCount = std::min(heartBeatCount + 1, MAX_BEATCOUNT_COUNT);
      continue;
    }
    onlyBeats = false;
    dispatchMessage(static_cast<int>(p->msg), p->data);
  }
  const LogLevel level = onlyBeats && buffer->size() == 0 ? LogLevel::Debug : LogLevel::Info;
  if (!logs(level)) return;
  // The logger masks secrets by their keys; a chunk that starts or ends inside a frame may have cut a
  // key from its value, so its bytes are not shown. Whole bodies also reach the dispatch lines.
  // A chunk with a quiet body in it is not shown either.
  if (quiet) {
    ENGINE_LOG_AT(level, "onData %zu bytes (a payment order among them, not shown)", bytes->size());
  } else if (startsAtFrame && buffer->size() == 0) {
    ENGINE_LOG_AT(level, "onData %zu bytes: %s", bytes->size(), printable(*bytes).c_str());
  } else {
    ENGINE_LOG_AT(level, "onData %zu bytes (part of a frame, not shown)", bytes->size());
  }
}

// ---- Heartbeat

void net::startHeartbeat() {
  stopHeartbeat();
  heartBeatHandler = scheduleGlobal([this](double) { beat(); }, MAX_BEATCOUNT_DELAY);
}

void net::stopHeartbeat() {
  if (heartBeatHandler) unscheduleGlobal(heartBeatHandler);
  heartBeatHandler = {};
}

void net::beat() {
  // A send that finds the link gone reconnects here and restores the credit; the beat still counts
  // against the new connection.
  sendPacket(CMD_PING, "{}");
  heartBeatCount -= 1;
  if (heartBeatCount < 0) {
    ENGINE_LOG_INFO("重连逻辑处理");
    if (socket) goOffline(socket);
  }
}

// ---- Connection events

void net::openReconnectDialog() {
  std::weak_ptr<SocketTCP> failed = socket;
  auto again = [this, failed] {
    // Another path (a scene, the offline path) may have opened a connection since this attempt
    // failed; that connection is not torn down for a dialog that has become stale.
    std::shared_ptr<SocketTCP> client = failed.lock();
    if (!client || client != socket) {
      ENGINE_LOG_INFO("reconnect dialog: the connection was opened again meanwhile");
      return;
    }
    reconnect();
  };
  ui().warnTip(std::nullopt, again, {}, screenForm::shaded, RECONNECT_COUNTDOWN);
}

void net::onStatus(const engine::Event& event) {
  ENGINE_LOG_INFO("net onStatus: %s", event.name.c_str());
  // Held through the event: the handling below may replace the client whose event this is.
  std::shared_ptr<SocketTCP> client = socket;
  if (event.name == SocketTCP::EVENT_CONNECTED) {
    stream = std::make_shared<::stream>();
    if (buildFlags().CONFIG_AUTOPATCH) startHeartbeat();
  } else if (event.name == SocketTCP::EVENT_CONNECT_FAILURE) {
    openReconnectDialog();
  } else if (event.name == SocketTCP::EVENT_OFFLINE) {
    ENGINE_LOG_INFO("catch event_close!");
    reconnect();
  }
  // The close events need nothing here: the next beat or send finds the link lost and goes offline.
  engine::Ref<engine::Scene> scene(currentScene());
  if (!scene) {
    ENGINE_LOG_INFO("current scene is nil!");
    return;
  }
  if (baseScene* handler = baseScene::from(scene.get())) {
    engine::guarded("connection event handler", [&] { handler->onStatus(event); });
  }
}

// ---- Tests

void net::resetForTesting() {
  close();
  socket.reset();
  stream.reset();
  ip.clear();
  port = 0;
  connetNetLayer.reset();
  layerList.clear();
  heartBeatCount = MAX_BEATCOUNT_COUNT;
  uiHooks = std::make_shared<netUiHooks>();
  observer = {};
}
