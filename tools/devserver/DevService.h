// One part of the local server program: the game server (login and area server) and the update
// server each run as a service of the one program. The program's loop gives every service a turn;
// a service waits at most the given time for its own sockets and then does what they are ready for.
#pragma once

#include <chrono>
#include <string>

namespace devserver {

class DevService {
 public:
  virtual ~DevService() = default;
  // A short name for the console ("game", "update").
  virtual std::string name() const = 0;
  // Opens the service's listeners on 127.0.0.1. False (after a console line) when it cannot.
  virtual bool start() = 0;
  // One turn: waits up to `wait` for the service's sockets and handles what is ready.
  virtual void pump(std::chrono::milliseconds wait) = 0;
};

}  // namespace devserver
