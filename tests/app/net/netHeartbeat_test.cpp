// The heartbeat: a beat every 3 s in builds that update themselves, the credit that each beat spends
// and each CMD_PING answer renews, and the reconnect at the fourth unanswered beat.
#include <gtest/gtest.h>

#include "NetFixture.h"
#include "app/common/cmd.h"

namespace nettest {
namespace {

using engine::Logger;
using engine::LogLevel;

class HeartbeatTest : public NetFixture {
 protected:
  // Frames until `seconds` have passed since the link came up.
  void runUntil(double seconds) {
    while (clock.now() - connectedAt < seconds - 1e-6) frame();
  }
  std::size_t pingsFrom(std::size_t client) {
    server.pump();
    std::size_t n = 0;
    for (const auto& m : server.received(client)) n += m.msg == ScriptedGameServer::CMD_PING;
    return n;
  }
};

TEST_F(HeartbeatTest, AServerAnsweringEveryBeatKeepsTheCreditBetweenThreeAndTwo) {
  useFlags(true);
  server.answerPing(true);
  connectToServer();
  std::vector<int> credit;
  for (int beat = 1; beat <= 5; ++beat) {
    runUntil(3.0 * beat);
    credit.push_back(conn().heartBeatCount);
    ASSERT_TRUE(server.waitForCommand(ScriptedGameServer::CMD_PING));
    deliver();
    credit.push_back(conn().heartBeatCount);
  }
  EXPECT_EQ(credit, (std::vector<int>{2, 3, 2, 3, 2, 3, 2, 3, 2, 3}));
  EXPECT_EQ(server.clientCount(), 1u);
  for (const auto& m : server.received()) EXPECT_EQ(m, (Msg{ScriptedGameServer::CMD_PING, "{}"}));
  // The answers renew the credit only: nothing reached the scene, and no overlay waited on them.
  EXPECT_TRUE(scene->messages.empty());
  EXPECT_EQ(ui->overlaysShown(), 0u);
}

TEST_F(HeartbeatTest, BeatsAndTheirAnswersAreDebugLinesOnly) {
  useFlags(true);
  server.answerPing(true);
  connectToServer();
  for (LogLevel level : {LogLevel::Info, LogLevel::Debug}) {
    Logger::setLevel(level);
    logged.clear();
    for (int beat = 1; beat <= 2; ++beat) {
      runUntil(3.0 * beat + (level == LogLevel::Debug ? 6.0 : 0.0));
      ASSERT_TRUE(server.waitForCommand(ScriptedGameServer::CMD_PING));
      deliver();
    }
    if (level == LogLevel::Info) {
      EXPECT_TRUE(logged.empty()) << logged.front();
    } else {
      EXPECT_TRUE(loggedLine("sendPacket msg: 99"));
      EXPECT_TRUE(loggedLine("onData"));
    }
  }
  // A message among the answers is an information line again.
  Logger::setLevel(LogLevel::Info);
  logged.clear();
  server.send(ScriptedGameServer::CMD_PING, "{}");
  server.send(7, "{a=1}");
  deliver();
  EXPECT_TRUE(loggedLine("onData"));
}

TEST_F(HeartbeatTest, ASilentServerIsLeftAtTheFourthBeatTwelveSecondsIn) {
  useFlags(true);
  server.setSilent(true);
  connectToServer();
  const SocketTCP* first = conn().socket.get();
  std::vector<int> credit;
  for (int beat = 1; beat <= 3; ++beat) {
    runUntil(3.0 * beat);
    credit.push_back(conn().heartBeatCount);
  }
  EXPECT_EQ(credit, (std::vector<int>{2, 1, 0}));
  runUntil(11.9);
  EXPECT_EQ(conn().socket.get(), first);
  frame();
  EXPECT_NE(conn().socket.get(), first);
  EXPECT_NEAR(clock.now() - connectedAt, 12.0, 1e-6);
  EXPECT_TRUE(loggedLine("重连逻辑处理"));
  EXPECT_EQ(scene->statuses.back(), SocketTCP::EVENT_OFFLINE);
  EXPECT_EQ(conn().heartBeatCount, net::MAX_BEATCOUNT_COUNT);
  EXPECT_EQ(pingsFrom(0), 4u);
  ASSERT_TRUE(server.waitForClients(2));
  ASSERT_TRUE(server.waitForClientGone(0));
}

TEST_F(HeartbeatTest, PingAnswersGoNowhereAndNeverRaiseTheCreditAboveThree) {
  useFlags(true);
  connectToServer();
  probeLayer* l = layer("L");
  server.send(ScriptedGameServer::CMD_PING, "{}");
  server.send(ScriptedGameServer::CMD_PING, "{}");
  deliver();
  EXPECT_EQ(conn().heartBeatCount, 3);
  EXPECT_TRUE(scene->messages.empty());
  EXPECT_TRUE(l->messages.empty());

  runUntil(3.0);
  EXPECT_EQ(conn().heartBeatCount, 2);
  server.send(ScriptedGameServer::CMD_PING, "{}");
  server.send(ScriptedGameServer::CMD_PING, "{}");
  deliver();
  EXPECT_EQ(conn().heartBeatCount, 3);
}

// A beat that finds the link already lost reconnects from inside its send, which restores the credit;
// the beat then still counts against the new connection.
TEST_F(HeartbeatTest, ABeatOnALostLinkReconnectsAndTheNewLinkStartsWithTwo) {
  useFlags(true);
  connectToServer();
  server.closeClient();
  for (int i = 0; i < 20 && scene->statuses.back() != SocketTCP::EVENT_CLOSED; ++i) readyFrame();
  const SocketTCP* lost = conn().socket.get();
  runUntil(3.0);
  EXPECT_NE(conn().socket.get(), lost);
  EXPECT_EQ(conn().heartBeatCount, 2);
  EXPECT_EQ(conn().heartBeatHandler, engine::TimerId{});  // the new link's heartbeat starts when it is up
}

TEST_F(HeartbeatTest, WithoutAutopatchThereIsNoHeartbeat) {
  useFlags(false);
  server.setSilent(true);
  connectToServer();
  runUntil(15.0);
  EXPECT_EQ(pingsFrom(0), 0u);
  EXPECT_EQ(server.clientCount(), 1u);
  EXPECT_FALSE(conn().heartBeatHandler);
}

}  // namespace
}  // namespace nettest
