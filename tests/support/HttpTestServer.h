// A small HTTP/1.1 server on 127.0.0.1 (port chosen by the system) for tests. It runs on its own
// thread, one more thread per connection (joined once the connection ends), and serves scripted
// routes by path, including faulty ones: a slow trickle, a stall after the headers, a reset
// connection, a wrong Content-Length. Every response closes its connection unless keep-alive is on,
// which keeps a connection open for the next request after a normal response. Unknown paths get 404.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace testsupport {

class HttpTestServer {
 public:
  struct Route {
    enum class Mode {
      Normal,             // status, headers, body
      Trickle,            // the body in pieces of `trickleBytes`, one every `trickleInterval`
      StallAfterHeaders,  // headers announcing `declaredLength`, then `body` (a first part, may be empty),
                          // then nothing until the client leaves or the server stops
      Reset,              // the request is read, then the connection is reset without a reply
      WrongLength,        // announces `declaredLength`, sends the body, closes
      NoLength,           // no Content-Length: the body ends when the connection closes
    };
    Mode mode = Mode::Normal;
    int status = 200;
    std::string body;
    std::vector<std::pair<std::string, std::string>> headers;
    std::size_t trickleBytes = 1;
    std::chrono::milliseconds trickleInterval{10};
    std::uint64_t declaredLength = 0;
    // The first this many requests of the route are reset, the later ones served: a flaky link.
    int resetFirst = 0;

    static Route ok(std::string body);
    static Route withStatus(int status, std::string body = {});
    static Route trickle(std::string body, std::size_t bytes, std::chrono::milliseconds interval);
    static Route stallAfterHeaders(std::uint64_t announcedLength, std::string firstPart = {});
    static Route reset();
    static Route wrongLength(std::string body, std::uint64_t declared);
    static Route noLength(std::string body);
  };

  HttpTestServer();
  ~HttpTestServer();  // stops the server
  HttpTestServer(const HttpTestServer&) = delete;
  HttpTestServer& operator=(const HttpTestServer&) = delete;

  // Routes may be set and replaced at any time, also while the server runs. `path` starts with '/';
  // a query string in a request is ignored for matching.
  void setRoute(const std::string& path, Route route);
  void removeRoute(const std::string& path);

  // Listens on 127.0.0.1 and an ephemeral port (or the given one, for the development server). False
  // when that fails.
  bool start(std::uint16_t port = 0);
  // Keeps connections open after normal responses (the development update server); off by default.
  // Set it before start().
  void setKeepAlive(bool on) { keepAlive = on; }
  // Closes the listener and every open connection (stalled ones too) and joins the threads.
  void stop();

  std::uint16_t port() const { return listenPort; }
  // "http://127.0.0.1:<port>" followed by `path`.
  std::string url(const std::string& path) const;

  // Requests received for a path (whatever the route did with them), and in all.
  int requestCount(const std::string& path) const;
  int totalRequests() const { return total.load(); }
  // Connection threads not yet joined: those still serving and those that just ended.
  std::size_t connectionThreads() const;

 private:
  void acceptLoop();
  void serve(int fd);
  // Answers one request; false when the connection must close afterwards.
  bool answer(int fd, const std::string& head);
  void joinFinished();
  bool waitStop(int fd, std::chrono::milliseconds timeout);  // true when told to stop or the peer left

  mutable std::mutex mutex;
  std::map<std::string, Route> routes;
  std::map<std::string, int> counts;
  std::map<std::uint64_t, std::thread> workers;
  std::vector<std::uint64_t> finished;  // workers whose connection has ended, to be joined
  std::uint64_t nextWorker = 0;
  bool keepAlive = false;
  std::thread acceptor;
  int listenFd = -1;
  int wakePipe[2] = {-1, -1};
  std::uint16_t listenPort = 0;
  std::atomic<bool> stopping{false};
  std::atomic<int> total{0};
};

}  // namespace testsupport
