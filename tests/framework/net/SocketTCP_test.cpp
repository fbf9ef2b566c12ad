#include "framework/net/SocketTCP.h"

#include <gtest/gtest.h>

#include <any>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/Logger.h"
#include "engine/core/Scheduler.h"
#include "support/ScriptedGameServer.h"

namespace {

using testsupport::ScriptedGameServer;
using Interest = engine::TcpSocket::Interest;
using Names = std::vector<std::string>;

const char* const kAllEvents[] = {SocketTCP::EVENT_CONNECTED, SocketTCP::EVENT_DATA,
                                  SocketTCP::EVENT_CLOSE,     SocketTCP::EVENT_CLOSED,
                                  SocketTCP::EVENT_CONNECT_FAILURE};

class SocketTCPTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Logger::setSink([this](engine::LogLevel, std::string_view line) { logLines.emplace_back(line); });
  }
  void TearDown() override {
    client.reset();
    engine::Logger::setSink({});
    SocketTCP::SOCKET_TICK_TIME = 0.1;
    SocketTCP::SOCKET_RECONNECT_TIME = 5;
    SocketTCP::SOCKET_CONNECT_FAIL_TIMEOUT = 3;
  }

  std::shared_ptr<SocketTCP> makeClient(bool retry = false) {
    auto c = SocketTCP::create(scheduler, ScriptedGameServer::kHost, server.port(), retry);
    for (const char* name : kAllEvents) {
      c->addEventListener(name, [this](const engine::Event& e) {
        events.push_back(e.name);
        if (e.name == SocketTCP::EVENT_DATA) reads.push_back(std::any_cast<std::string>(e.data));
        if (react) react(e);
      });
    }
    return c;
  }

  // One tick of manual time: the main loop's frame that fires the client's timers.
  void tick(int count = 1) {
    for (int i = 0; i < count; ++i) {
      clock.advance(SocketTCP::SOCKET_TICK_TIME);
      scheduler.update(SocketTCP::SOCKET_TICK_TIME);
      ++ticks;
    }
  }

  // Waits (bounded) until the client's socket has something for the next tick, then ticks once.
  void tickWhenReady() {
    server.pump();
    if (client && client->tcp) client->tcp->poll(2000, client->isConnect() ? Interest::Read : Interest::Write);
    tick();
  }

  void connectAndAccept() {
    client = makeClient();
    ASSERT_TRUE(client->connect());
    for (int i = 0; i < 20 && !client->isConnect(); ++i) tickWhenReady();
    ASSERT_TRUE(client->isConnect());
    ASSERT_TRUE(server.waitForClients(1));
    events.clear();
  }

  std::string allReads() const {
    std::string s;
    for (const auto& r : reads) s += r;
    return s;
  }

  engine::ManualClock clock;
  engine::Scheduler scheduler;
  ScriptedGameServer server;
  std::shared_ptr<SocketTCP> client;
  Names events;
  std::vector<std::string> reads;
  std::vector<std::string> logLines;
  std::function<void(const engine::Event&)> react;
  int ticks = 0;
};

TEST_F(SocketTCPTest, ConnectsAndCarriesBytesBothWays) {
  client = makeClient();
  EXPECT_FALSE(client->isConnect());
  ASSERT_TRUE(client->connect());
  EXPECT_EQ(logLines.front(), "SocketTCP.connect(127.0.0.1, " + std::to_string(server.port()) + ")");
  for (int i = 0; i < 20 && events.empty(); ++i) tickWhenReady();
  EXPECT_EQ(events, (Names{SocketTCP::EVENT_CONNECTED}));
  EXPECT_TRUE(client->isConnect());

  const std::string frame = ScriptedGameServer::encode(1, "{Passport='a'}");
  auto sent = client->send(frame);
  ASSERT_TRUE(sent);
  EXPECT_EQ(sent.last, frame.size());
  auto got = server.waitForMessage();
  ASSERT_TRUE(got);
  EXPECT_EQ(*got, (ScriptedGameServer::Message{1, "{Passport='a'}"}));

  server.send(2, "{Result=1}");
  ASSERT_TRUE(server.flush());
  tickWhenReady();
  EXPECT_EQ(allReads(), ScriptedGameServer::encode(2, "{Result=1}"));
}

TEST_F(SocketTCPTest, RefusesToSendWhileNotConnected) {
  client = makeClient();
  client->setName("LoginSocket");
  auto sent = client->send("x");
  EXPECT_FALSE(sent);
  EXPECT_EQ(sent.error, "LoginSocket is not connected.");
  EXPECT_EQ(logLines.back(), "LoginSocket is not connected.");
}

TEST_F(SocketTCPTest, NeedsAHostOrAPort) {
  client = SocketTCP::create(scheduler);
  EXPECT_FALSE(client->connect());
  EXPECT_EQ(logLines.back(), "Host and port are necessary!");
  EXPECT_EQ(scheduler.timerCount(), 0u);
}

// An attempt that is never answered, or refused, fails at the tick that reaches the time-out, close
// event first; with the retry off nothing follows and no timer is left.
TEST_F(SocketTCPTest, AnAttemptFailsAtTheTimeOut) {
  struct Case {
    const char* name;
    bool refuse;         // the port refuses, otherwise the handshake is never answered
    double timeout;      // SOCKET_CONNECT_FAIL_TIMEOUT
    int failingTick;
  };
  const Case cases[] = {
      {"never answered, 3 s", false, 3, 30},
      {"refused, 3 s", true, 3, 30},
      {"never answered, setting of 1 s", false, 1, 10},
  };
  for (const auto& c : cases) {
    ScriptedGameServer target;
    ASSERT_TRUE(c.refuse ? (target.stopListening(), true) : target.holdNewConnects()) << c.name;
    events.clear();
    auto s = makeClient();
    s->setConnFailTime(c.timeout);
    ASSERT_TRUE(s->connect(std::nullopt, target.port()));
    if (c.refuse) s->tcp->poll(2000, Interest::Write);
    tick(c.failingTick - 1);
    EXPECT_TRUE(events.empty()) << c.name;
    EXPECT_NEAR(s->waitConnect.value_or(0), (c.failingTick - 1) * 0.1, 1e-9) << c.name;
    tick();
    EXPECT_EQ(events, (Names{SocketTCP::EVENT_CLOSE, SocketTCP::EVENT_CONNECT_FAILURE})) << c.name;
    EXPECT_FALSE(s->isConnect()) << c.name;
    EXPECT_FALSE(s->waitConnect) << c.name;
    EXPECT_EQ(scheduler.timerCount(), 0u) << c.name;
    tick(60);
    EXPECT_EQ(events.size(), 2u) << c.name;
    s->setConnFailTime(3);
  }
}

TEST_F(SocketTCPTest, PeerCloseGivesCloseThenClosedAndNoRetry) {
  connectAndAccept();
  server.closeClient();
  tickWhenReady();
  EXPECT_EQ(events, (Names{SocketTCP::EVENT_CLOSE, SocketTCP::EVENT_CLOSED}));
  EXPECT_FALSE(client->isConnect());
  EXPECT_EQ(scheduler.timerCount(), 0u);
  tick(100);
  server.pump();
  EXPECT_EQ(server.clientCount(), 1u);
}

// A server that accepts and closes at once: the system completed the handshake, so the client was
// connected and then lost the link.
TEST_F(SocketTCPTest, AServerThatClosesAtOnceIsALossNotAFailure) {
  server.refuseNewClients(true);
  client = makeClient();
  ASSERT_TRUE(client->connect());
  for (int i = 0; i < 20 && (events.empty() || events.back() != SocketTCP::EVENT_CLOSED); ++i) tickWhenReady();
  EXPECT_EQ(events, (Names{SocketTCP::EVENT_CONNECTED, SocketTCP::EVENT_CLOSE, SocketTCP::EVENT_CLOSED}));
  EXPECT_TRUE(server.clientGone(0));
}

// The last bytes a server sends before it closes reach the listeners before the close.
TEST_F(SocketTCPTest, DeliversTheLastBytesBeforeTheClose) {
  connectAndAccept();
  server.send(5, "{kick=1}");
  server.closeMidFrame(6, "{}", 7);
  ASSERT_TRUE(server.flush());
  tickWhenReady();
  for (int i = 0; i < 20 && events.back() == SocketTCP::EVENT_DATA; ++i) tickWhenReady();
  EXPECT_EQ(events.back(), SocketTCP::EVENT_CLOSED);
  EXPECT_EQ(allReads(), ScriptedGameServer::encode(5, "{kick=1}") + ScriptedGameServer::encode(6, "{}").substr(0, 7));
}

TEST_F(SocketTCPTest, WithRetryALostConnectionIsMadeAgainAfterTheDelay) {
  client = makeClient(true);
  ASSERT_TRUE(client->connect());
  for (int i = 0; i < 20 && !client->isConnect(); ++i) tickWhenReady();
  ASSERT_TRUE(server.waitForClients(1));
  server.closeClient();
  tickWhenReady();
  EXPECT_EQ(events, (Names{SocketTCP::EVENT_CONNECTED, SocketTCP::EVENT_CLOSE, SocketTCP::EVENT_CLOSED}));
  tick(49);
  server.pump();
  EXPECT_EQ(server.clientCount(), 1u);
  tick();  // 5 s after the loss
  for (int i = 0; i < 20 && !client->isConnect(); ++i) tickWhenReady();
  EXPECT_TRUE(client->isConnect());
  EXPECT_TRUE(server.waitForClients(2));
  EXPECT_EQ(events.back(), SocketTCP::EVENT_CONNECTED);
}

// A listener that reconnects the same client when it hears the close gets a fresh attempt, and the
// old link's end is not reported on top of it.
TEST_F(SocketTCPTest, ReconnectingInsideTheCloseEventStartsAFreshAttempt) {
  connectAndAccept();
  react = [this](const engine::Event& e) {
    if (e.name == SocketTCP::EVENT_CLOSE && events.size() == 1) client->connect();
  };
  server.closeClient();
  tickWhenReady();
  for (int i = 0; i < 20 && !client->isConnect(); ++i) tickWhenReady();
  EXPECT_EQ(events, (Names{SocketTCP::EVENT_CLOSE, SocketTCP::EVENT_CONNECTED}));
  EXPECT_TRUE(server.waitForClients(2));
}

TEST_F(SocketTCPTest, CloseTwiceGivesTwoCloseEvents) {
  connectAndAccept();
  client->close();
  client->close();
  EXPECT_EQ(events, (Names{SocketTCP::EVENT_CLOSE, SocketTCP::EVENT_CLOSE}));
  // A user's close leaves the flag as it was, and the reads are over.
  EXPECT_TRUE(client->isConnect());
  EXPECT_EQ(scheduler.timerCount(), 0u);
  EXPECT_FALSE(client->send("x"));
}

TEST_F(SocketTCPTest, DisconnectEndsTheConnectionWithOneClosedEvent) {
  client = makeClient(true);
  ASSERT_TRUE(client->connect());
  for (int i = 0; i < 20 && !client->isConnect(); ++i) tickWhenReady();
  events.clear();
  client->disconnect();
  EXPECT_EQ(events, (Names{SocketTCP::EVENT_CLOSED}));
  EXPECT_FALSE(client->isConnect());
  EXPECT_FALSE(client->isRetryConnect);
  tick(100);
  EXPECT_EQ(events.size(), 1u);
  EXPECT_TRUE(server.waitForClientGone(0));
}

TEST_F(SocketTCPTest, ADestroyedClientLeavesNoTimerBehind) {
  connectAndAccept();
  EXPECT_GT(scheduler.timerCount(), 0u);
  client.reset();
  EXPECT_EQ(scheduler.timerCount(), 0u);
  EXPECT_TRUE(server.waitForClientGone(0));
  tick(10);
}

// A listener closes the client, drops it or replaces it with a new one while one of its events is
// being dispatched. The old client must neither be touched after it is gone (ASan), nor read the
// descriptor that the new client probably reuses, nor report a loss of a link its user closed.
TEST_F(SocketTCPTest, AListenerMayCloseOrReplaceTheClientInsideItsEvent) {
  struct Case {
    const char* name;
    const char* during;  // the event in which the listener acts
    bool replace;        // close and make a new client, otherwise only close and drop it
    Names oldEvents;     // what the old client reports from the moment it connected
  };
  const Case cases[] = {
      {"close inside data", SocketTCP::EVENT_DATA, false,
       {SocketTCP::EVENT_CONNECTED, SocketTCP::EVENT_DATA, SocketTCP::EVENT_CLOSE}},
      {"replace inside data", SocketTCP::EVENT_DATA, true,
       {SocketTCP::EVENT_CONNECTED, SocketTCP::EVENT_DATA, SocketTCP::EVENT_CLOSE}},
      {"replace inside connected", SocketTCP::EVENT_CONNECTED, true,
       {SocketTCP::EVENT_CONNECTED, SocketTCP::EVENT_CLOSE}},
      {"replace inside close after the peer closed", SocketTCP::EVENT_CLOSE, true,
       {SocketTCP::EVENT_CONNECTED, SocketTCP::EVENT_DATA, SocketTCP::EVENT_CLOSE, SocketTCP::EVENT_CLOSED}},
  };
  for (const auto& c : cases) {
    ScriptedGameServer target;
    Names oldEvents;
    std::shared_ptr<SocketTCP> next;
    auto old = SocketTCP::create(scheduler, ScriptedGameServer::kHost, target.port());
    std::weak_ptr<SocketTCP> oldWeak = old;
    bool acted = false;
    for (const char* name : kAllEvents) {
      old->addEventListener(name, [&, during = std::string(c.during)](const engine::Event& e) {
        oldEvents.push_back(e.name);
        if (acted || e.name != during) return;
        acted = true;
        auto self = oldWeak.lock();
        if (e.name != SocketTCP::EVENT_CLOSE) self->close();
        self.reset();
        old.reset();  // the last reference goes inside the dispatch
        if (c.replace) {
          next = SocketTCP::create(scheduler, ScriptedGameServer::kHost, target.port());
          next->connect();
        }
      });
    }
    ASSERT_TRUE(old->connect()) << c.name;
    auto oldSocket = [&]() -> const engine::TcpSocket* {
      auto s = oldWeak.lock();
      return s ? s->tcp.get() : nullptr;
    };
    // Once connected, the server greets the client with a frame (and for the close case then closes).
    bool greeted = false;
    for (int i = 0; i < 20 && !acted; ++i) {
      target.pump();
      if (!greeted && target.clientCount() == 1 && oldEvents.size() == 1) {
        greeted = true;
        target.send(3, "{hello=1}", 0);
        if (std::string(c.during) == SocketTCP::EVENT_CLOSE) target.closeMidFrame(3, "", 0, 0);
        target.flush();
      }
      if (auto s = oldSocket()) s->poll(500, s->isConnected() ? Interest::Read : Interest::Write);
      tick();
    }
    ASSERT_TRUE(acted) << c.name;
    EXPECT_TRUE(oldWeak.expired()) << c.name;
    tick(5);
    EXPECT_EQ(oldEvents, c.oldEvents) << c.name;
    if (!c.replace) {
      EXPECT_EQ(scheduler.timerCount(), 0u) << c.name;
      continue;
    }
    // The new client works on its own descriptor: it connects and gets the bytes meant for it.
    ASSERT_TRUE(next) << c.name;
    Names nextEvents;
    std::string nextBytes;
    next->addEventListener(SocketTCP::EVENT_DATA, [&](const engine::Event& e) {
      nextBytes += std::any_cast<std::string>(e.data);
    });
    for (int i = 0; i < 20 && !next->isConnect(); ++i) {
      next->tcp->poll(500, Interest::Write);
      tick();
    }
    ASSERT_TRUE(next->isConnect()) << c.name;
    ASSERT_TRUE(target.waitForClients(2)) << c.name;
    target.send(4, "{second=1}", 1);
    ASSERT_TRUE(target.flush()) << c.name;
    for (int i = 0; i < 20 && nextBytes.empty(); ++i) {
      next->tcp->poll(500, Interest::Read);
      tick();
    }
    EXPECT_EQ(nextBytes, ScriptedGameServer::encode(4, "{second=1}")) << c.name;
    EXPECT_EQ(oldEvents, c.oldEvents) << c.name;
    next.reset();
    EXPECT_EQ(scheduler.timerCount(), 0u) << c.name;
  }
}

}  // namespace
