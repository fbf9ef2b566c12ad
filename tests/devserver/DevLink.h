// A client link to the local game server for its tests: a real socket on 127.0.0.1 that sends
// frames and collects what comes back, while the test turns the server's loop by hand.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "GameServer.h"
#include "app/common/Frame.h"
#include "app/common/ParseScriptData.h"
#include "app/common/cmd.h"
#include "app/common/stream.h"

namespace devtest {

class DevLink {
 public:
  DevLink(devserver::GameServer& server, int port) : server(server) {
    fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<std::uint16_t>(port));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    connected = ::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
    server.pump(std::chrono::milliseconds(0));  // the server accepts the link
  }
  ~DevLink() { ::close(fd); }
  DevLink(const DevLink&) = delete;
  DevLink& operator=(const DevLink&) = delete;

  void send(std::uint32_t msg, const std::string& body) {
    std::string frame = *Frame::write(msg, body);
    ::send(fd, frame.data(), frame.size(), MSG_NOSIGNAL);
  }
  // Turns the server's loop until `count` messages in all have arrived, or a bounded number of turns
  // has passed; true when they have.
  bool waitFor(std::size_t count) {
    for (int i = 0; i < 400 && got.size() < count; ++i) {
      server.pump(std::chrono::milliseconds(5));
      take();
    }
    return got.size() >= count;
  }
  // Turns the loop a few times more and gives whatever arrived since `from`.
  std::vector<stream::packet> settle(std::size_t from) {
    for (int i = 0; i < 5; ++i) {
      server.pump(std::chrono::milliseconds(1));
      take();
    }
    return {got.begin() + static_cast<long>(std::min(from, got.size())), got.end()};
  }
  // Sends and waits for `replies` messages more.
  bool request(std::uint32_t msg, const std::string& body, std::size_t replies) {
    const std::size_t before = got.size();
    send(msg, body);
    return waitFor(before + replies);
  }
  // The names of the messages from `from` on.
  std::vector<std::string> names(std::size_t from = 0) const {
    std::vector<std::string> out;
    for (std::size_t i = from; i < got.size(); ++i) out.emplace_back(cmdName(static_cast<int>(got[i].msg)));
    return out;
  }
  Value body(std::size_t i) const { return parsePayloadRecord(got.at(i).data).value_or(Value()); }

  bool connected = false;
  std::vector<stream::packet> got;

 private:
  void take() {
    char buf[16384];
    for (;;) {
      ssize_t n = ::recv(fd, buf, sizeof buf, MSG_DONTWAIT);
      if (n <= 0) break;
      in.push(std::string_view(buf, static_cast<std::size_t>(n)));
    }
    while (std::optional<stream::packet> p = in.getData()) got.push_back(std::move(*p));
  }

  devserver::GameServer& server;
  int fd = -1;
  stream in;
};

}  // namespace devtest
