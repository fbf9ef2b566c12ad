#include "support/ScriptedGameServer.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <stdexcept>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace testsupport {
namespace {

using Clock = std::chrono::steady_clock;

void putLe(std::string& out, std::uint64_t value, int width) {
  for (int i = 0; i < width; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

std::uint32_t getLe(const std::string& in, std::size_t at, int width) {
  std::uint32_t v = 0;
  for (int i = width - 1; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(in[at + i]);
  return v;
}

void setNonBlocking(int fd) { ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK); }

sockaddr_in loopback(std::uint16_t port) {
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(port);
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  return a;
}

}  // namespace

std::string ScriptedGameServer::encode(std::uint32_t msg, std::string_view body) {
  std::string out;
  out.push_back(static_cast<char>(0xAA));
  out.push_back(static_cast<char>(0x55));
  putLe(out, body.size() + 9, 2);
  putLe(out, 2, 2);
  putLe(out, 3, 2);
  putLe(out, msg, 4);
  putLe(out, body.size(), 4);
  out.append(body);
  out.push_back('\0');
  return out;
}

ScriptedGameServer::ScriptedGameServer() {
  listenFd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (listenFd < 0) throw std::runtime_error("scripted server: socket failed");
  int one = 1;
  ::setsockopt(listenFd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof(one));
  sockaddr_in a = loopback(0);
  if (::bind(listenFd, reinterpret_cast<sockaddr*>(&a), sizeof(a)) < 0 || ::listen(listenFd, 16) < 0)
    throw std::runtime_error(std::string("scripted server: ") + std::strerror(errno));
  socklen_t len = sizeof(a);
  ::getsockname(listenFd, reinterpret_cast<sockaddr*>(&a), &len);
  listenPort = ntohs(a.sin_port);
  setNonBlocking(listenFd);
}

ScriptedGameServer::~ScriptedGameServer() {
  for (auto& c : clients) closeNow(*c);
  for (int fd : fillers) ::close(fd);
  if (listenFd >= 0) ::close(listenFd);
}

void ScriptedGameServer::on(std::uint32_t msg, Handler handler) { handlers[msg] = std::move(handler); }

void ScriptedGameServer::reply(std::uint32_t msg, std::uint32_t replyMsg, std::string body) {
  on(msg, [replyMsg, body](ScriptedGameServer& server, std::size_t client, const Message&) {
    server.send(replyMsg, body, client);
  });
}

void ScriptedGameServer::stopListening() {
  if (listenFd >= 0) ::close(listenFd);
  listenFd = -1;
}

bool ScriptedGameServer::holdNewConnects() {
  if (listenFd < 0) return false;
  accepting = false;
  // A listening socket may be given a new backlog. With 0 the queue holds one finished handshake; our
  // own filler takes that place, and from then on the system drops every new handshake unanswered.
  ::listen(listenFd, 0);
  const auto deadline = Clock::now() + kWait;
  while (Clock::now() < deadline) {
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    sockaddr_in a = loopback(listenPort);
    int rc = ::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof(a));
    fillers.push_back(fd);
    if (rc == 0) continue;
    pollfd p{fd, POLLOUT, 0};
    // A filler whose handshake is not answered within a short wait shows the queue is full.
    if (::poll(&p, 1, 100) == 0) return true;
  }
  return false;
}

ScriptedGameServer::Client& ScriptedGameServer::at(std::size_t client) {
  if (clients.empty()) throw std::out_of_range("scripted server: no client yet");
  if (client == kLast) client = clients.size() - 1;
  return *clients.at(client);
}

const ScriptedGameServer::Client& ScriptedGameServer::at(std::size_t client) const {
  return const_cast<ScriptedGameServer*>(this)->at(client);
}

void ScriptedGameServer::send(std::uint32_t msg, std::string_view body, std::size_t client) {
  sendRaw(encode(msg, body), client);
}

void ScriptedGameServer::sendRaw(std::string_view bytes, std::size_t client) {
  Client& c = at(client);
  if (!c.gone) c.out.append(bytes);
}

void ScriptedGameServer::closeMidFrame(std::uint32_t msg, std::string_view body, std::size_t keep,
                                       std::size_t client) {
  const std::string frame = encode(msg, body);
  sendRaw(std::string_view(frame).substr(0, std::min(keep, frame.size())), client);
  at(client).closeWhenSent = true;
}

void ScriptedGameServer::closeClient(std::size_t client) { closeNow(at(client)); }

const std::vector<ScriptedGameServer::Message>& ScriptedGameServer::received(std::size_t client) const {
  return at(client).messages;
}

bool ScriptedGameServer::clientGone(std::size_t client) const { return at(client).gone; }

std::size_t ScriptedGameServer::pendingOutput(std::size_t client) const { return at(client).out.size(); }

void ScriptedGameServer::closeNow(Client& c) {
  if (c.fd >= 0) ::close(c.fd);
  c.fd = -1;
  c.gone = true;
  c.out.clear();
}

void ScriptedGameServer::acceptClients() {
  if (listenFd < 0 || !accepting) return;
  for (;;) {
    int fd = ::accept4(listenFd, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (fd < 0) return;
    auto c = std::make_unique<Client>();
    c->fd = fd;
    clients.push_back(std::move(c));
    if (refusing) closeNow(*clients.back());
  }
}

void ScriptedGameServer::readClient(std::size_t index) {
  Client& c = *clients[index];
  char chunk[4096];
  while (c.fd >= 0) {
    ssize_t n = ::recv(c.fd, chunk, sizeof(chunk), 0);
    if (n > 0) {
      c.in.append(chunk, static_cast<std::size_t>(n));
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
    closeNow(c);  // the client closed its end, or the link broke
  }
  decode(index);
}

void ScriptedGameServer::decode(std::size_t index) {
  for (;;) {
    Client& c = *clients[index];  // a handler may accept nothing but may queue output: re-take the slot
    if (c.in.size() < 16) return;
    if (static_cast<unsigned char>(c.in[0]) != 0xAA || static_cast<unsigned char>(c.in[1]) != 0x55) {
      ++badFrames;
      c.in.erase(0, 1);
      continue;
    }
    const std::uint32_t length = getLe(c.in, 2, 2);
    if (length < 9) {
      ++badFrames;
      c.in.erase(0, 1);
      continue;
    }
    if (c.in.size() < 8 + length) return;
    if (getLe(c.in, 4, 2) != 2) ++badFrames;
    if (getLe(c.in, 6, 2) != 3) ++badFrames;
    if (getLe(c.in, 12, 4) != length - 9) ++badFrames;
    if (c.in[8 + length - 1] != '\0') ++badFrames;
    Message m{getLe(c.in, 8, 4), c.in.substr(16, length - 9)};
    c.in.erase(0, 8 + length);
    c.messages.push_back(m);
    if (silent) continue;
    if (m.msg == CMD_PING && pingAnswered) {
      send(CMD_PING, "{}", index);
      continue;
    }
    auto h = handlers.find(m.msg);
    if (h != handlers.end()) {
      Handler handler = h->second;  // the handler may replace itself
      handler(*this, index, m);
    }
  }
}

void ScriptedGameServer::writeClient(Client& c) {
  while (c.fd >= 0 && !c.out.empty()) {
    const std::size_t want = trickle ? 1 : c.out.size();
    ssize_t n = ::send(c.fd, c.out.data(), want, MSG_NOSIGNAL);
    if (n > 0) {
      c.out.erase(0, static_cast<std::size_t>(n));
      if (trickle) break;
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return;
    closeNow(c);
    return;
  }
  if (c.fd >= 0 && c.out.empty() && c.closeWhenSent) {
    // Read what the client sent first, so the close is an orderly end of stream and not a reset.
    char sink[4096];
    while (::recv(c.fd, sink, sizeof(sink), 0) > 0) {
    }
    closeNow(c);
  }
}

void ScriptedGameServer::pump() {
  acceptClients();
  for (std::size_t i = 0; i < clients.size(); ++i) {
    if (clients[i]->fd >= 0) readClient(i);
  }
  for (auto& c : clients) writeClient(*c);
}

void ScriptedGameServer::waitReadiness(std::chrono::milliseconds timeout) {
  std::vector<pollfd> fds;
  if (listenFd >= 0 && accepting) fds.push_back({listenFd, POLLIN, 0});
  for (auto& c : clients) {
    if (c->fd < 0) continue;
    short events = POLLIN;
    if (!c->out.empty()) events |= POLLOUT;
    fds.push_back({c->fd, events, 0});
  }
  if (fds.empty()) return;
  ::poll(fds.data(), fds.size(), static_cast<int>(std::max<std::int64_t>(0, timeout.count())));
}

bool ScriptedGameServer::pumpUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
  const auto deadline = Clock::now() + timeout;
  for (;;) {
    pump();
    if (done()) return true;
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    if (left.count() <= 0) return false;
    // Bounded waits in small slices: a condition may also become true through bytes that are still on
    // their way from the client.
    waitReadiness(std::min(left, std::chrono::milliseconds(50)));
  }
}

bool ScriptedGameServer::waitForClients(std::size_t count, std::chrono::milliseconds timeout) {
  return pumpUntil([&] { return clients.size() >= count; }, timeout);
}

std::optional<ScriptedGameServer::Message> ScriptedGameServer::waitForMessage(std::size_t client,
                                                                              std::chrono::milliseconds timeout) {
  if (clients.empty() && !waitForClients(1, timeout)) return std::nullopt;
  // Fix the index now: a client accepted while waiting must not change whose message this is.
  const std::size_t index = client == kLast ? clients.size() - 1 : client;
  if (!pumpUntil([&] { return clients[index]->unread < clients[index]->messages.size(); }, timeout))
    return std::nullopt;
  Client& c = *clients[index];
  return c.messages[c.unread++];
}

std::optional<ScriptedGameServer::Message> ScriptedGameServer::waitForCommand(std::uint32_t msg, std::size_t client,
                                                                              std::chrono::milliseconds timeout) {
  const auto deadline = Clock::now() + timeout;
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    auto m = waitForMessage(client, std::max(left, std::chrono::milliseconds(0)));
    if (!m || m->msg == msg) return m;
  }
}

bool ScriptedGameServer::flush(std::chrono::milliseconds timeout) {
  return pumpUntil(
      [&] {
        return std::all_of(clients.begin(), clients.end(), [](const auto& c) {
          return c->fd < 0 || (c->out.empty() && !c->closeWhenSent);
        });
      },
      timeout);
}

bool ScriptedGameServer::waitForClientGone(std::size_t client, std::chrono::milliseconds timeout) {
  if (clients.empty()) return false;
  const std::size_t index = client == kLast ? clients.size() - 1 : client;
  return pumpUntil([&] { return clients[index]->gone; }, timeout);
}

}  // namespace testsupport
