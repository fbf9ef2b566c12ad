// The local game server: the login server and one area server, on 127.0.0.1 only. The login server
// takes the account login and the device (quick) login, answers the area list and the choice of an
// area with the area server's own address and port and a fresh 18-digit session id. The area server
// takes the session login with that id, drives the world entry from the scenario and then serves the
// world: the world's own answers (world/), the scenario's reply lines and its timed pushes, which run
// on the server's clock. Both answer the heartbeat.
#pragma once

#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "Clock.h"
#include "DevService.h"
#include "RoleScenario.h"
#include "Scenario.h"
#include "app/common/stream.h"
#include "world/World.h"

namespace devserver {

class GameServer : public DevService {
 public:
  static constexpr const char* HOST = "127.0.0.1";

  // loginPort / areaPort: 0 lets the system choose (see loginPort() after start()). `clock` drives the
  // timed pushes; the server's own steady clock when none is given (it must outlive the server).
  GameServer(Scenario scenario, int loginPort, int areaPort, Clock* clock = nullptr);
  ~GameServer() override;

  std::string name() const override { return "game"; }
  bool start() override;
  void pump(std::chrono::milliseconds wait) override;

  int loginPort() const { return loginListen.port; }
  int areaPort() const { return areaListen.port; }
  World& world() { return theWorld; }

 private:
  struct listener {
    int fd = -1;
    int port = 0;
    bool area = false;
  };
  struct client {
    int fd = -1;
    bool area = false;  // accepted by the area server
    std::string account;
    stream in;
    std::string out;
    bool loggedIn = false;
    std::size_t step = 0;  // next world-entry step
    bool closing = false;
    std::string sessionId;
    bool inWorld = false;      // between the client's CMD_ENTER_WORLD and CMD_LEAVE_WORLD
    double worldStart = 0;     // the clock when the world was entered
    std::size_t nextTimed = 0; // the first `at` line not yet sent
    std::vector<double> due;   // per `every` line: when it is sent next; negative while stopped
    std::vector<std::pair<double, World::message>> later;  // the world's messages due at a time
  };
  struct session {
    std::string account;
    long areaId = 0;
    bool entryDone = false;  // the world entry has run to its end once
  };

  bool open(listener& l, int port);
  void accept(const listener& l);
  void read(client& c);
  void write(client& c);
  void handle(client& c, std::uint32_t msg, const std::string& body);
  void handleLogin(client& c, const std::string& body);
  void handleAreaList(client& c);
  void handleSelectArea(client& c, const std::string& body);
  void runEntry(client& c);
  void answerInWorld(client& c, std::uint32_t msg, const std::string& body);
  void startGroup(client& c, const std::string& group, bool start, double at);
  void runTimers();
  void push(client& c, std::uint32_t msg, const std::string& body);
  void send(client& c, std::uint32_t msg, const std::string& body);
  std::string areaRecord(const Scenario::area& a) const;
  std::string newSessionId();

  Scenario scenario;
  listener loginListen;
  listener areaListen;
  std::vector<std::unique_ptr<client>> clients;
  std::map<std::string, session> sessions;  // session id text -> who
  std::map<std::string, long> lastArea;     // account -> last area chosen
  std::mt19937_64 random;
  RoleScenario roleSteps;                       // new characters and their sects
  SteadyClock ownClock;
  Clock* clock;
  World theWorld;
};

}  // namespace devserver
