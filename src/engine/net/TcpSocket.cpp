#include "engine/net/TcpSocket.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <system_error>

#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <unistd.h>

namespace engine {

TcpSocket::~TcpSocket() { releaseDescriptor(); }

const char* TcpSocket::statusText(Status status) {
  switch (status) {
    case Status::Ok: return "ok";
    case Status::InProgress: return "in progress";
    case Status::AlreadyConnected: return "already connected";
    case Status::WouldBlock: return "would block";
    case Status::Closed: return "closed";
    case Status::NotConnected: return "not connected";
    case Status::Failed: return "failed";
  }
  return "?";
}

void TcpSocket::setError(int err) { lastError = std::system_category().message(err); }

void TcpSocket::releaseDescriptor() {
  if (fd >= 0) {
    ::close(fd);
    fd = -1;
  }
}

bool TcpSocket::resolve(const std::string& host, std::uint16_t port) {
  if (host.empty()) {
    lastError = "no host";
    return false;
  }
  const std::string service = std::to_string(port);
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  hints.ai_protocol = IPPROTO_TCP;
  // A numeric address is taken as it stands, so the usual case (an address from the settings or from
  // the login server's reply) never waits for a name lookup on the game's thread.
  hints.ai_flags = AI_NUMERICHOST | AI_NUMERICSERV;
  addrinfo* list = nullptr;
  int rc = ::getaddrinfo(host.c_str(), service.c_str(), &hints, &list);
  if (rc == EAI_NONAME) {
    hints.ai_flags = AI_NUMERICSERV | AI_ADDRCONFIG;
    rc = ::getaddrinfo(host.c_str(), service.c_str(), &hints, &list);
  }
  if (rc != 0) {
    lastError = ::gai_strerror(rc);
    return false;
  }
  for (addrinfo* a = list; a != nullptr; a = a->ai_next) {
    if (a->ai_addrlen > sizeof(sockaddr_storage)) continue;
    sockaddr_storage storage{};
    std::memcpy(&storage, a->ai_addr, a->ai_addrlen);
    addresses.push_back(storage);
    addressLengths.push_back(a->ai_addrlen);
  }
  ::freeaddrinfo(list);
  if (addresses.empty()) {
    lastError = "no usable address";
    return false;
  }
  return true;
}

TcpSocket::Status TcpSocket::startNextAddress() {
  while (nextAddress < addresses.size()) {
    const auto& address = addresses[nextAddress];
    const socklen_t length = addressLengths[nextAddress];
    ++nextAddress;
    fd = ::socket(address.ss_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, IPPROTO_TCP);
    if (fd < 0) {
      setError(errno);
      continue;
    }
    // Game messages are small and each one is awaited by the player: send them without delay.
    int one = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof(one));
    const int rc = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), length);
    if (rc == 0) {
      state = State::Connected;
      return Status::Ok;
    }
    // An interrupted connect goes on in the background, exactly like one in progress.
    if (errno == EINPROGRESS || errno == EINTR) {
      state = State::Connecting;
      return Status::InProgress;
    }
    setError(errno);
    releaseDescriptor();
  }
  state = State::Failed;
  return Status::Failed;
}

TcpSocket::Status TcpSocket::checkConnecting() {
  pollfd p{fd, POLLOUT, 0};
  int rc = ::poll(&p, 1, 0);
  if (rc <= 0 || (p.revents & (POLLOUT | POLLERR | POLLHUP)) == 0) return Status::InProgress;
  int err = 0;
  socklen_t len = sizeof(err);
  if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &err, &len) < 0) err = errno;
  if (err == 0) {
    state = State::Connected;
    return Status::Ok;
  }
  setError(err);
  releaseDescriptor();
  return startNextAddress();
}

TcpSocket::Status TcpSocket::connect(const std::string& host, std::uint16_t port) {
  switch (state) {
    case State::Idle:
      if (!resolve(host, port)) {
        state = State::Failed;
        return Status::Failed;
      }
      return startNextAddress();
    case State::Connecting: return checkConnecting();
    case State::Connected: return Status::AlreadyConnected;
    case State::Failed: return Status::Failed;
    case State::Closed: return Status::Closed;
  }
  return Status::Failed;
}

TcpSocket::Status TcpSocket::send(std::string_view bytes, std::size_t& written) {
  written = 0;
  if (state == State::Closed) return Status::Closed;
  if (state != State::Connected) return Status::NotConnected;
  while (written < bytes.size()) {
    ssize_t n = ::send(fd, bytes.data() + written, bytes.size() - written, MSG_NOSIGNAL);
    if (n > 0) {
      written += static_cast<std::size_t>(n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return Status::WouldBlock;
    const int err = n < 0 ? errno : EPIPE;
    setError(err);
    return err == ENOTCONN ? Status::NotConnected : Status::Closed;
  }
  return Status::Ok;
}

TcpSocket::Status TcpSocket::receive(std::string& out, std::size_t maxBytes) {
  if (state == State::Closed) return Status::Closed;
  if (state != State::Connected) return Status::NotConnected;
  std::size_t got = 0;
  char chunk[16 * 1024];
  while (!ended && got < maxBytes) {
    const std::size_t want = std::min(sizeof(chunk), maxBytes - got);
    ssize_t n = ::recv(fd, chunk, want, 0);
    if (n > 0) {
      out.append(chunk, static_cast<std::size_t>(n));
      got += static_cast<std::size_t>(n);
      continue;
    }
    if (n == 0) {
      ended = true;
      break;
    }
    if (errno == EINTR) continue;
    if (errno == EAGAIN || errno == EWOULDBLOCK) break;
    // A reset, a time-out of the link or any other error ends the stream just as a close does: the
    // connection cannot carry anything further.
    ended = true;
    endError = errno;
    setError(errno);
  }
  if (got > 0) return Status::Ok;
  if (ended) return endError == ENOTCONN ? Status::NotConnected : Status::Closed;
  return Status::WouldBlock;
}

TcpSocket::Readiness TcpSocket::poll(int timeoutMs, Interest interest) const {
  Readiness r;
  if (fd < 0) return r;
  short events = 0;
  if (interest != Interest::Write) events |= POLLIN;
  if (interest != Interest::Read) events |= POLLOUT;
  pollfd p{fd, events, 0};
  int rc;
  do {
    rc = ::poll(&p, 1, timeoutMs);
  } while (rc < 0 && errno == EINTR);
  if (rc <= 0) return r;
  r.readable = (p.revents & (POLLIN | POLLHUP)) != 0;
  r.writable = (p.revents & POLLOUT) != 0;
  r.error = (p.revents & (POLLERR | POLLHUP | POLLNVAL)) != 0;
  return r;
}

void TcpSocket::shutdown() {
  if (fd >= 0) ::shutdown(fd, SHUT_RDWR);
}

void TcpSocket::close() {
  releaseDescriptor();
  state = State::Closed;
}

}  // namespace engine
