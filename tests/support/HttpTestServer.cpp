/*
 * Serves canned HTTP answers on a loopback port, including resets, stalls, slow bodies and false
 * lengths, so that client code can be tested against them. An accept thread hands each connection
 * to a thread of its own, which reads request heads one after another, looks the path up in the
 * route table and answers in the way the route's mode asks for. One mutex guards the routes, the
 * request counts and the table of connection threads, so routes can change while requests run. The
 * threads also poll a wake pipe, through which stop ends them.
 */
#include "HttpTestServer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>

namespace testsupport {

namespace {

const char* reasonFor(int status) {
  switch (status) {
    case 200:
      return "OK";
    case 206:
      return "Partial Content";
    case 301:
      return "Moved Permanently";
    case 302:
      return "Found";
    case 400:
      return "Bad Request";
    case 403:
      return "Forbidden";
    case 404:
      return "Not Found";
    case 500:
      return "Internal Server Error";
    case 503:
      return "Service Unavailable";
    default:
      return "Status";
  }
}

// send may take only part of the data, so the loop goes on from where it stopped. MSG_NOSIGNAL
// makes a departed client show up as a false return instead of a SIGPIPE that would end the test
// process.
bool sendAll(int fd, const char* data, size_t size) {
  while (size > 0) {
    ssize_t n = ::send(fd, data, size, MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    data += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

bool sendAll(int fd, const std::string& s) {
  return sendAll(fd, s.data(), s.size());
}

}  // namespace

using Route = HttpTestServer::Route;

Route Route::ok(std::string body) {
  Route r;
  r.body = std::move(body);
  return r;
}
Route Route::withStatus(int status, std::string body) {
  Route r;
  r.status = status;
  r.body = std::move(body);
  return r;
}
Route Route::trickle(std::string body, std::size_t bytes, std::chrono::milliseconds interval) {
  Route r;
  r.mode = Mode::Trickle;
  r.body = std::move(body);
  r.trickleBytes = bytes == 0 ? 1 : bytes;
  r.trickleInterval = interval;
  return r;
}
// With 1000 announced and a firstPart of 10 bytes, the client is left waiting for 990 that do not
// come.
Route Route::stallAfterHeaders(std::uint64_t announcedLength, std::string firstPart) {
  Route r;
  r.body = std::move(firstPart);
  r.mode = Mode::StallAfterHeaders;
  r.declaredLength = announcedLength;
  return r;
}
Route Route::reset() {
  Route r;
  r.mode = Mode::Reset;
  return r;
}
Route Route::wrongLength(std::string body, std::uint64_t declared) {
  Route r;
  r.mode = Mode::WrongLength;
  r.body = std::move(body);
  r.declaredLength = declared;
  return r;
}
Route Route::noLength(std::string body) {
  Route r;
  r.mode = Mode::NoLength;
  r.body = std::move(body);
  return r;
}

HttpTestServer::HttpTestServer() = default;

HttpTestServer::~HttpTestServer() {
  stop();
}

void HttpTestServer::setRoute(const std::string& path, Route route) {
  std::lock_guard<std::mutex> lock(mutex);
  routes[path] = std::move(route);
}

void HttpTestServer::removeRoute(const std::string& path) {
  std::lock_guard<std::mutex> lock(mutex);
  routes.erase(path);
}

// Port 0 lets the system choose a free port, which getsockname reads back for url. On a running
// server the call changes nothing and returns true, even for another port.
bool HttpTestServer::start(std::uint16_t port) {
  if (listenFd >= 0) return true;
  if (::pipe2(wakePipe, O_CLOEXEC | O_NONBLOCK) != 0) return false;
  listenFd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (listenFd < 0) return false;
  int one = 1;
  ::setsockopt(listenFd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  addr.sin_port = htons(port);
  socklen_t len = sizeof addr;
  if (::bind(listenFd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(listenFd, 64) != 0 ||
      ::getsockname(listenFd, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
    ::close(listenFd);
    listenFd = -1;
    return false;
  }
  listenPort = ntohs(addr.sin_port);
  stopping = false;
  acceptor = std::thread([this] { acceptLoop(); });
  return true;
}

void HttpTestServer::stop() {
  if (listenFd < 0) return;
  stopping = true;
  // The byte is never read, so the pipe stays readable and wakes every thread that waits on it.
  char byte = 1;
  (void)!::write(wakePipe[1], &byte, 1);
  // The acceptor ends first, so no connection thread can be added once the table is taken below.
  if (acceptor.joinable()) acceptor.join();
  // Taken out under the lock but joined after it: each thread locks the mutex as its last step to
  // report its key, so joining while holding it would deadlock.
  std::map<std::uint64_t, std::thread> running;
  {
    std::lock_guard<std::mutex> lock(mutex);
    running.swap(workers);
    finished.clear();
  }
  for (auto& [key, t] : running) t.join();
  ::close(listenFd);
  listenFd = -1;
  ::close(wakePipe[0]);
  ::close(wakePipe[1]);
  wakePipe[0] = wakePipe[1] = -1;
}

std::string HttpTestServer::url(const std::string& path) const {
  return "http://127.0.0.1:" + std::to_string(listenPort) + path;
}

// Also counts threads whose connection has ended, until the next accepted connection or stop joins
// them.
std::size_t HttpTestServer::connectionThreads() const {
  std::lock_guard<std::mutex> lock(mutex);
  return workers.size();
}

void HttpTestServer::joinFinished() {
  std::vector<std::thread> ended;
  {
    std::lock_guard<std::mutex> lock(mutex);
    for (std::uint64_t key : finished) {
      auto it = workers.find(key);
      // A thread that ended after stop had taken the table leaves a key without an entry. Keys are
      // not reused after a restart, so it cannot match a newer thread.
      if (it == workers.end()) continue;
      ended.push_back(std::move(it->second));
      workers.erase(it);
    }
    finished.clear();
  }
  for (auto& t : ended) t.join();
}

int HttpTestServer::requestCount(const std::string& path) const {
  std::lock_guard<std::mutex> lock(mutex);
  auto it = counts.find(path);
  return it == counts.end() ? 0 : it->second;
}

void HttpTestServer::acceptLoop() {
  while (!stopping) {
    pollfd fds[2] = {{listenFd, POLLIN, 0}, {wakePipe[0], POLLIN, 0}};
    if (::poll(fds, 2, -1) < 0) {
      if (errno == EINTR) continue;
      return;
    }
    if (fds[1].revents) return;
    if (!(fds[0].revents & POLLIN)) continue;
    int fd = ::accept4(listenFd, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) continue;
    // Threads of ended connections are joined here, so a long-running server keeps only the live ones.
    joinFinished();
    // Held while the thread is created and stored, so even a connection that ends at once reports
    // its key after its entry exists. joinFinished takes the same mutex and so has to run before
    // this line.
    std::lock_guard<std::mutex> lock(mutex);
    std::uint64_t key = nextWorker++;
    workers.emplace(key, std::thread([this, fd, key] {
                      serve(fd);
                      std::lock_guard<std::mutex> done(mutex);
                      finished.push_back(key);
                    }));
  }
}

// True means stop sending, because the server is stopping, the client left or poll failed; false
// means the full time passed. Incoming bytes are read and thrown away, and as the deadline is
// fixed at entry they do not lengthen the wait.
bool HttpTestServer::waitStop(int fd, std::chrono::milliseconds timeout) {
  auto deadline = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() < 0) return false;
    pollfd fds[2] = {{fd, POLLIN, 0}, {wakePipe[0], POLLIN, 0}};
    int n = ::poll(fds, 2, static_cast<int>(left.count()));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return n < 0;
    if (fds[1].revents || stopping) return true;
    if (fds[0].revents & (POLLHUP | POLLERR)) return true;
    if (fds[0].revents & POLLIN) {
      char buf[512];
      ssize_t r = ::recv(fd, buf, sizeof buf, 0);
      if (r <= 0) return true;  // the client left
    }
  }
}

void HttpTestServer::serve(int fd) {
  // Read each request head; a client that sends none within a few seconds is dropped. Bytes after a
  // head belong to the next request of a kept connection.
  std::string buffer;
  for (;;) {
    // Set anew for each request, so a kept connection that stays idle for five seconds is closed
    // as well.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    std::size_t end;
    while ((end = buffer.find("\r\n\r\n")) == std::string::npos && buffer.size() < 16384) {
      auto left =
          std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
      pollfd fds[2] = {{fd, POLLIN, 0}, {wakePipe[0], POLLIN, 0}};
      if (left.count() <= 0 || ::poll(fds, 2, static_cast<int>(left.count())) <= 0 || fds[1].revents) {
        ::close(fd);
        return;
      }
      char buf[2048];
      ssize_t n = ::recv(fd, buf, sizeof buf, 0);
      if (n <= 0) {
        ::close(fd);
        return;
      }
      buffer.append(buf, static_cast<size_t>(n));
    }
    if (end == std::string::npos) end = buffer.size();
    std::string head = buffer.substr(0, end);
    buffer.erase(0, std::min(buffer.size(), end + 4));
    if (!answer(fd, head)) break;
  }
  ::close(fd);
}

// Returns true when serve may read another request from the connection. The path loses its query
// before lookup and counting: "GET /a?x=1 HTTP/1.1" is served and counted as /a.
bool HttpTestServer::answer(int fd, const std::string& head) {
  std::string path = "/";
  auto sp1 = head.find(' ');
  auto sp2 = sp1 == std::string::npos ? std::string::npos : head.find(' ', sp1 + 1);
  if (sp2 != std::string::npos) path = head.substr(sp1 + 1, sp2 - sp1 - 1);
  if (auto q = path.find('?'); q != std::string::npos) path.resize(q);

  Route route = Route::withStatus(404, "not found");
  int seen = 0;
  {
    std::lock_guard<std::mutex> lock(mutex);
    seen = ++counts[path];
    // Copied, so setRoute may replace the entry while this answer is still being sent.
    if (auto it = routes.find(path); it != routes.end()) route = it->second;
  }
  ++total;
  // With resetFirst at 2, the first two requests for the path are reset and the third gets the
  // route's own mode.
  if (seen <= route.resetFirst) route.mode = Route::Mode::Reset;

  // A kept connection needs an HTTP/1.1 client that did not ask to close, and a normal response.
  std::string lower = head;
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  const bool keep = keepAlive && route.mode == Route::Mode::Normal &&
                    lower.find("http/1.1\r\n") != std::string::npos &&
                    lower.find("\r\nconnection: close") == std::string::npos;

  // A null length leaves the header out, and the client then has to take the closing of the
  // connection as the end of the body.
  auto headWith = [&](const std::string* length) {
    std::string h = "HTTP/1.1 " + std::to_string(route.status) + " " + reasonFor(route.status) + "\r\n";
    if (length) h += "Content-Length: " + *length + "\r\n";
    if (!keep) h += "Connection: close\r\n";
    for (const auto& [k, v] : route.headers) h += k + ": " + v + "\r\n";
    return h + "\r\n";
  };
  std::string bodyLength = std::to_string(route.body.size());
  std::string declared = std::to_string(route.declaredLength);

  switch (route.mode) {
    case Route::Mode::Reset: {
      linger lg{1, 0};  // closing with a zero linger sends a reset instead of an orderly close
      ::setsockopt(fd, SOL_SOCKET, SO_LINGER, &lg, sizeof lg);
      break;
    }
    case Route::Mode::Normal:
      if (keep) {
        // Header and body in one call where they are small, so a kept connection sends one segment.
        std::string h = headWith(&bodyLength);
        if (route.body.size() <= 65536) return sendAll(fd, h + route.body);
        return sendAll(fd, h) && sendAll(fd, route.body);
      }
      sendAll(fd, headWith(&bodyLength) + route.body);
      break;
    case Route::Mode::NoLength:
      sendAll(fd, headWith(nullptr) + route.body);
      break;
    case Route::Mode::WrongLength:
      sendAll(fd, headWith(&declared) + route.body);
      break;
    case Route::Mode::StallAfterHeaders:
      if (sendAll(fd, headWith(&declared) + route.body)) waitStop(fd, std::chrono::hours(1));
      break;
    case Route::Mode::Trickle: {
      if (!sendAll(fd, headWith(&bodyLength))) break;
      // A body of 10 bytes with steps of 4 goes out as 4, 4 and 2 with two pauses; there is none
      // after the last piece.
      for (size_t at = 0; at < route.body.size(); at += route.trickleBytes) {
        size_t n = std::min(route.trickleBytes, route.body.size() - at);
        if (!sendAll(fd, route.body.data() + at, n)) break;
        if (at + n < route.body.size() && waitStop(fd, route.trickleInterval)) break;
      }
      break;
    }
  }
  // Ends the sending side after the data. A reset route skips this, as it would send an orderly
  // end before the reset.
  if (route.mode != Route::Mode::Reset) ::shutdown(fd, SHUT_WR);
  return false;
}

}  // namespace testsupport
