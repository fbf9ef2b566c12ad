#include "framework/net/SocketTCP.h"

#include <cmath>

#include "engine/core/Logger.h"

namespace {

using Status = engine::TcpSocket::Status;

bool established(Status s) { return s == Status::Ok || s == Status::AlreadyConnected; }

bool validSetting(double seconds) { return std::isfinite(seconds) && seconds > 0; }

}  // namespace

std::shared_ptr<SocketTCP> SocketTCP::create(engine::Scheduler& scheduler, std::string host, int port,
                                             bool retryConnectWhenFailure) {
  return std::shared_ptr<SocketTCP>(new SocketTCP(scheduler, std::move(host), port, retryConnectWhenFailure));
}

SocketTCP::SocketTCP(engine::Scheduler& scheduler, std::string host, int port, bool retry)
    : host(std::move(host)), port(port), isRetryConnect(retry), scheduler(scheduler) {}

SocketTCP::~SocketTCP() {
  stopTimer(connectTimeTickScheduler);
  stopTimer(tickScheduler);
  stopTimer(reconnectScheduler);
}

const char* SocketTCP::statusText(Status status) {
  switch (status) {
    case Status::Closed: return STATUS_CLOSED;
    case Status::NotConnected:
    case Status::Failed: return STATUS_NOT_CONNECTED;
    case Status::AlreadyConnected: return STATUS_ALREADY_CONNECTED;
    case Status::Ok: return "";
    case Status::InProgress:
    case Status::WouldBlock: return STATUS_TIMEOUT;
  }
  return STATUS_CLOSED;
}

void SocketTCP::stopTimer(engine::TimerId& id) {
  if (id) scheduler.unschedule(id);
  id = {};
}

bool SocketTCP::stillCurrent(const engine::TcpSocket* socket) const {
  return tcp.get() == socket && socket != nullptr && socket->isOpen();
}

SocketTCP& SocketTCP::setName(std::string newName) {
  name = std::move(newName);
  return *this;
}

SocketTCP& SocketTCP::setTickTime(double seconds) {
  if (validSetting(seconds)) SOCKET_TICK_TIME = seconds;
  return *this;
}

SocketTCP& SocketTCP::setReconnTime(double seconds) {
  if (validSetting(seconds)) SOCKET_RECONNECT_TIME = seconds;
  return *this;
}

SocketTCP& SocketTCP::setConnFailTime(double seconds) {
  if (validSetting(seconds)) SOCKET_CONNECT_FAIL_TIMEOUT = seconds;
  return *this;
}

double SocketTCP::getTime() const {
  static const engine::RealClock clock;
  return clock.now();
}

Status SocketTCP::askConnect() {
  // A port outside the range reaches nobody; the attempt then runs into its time-out like any other.
  if (port <= 0 || port > 65535) return Status::Failed;
  return tcp->connect(host, static_cast<std::uint16_t>(port));
}

bool SocketTCP::connect(std::optional<std::string> newHost, std::optional<int> newPort,
                        std::optional<bool> retryConnectWhenFailure) {
  if (newHost) host = std::move(*newHost);
  if (newPort) port = *newPort;
  if (retryConnectWhenFailure) isRetryConnect = *retryConnectWhenFailure;
  if (host.empty() && port == 0) {
    ENGINE_LOG_ERROR("Host and port are necessary!");
    return false;
  }
  ENGINE_LOG_INFO("%s.connect(%s, %d)", name.c_str(), host.c_str(), port);
  auto self = shared_from_this();
  // A new attempt replaces whatever the previous one left running, so no two check timers ever tick
  // for one client and an earlier attempt's time spent does not shorten this one's.
  stopTimer(connectTimeTickScheduler);
  stopTimer(tickScheduler);
  stopTimer(reconnectScheduler);
  waitConnect.reset();
  // The new socket is not connected yet, whatever the last one was; otherwise the check would take
  // the new attempt for established and never look at it.
  isConnected = false;
  tcp = std::make_unique<engine::TcpSocket>();
  if (established(askConnect())) {
    onConnected();
    return true;
  }
  std::weak_ptr<SocketTCP> weak = self;
  connectTimeTickScheduler = scheduler.schedule(
      [weak](double) {
        if (auto s = weak.lock()) s->connectTimeTick();
      },
      SOCKET_TICK_TIME);
  return true;
}

void SocketTCP::connectTimeTick() {
  if (isConnected) return;
  ENGINE_LOG_DEBUG("%s.connectTimeTick", name.c_str());
  waitConnect = waitConnect.value_or(0) + SOCKET_TICK_TIME;
  // Sums of the tick drift below the exact multiple (30 x 0.1 < 3): allow for it, so the attempt
  // ends at the tick that reaches the time-out and not one tick later.
  if (*waitConnect + SOCKET_TICK_TIME * 1e-6 >= SOCKET_CONNECT_FAIL_TIMEOUT) {
    waitConnect.reset();
    const engine::TcpSocket* socket = tcp.get();
    close();
    if (tcp.get() == socket) connectFailure();
    return;
  }
  if (established(askConnect())) onConnected();
}

void SocketTCP::onConnected() {
  isConnected = true;
  stopTimer(connectTimeTickScheduler);
  const engine::TcpSocket* socket = tcp.get();
  dispatchEvent(EVENT_CONNECTED);
  // A listener may have closed or disconnected the client, or started another attempt: then this
  // connection has no reads to run.
  if (!stillCurrent(socket) || !isConnected || tickScheduler) return;
  std::weak_ptr<SocketTCP> weak = weak_from_this();
  tickScheduler = scheduler.schedule(
      [weak](double) {
        if (auto s = weak.lock()) s->receiveTick();
      },
      SOCKET_TICK_TIME);
}

void SocketTCP::receiveTick() {
  const engine::TcpSocket* socket = tcp.get();
  if (!stillCurrent(socket) || !tickScheduler) return;
  for (;;) {
    std::string bytes;
    const Status st = tcp->receive(bytes);
    if (st == Status::Closed || st == Status::NotConnected) {
      close();
      // A listener of the close event started another attempt: the end of the old link is not
      // reported on top of it.
      if (tcp.get() != socket) return;
      if (isConnected) {
        onDisconnect();
      } else {
        connectFailure();
      }
      return;
    }
    if (bytes.empty()) return;
    dispatchEvent(engine::Event{EVENT_DATA, std::move(bytes)});
    // A listener closed or disconnected the client, or moved it to a new attempt: the rest of this
    // tick belongs to nobody, and the old descriptor is never read again.
    if (!stillCurrent(socket) || !tickScheduler) return;
  }
}

void SocketTCP::onDisconnect() {
  ENGINE_LOG_INFO("%s._onDisConnect", name.c_str());
  isConnected = false;
  dispatchEvent(EVENT_CLOSED);
  reconnect();
}

void SocketTCP::connectFailure() {
  dispatchEvent(EVENT_CONNECT_FAILURE);
  reconnect();
}

void SocketTCP::reconnect(bool immediately) {
  if (!isRetryConnect) return;
  ENGINE_LOG_INFO("%s._reconnect", name.c_str());
  if (immediately) {
    connect();
    return;
  }
  stopTimer(reconnectScheduler);
  std::weak_ptr<SocketTCP> weak = weak_from_this();
  reconnectScheduler = scheduler.scheduleOnce(
      [weak](double) {
        if (auto s = weak.lock()) {
          s->reconnectScheduler = {};
          s->connect();
        }
      },
      SOCKET_RECONNECT_TIME);
}

SocketTCP::SendResult SocketTCP::send(std::string_view data) {
  SendResult result;
  if (!isConnected || !tcp) {
    result.error = name + " is not connected.";
    ENGINE_LOG_ERROR("%s", result.error.c_str());
    return result;
  }
  const Status st = tcp->send(data, result.sent);
  if (st == Status::Ok) {
    result.last = result.sent;
  } else {
    result.error = statusText(st);
  }
  return result;
}

void SocketTCP::close() {
  auto self = shared_from_this();
  if (tcp) tcp->close();
  stopTimer(connectTimeTickScheduler);
  stopTimer(tickScheduler);
  dispatchEvent(EVENT_CLOSE);
}

void SocketTCP::disconnect() {
  auto self = shared_from_this();
  isConnected = false;
  if (tcp) tcp->shutdown();
  // The connection was ended on purpose: it is not read any further, so no close or failure follows.
  stopTimer(connectTimeTickScheduler);
  stopTimer(tickScheduler);
  dispatchEvent(EVENT_CLOSED);
  isRetryConnect = false;
}
