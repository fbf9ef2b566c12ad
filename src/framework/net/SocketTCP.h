// The client's TCP transport: one connection to one host and port, driven without blocking by
// repeating timers on the main thread, reporting every change of state and every arrival of bytes as a
// named event.
//
// Lifetime: a client is always held by a shared pointer (create()). While one of its timers or
// connect() runs, the client keeps itself alive, so a listener may drop the last reference, close the
// client or make a new one in the middle of an event. The scheduler given to create() must outlive the
// client; the client cancels its own timers when it goes.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Clock.h"
#include "engine/core/EventSource.h"
#include "engine/core/Ids.h"
#include "engine/core/Scheduler.h"
#include "engine/net/TcpSocket.h"

class SocketTCP : public engine::EventSource, public std::enable_shared_from_this<SocketTCP> {
 public:
  // Event names. EVENT_DATA carries the bytes read as a std::string in Event::data.
  static constexpr const char* EVENT_CONNECTED = "SOCKET_TCP_CONNECTED";
  static constexpr const char* EVENT_DATA = "SOCKET_TCP_DATA";
  static constexpr const char* EVENT_CLOSE = "SOCKET_TCP_CLOSE";
  static constexpr const char* EVENT_CLOSED = "SOCKET_TCP_CLOSED";
  static constexpr const char* EVENT_CONNECT_FAILURE = "SOCKET_TCP_CONNECT_FAILURE";
  // Never dispatched by the client itself: others announce through it that the link is unusable.
  static constexpr const char* EVENT_OFFLINE = "SOCKET_TCP_OFFLINE";

  // The status texts of the socket layer, as send() reports them.
  static constexpr const char* STATUS_CLOSED = "closed";
  static constexpr const char* STATUS_NOT_CONNECTED = "Socket is not connected";
  static constexpr const char* STATUS_ALREADY_CONNECTED = "already connected";
  static constexpr const char* STATUS_TIMEOUT = "timeout";

  // Settings shared by every client; a setter changes them for all.
  static inline double SOCKET_TICK_TIME = 0.1;           // interval of the connect check and of the reads
  static inline double SOCKET_RECONNECT_TIME = 5;        // delay of an automatic retry
  static inline double SOCKET_CONNECT_FAIL_TIMEOUT = 3;  // an attempt fails after this long

  struct SendResult {
    std::optional<std::size_t> last;  // the index (from 1) of the last byte sent, when all were sent
    std::string error;                // when not all were sent: why ("closed", "timeout", ...)
    std::size_t sent = 0;             // bytes that did leave, also on failure
    explicit operator bool() const { return last.has_value(); }
  };

  // A client that is not connected; no socket is opened yet.
  static std::shared_ptr<SocketTCP> create(engine::Scheduler& scheduler, std::string host = {}, int port = 0,
                                           bool retryConnectWhenFailure = false);
  ~SocketTCP();
  SocketTCP(const SocketTCP&) = delete;
  SocketTCP& operator=(const SocketTCP&) = delete;

  // Each argument given replaces the stored one. Refuses (logs "Host and port are necessary!" and
  // returns false) when neither host nor port is known. Starts a new attempt on a new socket; a
  // connection confirmed at once is reported before connect() returns.
  bool connect(std::optional<std::string> host = std::nullopt, std::optional<int> port = std::nullopt,
               std::optional<bool> retryConnectWhenFailure = std::nullopt);
  // Sends all bytes or reports how far it got. Sending while not connected is refused with
  // "<name> is not connected.". The client does not react to a failed send: the caller does.
  SendResult send(std::string_view data);
  // Closes the socket, stops the connect check and the reads, dispatches EVENT_CLOSE. Leaves
  // isConnected as it is and does not retry. Safe to call again: each call dispatches EVENT_CLOSE.
  void close();
  // Marks the client not connected, shuts the connection down, stops the reads, dispatches
  // EVENT_CLOSED and turns the retry off.
  void disconnect();
  bool isConnect() const { return isConnected; }

  SocketTCP& setName(std::string newName);
  SocketTCP& setTickTime(double seconds);
  SocketTCP& setReconnTime(double seconds);
  SocketTCP& setConnFailTime(double seconds);
  // The socket layer's clock, in seconds.
  double getTime() const;

  // The system's text for a socket status.
  static const char* statusText(engine::TcpSocket::Status status);

  std::string host;
  int port = 0;
  std::string name = "SocketTCP";
  std::unique_ptr<engine::TcpSocket> tcp;  // the socket of the current attempt
  bool isConnected = false;
  bool isRetryConnect = false;
  std::optional<double> waitConnect;  // seconds waited in the current attempt

 private:
  SocketTCP(engine::Scheduler& scheduler, std::string host, int port, bool retry);

  engine::TcpSocket::Status askConnect();
  void connectTimeTick();
  void onConnected();
  void receiveTick();
  void onDisconnect();
  void connectFailure();
  void reconnect(bool immediately = false);
  void stopTimer(engine::TimerId& id);
  // True while `socket` is still this client's open socket: a listener has neither closed the client
  // nor started another attempt.
  bool stillCurrent(const engine::TcpSocket* socket) const;

  engine::Scheduler& scheduler;
  engine::TimerId connectTimeTickScheduler;
  engine::TimerId tickScheduler;
  engine::TimerId reconnectScheduler;
};
