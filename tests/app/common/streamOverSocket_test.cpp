// Frames over a real connection: the TCP client's data events feed a receive buffer exactly as the
// connection's receive loop does (push, then cut until nothing is left), against the scripted server.
#include <gtest/gtest.h>

#include <any>
#include <memory>
#include <string>
#include <vector>

#include "app/common/Frame.h"
#include "app/common/stream.h"
#include "engine/core/Clock.h"
#include "engine/core/Logger.h"
#include "engine/core/Scheduler.h"
#include "framework/net/SocketTCP.h"
#include "support/ScriptedGameServer.h"

namespace {

using testsupport::ScriptedGameServer;
using Msg = ScriptedGameServer::Message;
using Interest = engine::TcpSocket::Interest;

constexpr std::uint32_t kLogin = 1;  // the login command's id
constexpr std::uint32_t kPing = 99;  // the heartbeat's id

// Connects a real client to the scripted server and drives it by hand: nothing advances until
// tick() moves the clock and the scheduler. Received chunks go through the buffer into cut, with
// the tick of each frame beside it in cutAtTick.
class StreamOverSocketTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Logger::setSink([](engine::LogLevel, std::string_view) {});
    client = SocketTCP::create(scheduler, ScriptedGameServer::kHost, server.port());
    for (const char* name : {SocketTCP::EVENT_CONNECTED, SocketTCP::EVENT_CLOSE, SocketTCP::EVENT_CLOSED}) {
      client->addEventListener(name, [this](const engine::Event& e) { status.push_back(e.name); });
    }
    client->addEventListener(SocketTCP::EVENT_DATA, [this](const engine::Event& e) {
      ++dataEvents;
      buffer.push(std::any_cast<const std::string&>(e.data));
      // A chunk may hold part of a frame, one frame or several, so cutting goes on until the
      // buffer has no complete frame left.
      while (auto p = buffer.getData()) {
        cut.push_back({p->msg, p->data});
        cutAtTick.push_back(ticks);
      }
    });
    ASSERT_TRUE(client->connect());
    // Connecting does not block: the socket becomes writable when the connection is up, and a tick
    // lets the client notice. Twenty rounds bound the wait.
    for (int i = 0; i < 20 && !client->isConnect(); ++i) {
      client->tcp->poll(2000, Interest::Write);
      tick();
    }
    ASSERT_TRUE(client->isConnect());
    // The client can be connected before the server has accepted it, so both sides are awaited.
    ASSERT_TRUE(server.waitForClients(1));
  }
  void TearDown() override {
    // The client goes first, while the scheduler it was created with and the vectors its listeners
    // fill still exist.
    client.reset();
    engine::Logger::setSink({});
  }

  void tick() {
    // Counted before the update, so frames cut by callbacks inside it carry the number of the
    // current tick.
    ++ticks;
    clock.advance(SocketTCP::SOCKET_TICK_TIME);
    scheduler.update(SocketTCP::SOCKET_TICK_TIME);
  }
  // Lets the server write what it has queued, waits (bounded) for it to reach the client, then ticks.
  void deliver() {
    // A failed assertion here leaves only this helper; the calling test goes on.
    ASSERT_TRUE(server.flush());
    client->tcp->poll(2000, Interest::Read);
    tick();
  }
  void sendFromClient(std::uint32_t msg, std::string_view body) { ASSERT_TRUE(client->send(*Frame::write(msg, body))); }

  engine::ManualClock clock;
  engine::Scheduler scheduler;
  ScriptedGameServer server;
  std::shared_ptr<SocketTCP> client;
  stream buffer;
  std::vector<Msg> cut;
  std::vector<int> cutAtTick;
  std::vector<std::string> status;
  int dataEvents = 0;
  int ticks = 0;
};

TEST_F(StreamOverSocketTest, TwoFramesInOneReadAreBothCutInThatTick) {
  // Both frames are joined into one send, so they can arrive in a single read.
  server.sendRaw(ScriptedGameServer::encode(10, "{a=1}") + ScriptedGameServer::encode(11, "{b=2}"));
  deliver();
  EXPECT_EQ(cut, (std::vector<Msg>{{10, "{a=1}"}, {11, "{b=2}"}}));
  EXPECT_EQ(cutAtTick, (std::vector<int>{ticks, ticks}));
  EXPECT_EQ(buffer.bufferedBytes(), 0u);
}

// One byte per server pump and one pump per tick: the frame is cut once, at the tick of its last byte.
TEST_F(StreamOverSocketTest, AFrameTrickledByteByByteIsCutOnceWhenComplete) {
  // The three escaped bytes are one UTF-8 character, so sending byte by byte also splits a
  // character between reads.
  const std::string frame = ScriptedGameServer::encode(12, "{slow='\xE6\x85\xA2'}");
  server.setTrickle(true);
  server.sendRaw(frame);
  while (server.pendingOutput() > 0 && ticks < 400) {
    server.pump();
    client->tcp->poll(2000, Interest::Read);
    tick();
    // Skipped after the last byte, when the frame is expected to be complete. Before that, nothing
    // may be cut.
    if (server.pendingOutput() > 0) {
      EXPECT_TRUE(cut.empty());
    }
  }
  EXPECT_EQ(dataEvents, static_cast<int>(frame.size()));
  EXPECT_EQ(cut, (std::vector<Msg>{{12, "{slow='\xE6\x85\xA2'}"}}));
}

TEST_F(StreamOverSocketTest, GarbageBeforeFramesDelaysNothing) {
  server.sendRaw("\x01\x02garbage\xAA\x03" + ScriptedGameServer::encode(13, "{}") + "\xAA" +
                 ScriptedGameServer::encode(14, "{}"));
  deliver();
  EXPECT_EQ(cut, (std::vector<Msg>{{13, "{}"}, {14, "{}"}}));
  // Eleven bytes before the first frame, 2 + 7 + 2, and one between the two make 12.
  EXPECT_EQ(buffer.skippedBytes(), 12u);
}

TEST_F(StreamOverSocketTest, ACloseInTheMiddleOfAFrameKeepsTheFramesBeforeIt) {
  server.send(15, "{whole=1}");
  // Only the first 10 bytes of this frame go out before the close. They stay in the buffer, as the
  // size check below confirms.
  server.closeMidFrame(16, "{half=1}", 10);
  ASSERT_TRUE(server.flush());
  // SetUp has already recorded the connected event, so back() has an entry to read.
  for (int i = 0; i < 20 && status.back() != SocketTCP::EVENT_CLOSED; ++i) {
    client->tcp->poll(2000, Interest::Read);
    tick();
  }
  EXPECT_EQ(cut, (std::vector<Msg>{{15, "{whole=1}"}}));
  EXPECT_EQ(buffer.size(), 10u);
  EXPECT_EQ(status, (std::vector<std::string>{SocketTCP::EVENT_CONNECTED, SocketTCP::EVENT_CLOSE,
                                              SocketTCP::EVENT_CLOSED}));
}

TEST_F(StreamOverSocketTest, TheServerAnswersScriptedCommandsAndTheHeartbeat) {
  // The answers are scripted before anything is sent, so no command can arrive without its reply
  // ready.
  server.reply(kLogin, kLogin, "{Result=1}");
  server.answerPing(true);
  sendFromClient(kPing, "{}");
  sendFromClient(kLogin, "{Passport='p',pwd='d'}");
  // The ping was sent first and TCP keeps the order, so once the login is here the ping has been
  // received too.
  auto login = server.waitForCommand(kLogin);
  ASSERT_TRUE(login);
  EXPECT_EQ(login->body, "{Passport='p',pwd='d'}");
  deliver();
  // The two answers may come in separate reads, so delivery repeats until both are cut, at most
  // twenty times.
  for (int i = 0; i < 20 && cut.size() < 2; ++i) deliver();
  EXPECT_EQ(cut, (std::vector<Msg>{{kPing, "{}"}, {kLogin, "{Result=1}"}}));
  EXPECT_EQ(server.received(), (std::vector<Msg>{{kPing, "{}"}, {kLogin, "{Passport='p',pwd='d'}"}}));
  EXPECT_EQ(server.protocolErrors(), 0u);

  // Silent, it hears but does not answer.
  server.setSilent(true);
  sendFromClient(kPing, "{}");
  // Two commands were received before, so a size of 3 means that this ping has arrived.
  ASSERT_TRUE(server.pumpUntil([&] { return server.received().size() == 3; }));
  EXPECT_EQ(server.pendingOutput(), 0u);
}

}  // namespace
