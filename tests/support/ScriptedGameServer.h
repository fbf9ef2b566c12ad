// A scripted game server for tests: a real TCP listener on 127.0.0.1 (port chosen by the system) that
// speaks frames with a codec of its own, answers commands as a test scripts it, and produces the faults
// a client must survive (silence, a close in the middle of a frame, garbage, refusal, a trickle of
// bytes, connects that never complete).
//
// It runs on the test's thread: nothing happens until the test calls pump() or one of the waits, so a
// test decides exactly when the server reads and writes. Waits block only on the readiness of the
// server's own sockets, and only up to a bounded time; they never sleep.
//
// The frame codec here is written separately from the client's on purpose: as an independent peer it
// catches a mistake that a reader and a writer sharing one codec would make the same way. It is also
// strict: every frame a client sends is checked field by field and each deviation is counted in
// protocolErrors().
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace testsupport {

class ScriptedGameServer {
 public:
  struct Message {
    std::uint32_t msg = 0;
    std::string body;
    friend bool operator==(const Message&, const Message&) = default;
  };
  // Called when a client sends the command it was registered for; `client` is the client's index.
  using Handler = std::function<void(ScriptedGameServer& server, std::size_t client, const Message& message)>;

  static constexpr std::uint32_t CMD_PING = 99;
  static constexpr const char* kHost = "127.0.0.1";
  // The latest client accepted, wherever a client index is asked for.
  static constexpr std::size_t kLast = static_cast<std::size_t>(-1);
  static constexpr std::chrono::milliseconds kWait{2000};

  ScriptedGameServer();
  ~ScriptedGameServer();
  ScriptedGameServer(const ScriptedGameServer&) = delete;
  ScriptedGameServer& operator=(const ScriptedGameServer&) = delete;

  std::uint16_t port() const { return listenPort; }

  // ---- What it answers
  // Runs `handler` for every frame with command id `msg` (replaces an earlier handler for it).
  void on(std::uint32_t msg, Handler handler);
  // Shorthand: every `msg` is answered with one frame `replyMsg` carrying `body`.
  void reply(std::uint32_t msg, std::uint32_t replyMsg, std::string body);
  // Echoes every CMD_PING with a CMD_PING carrying "{}". Off at the start.
  void answerPing(bool on) { pingAnswered = on; }
  // Reads and records everything but answers nothing: no handler runs and no ping is echoed.
  void setSilent(bool on) { silent = on; }

  // ---- Faults of the listener
  // New clients are accepted and closed at once.
  void refuseNewClients(bool on) { refusing = on; }
  // Closes the listening socket: further connects to the port are refused by the system.
  void stopListening();
  // New connects stay in progress for as long as the test runs: the server stops accepting, shrinks its
  // accept queue to nothing and fills it with a connection of its own, so the system drops the
  // handshakes of later connects. Nothing leaves the machine. Returns false if the queue could not be
  // filled within the wait.
  bool holdNewConnects();

  // ---- Sending to one client (kLast: the latest). Bytes are queued and leave at the next pumps.
  void send(std::uint32_t msg, std::string_view body, std::size_t client = kLast);
  void sendRaw(std::string_view bytes, std::size_t client = kLast);
  // Queues the first `keep` bytes of the frame and closes the client once they have left.
  void closeMidFrame(std::uint32_t msg, std::string_view body, std::size_t keep, std::size_t client = kLast);
  // Closes the client now; bytes still queued for it are dropped.
  void closeClient(std::size_t client = kLast);
  // Queued bytes leave one byte per client per pump.
  void setTrickle(bool on) { trickle = on; }

  // ---- Observing
  std::size_t clientCount() const { return clients.size(); }
  // Every frame received from the client, in order.
  const std::vector<Message>& received(std::size_t client = kLast) const;
  // The client closed its end (or the server closed it).
  bool clientGone(std::size_t client = kLast) const;
  // Bytes queued for the client that have not left yet.
  std::size_t pendingOutput(std::size_t client = kLast) const;
  // Bytes from clients that broke the frame layout, counted once per deviation.
  std::size_t protocolErrors() const { return badFrames; }

  // ---- Pumping
  // One round without waiting: accept new clients, read and answer what they sent, write queued bytes.
  void pump();
  // Pumps until `done` holds, waiting on the server's sockets for at most `timeout` in all.
  bool pumpUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout = kWait);
  bool waitForClients(std::size_t count, std::chrono::milliseconds timeout = kWait);
  // The next frame of the client that no earlier call returned, waiting for it if needed.
  std::optional<Message> waitForMessage(std::size_t client = kLast, std::chrono::milliseconds timeout = kWait);
  // The next such frame with command id `msg`; frames with other ids before it (heartbeats, say) are
  // passed over. Everything stays recorded in received().
  std::optional<Message> waitForCommand(std::uint32_t msg, std::size_t client = kLast,
                                        std::chrono::milliseconds timeout = kWait);
  // Waits until every queued byte has left (and closes that were asked for are done).
  bool flush(std::chrono::milliseconds timeout = kWait);
  bool waitForClientGone(std::size_t client = kLast, std::chrono::milliseconds timeout = kWait);

  // The server's own frame writer: marker, length, 2, 3, command id, body length, body, zero byte.
  static std::string encode(std::uint32_t msg, std::string_view body);

 private:
  struct Client {
    int fd = -1;
    std::string in;
    std::string out;
    bool closeWhenSent = false;
    bool gone = false;
    std::vector<Message> messages;
    std::size_t unread = 0;
  };

  Client& at(std::size_t client);
  const Client& at(std::size_t client) const;
  void acceptClients();
  void readClient(std::size_t index);
  void decode(std::size_t index);
  void writeClient(Client& c);
  void closeNow(Client& c);
  void waitReadiness(std::chrono::milliseconds timeout);

  int listenFd = -1;
  std::uint16_t listenPort = 0;
  bool accepting = true;
  bool refusing = false;
  bool silent = false;
  bool pingAnswered = false;
  bool trickle = false;
  std::size_t badFrames = 0;
  std::vector<std::unique_ptr<Client>> clients;
  std::vector<int> fillers;  // connections that keep the accept queue full (holdNewConnects)
  std::map<std::uint32_t, Handler> handlers;
};

}  // namespace testsupport
