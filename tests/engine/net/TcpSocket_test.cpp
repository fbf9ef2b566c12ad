#include "engine/net/TcpSocket.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "support/ScriptedGameServer.h"

namespace {

using engine::TcpSocket;
using Status = TcpSocket::Status;
using testsupport::ScriptedGameServer;

// Asks the socket to connect until the attempt is decided, waiting on its readiness (bounded).
Status connectUntilDecided(TcpSocket& s, const std::string& host, std::uint16_t port) {
  Status st = s.connect(host, port);
  for (int i = 0; i < 40 && st == Status::InProgress; ++i) {
    s.poll(50, TcpSocket::Interest::Write);
    st = s.connect(host, port);
  }
  return st;
}

// Reads until `want` bytes have arrived or the stream reports something other than bytes.
Status receiveAtLeast(TcpSocket& s, std::string& out, std::size_t want) {
  for (int i = 0; i < 40 && out.size() < want; ++i) {
    s.poll(50, TcpSocket::Interest::Read);
    Status st = s.receive(out);
    if (st != Status::Ok && st != Status::WouldBlock) return st;
  }
  return out.size() >= want ? Status::Ok : Status::WouldBlock;
}

Status receiveUntilEnd(TcpSocket& s, std::string& out) {
  for (int i = 0; i < 40; ++i) {
    s.poll(50, TcpSocket::Interest::Read);
    Status st = s.receive(out);
    if (st != Status::Ok && st != Status::WouldBlock) return st;
  }
  return Status::WouldBlock;
}

class TcpSocketTest : public ::testing::Test {
 protected:
  ScriptedGameServer server;
  TcpSocket socket;

  void connectToServer() {
    ASSERT_EQ(connectUntilDecided(socket, ScriptedGameServer::kHost, server.port()), Status::Ok);
    ASSERT_TRUE(server.waitForClients(1));
  }
};

TEST_F(TcpSocketTest, ConnectsThenReportsAlreadyConnected) {
  connectToServer();
  EXPECT_TRUE(socket.isConnected());
  EXPECT_EQ(socket.connect(ScriptedGameServer::kHost, server.port()), Status::AlreadyConnected);
}

TEST_F(TcpSocketTest, CarriesBytesBothWays) {
  connectToServer();
  const std::string frame = ScriptedGameServer::encode(7, "{a=1}");
  std::size_t written = 0;
  ASSERT_EQ(socket.send(frame, written), Status::Ok);
  EXPECT_EQ(written, frame.size());
  auto got = server.waitForMessage();
  ASSERT_TRUE(got);
  EXPECT_EQ(got->msg, 7u);
  EXPECT_EQ(got->body, "{a=1}");

  server.send(8, "{b=2}");
  ASSERT_TRUE(server.flush());
  std::string in;
  ASSERT_EQ(receiveAtLeast(socket, in, 22), Status::Ok);
  EXPECT_EQ(in, ScriptedGameServer::encode(8, "{b=2}"));
  EXPECT_EQ(socket.receive(in), Status::WouldBlock);
  EXPECT_EQ(server.protocolErrors(), 0u);
}

// The last bytes before a peer's close are handed out first; the end comes with the next call.
TEST_F(TcpSocketTest, DeliversFinalBytesBeforeReportingTheClose) {
  connectToServer();
  server.closeMidFrame(5, "{bye}", 10);
  ASSERT_TRUE(server.flush());
  ASSERT_TRUE(server.clientGone());
  std::string in;
  EXPECT_EQ(receiveUntilEnd(socket, in), Status::Closed);
  EXPECT_EQ(in, ScriptedGameServer::encode(5, "{bye}").substr(0, 10));
  EXPECT_EQ(socket.receive(in), Status::Closed);
}

TEST_F(TcpSocketTest, SendingIntoABrokenLinkReportsClosedWithoutSignal) {
  connectToServer();
  server.closeClient();
  std::string in;
  ASSERT_EQ(receiveUntilEnd(socket, in), Status::Closed);
  // The first write may still be taken by the system; the peer's reset then fails the next ones. A
  // SIGPIPE here would end the test program.
  Status st = Status::Ok;
  for (int i = 0; i < 40 && st == Status::Ok; ++i) {
    std::size_t written = 0;
    st = socket.send("0123456789", written);
    socket.poll(50, TcpSocket::Interest::Read);
  }
  EXPECT_EQ(st, Status::Closed);
  EXPECT_FALSE(socket.error().empty());
}

TEST_F(TcpSocketTest, AConnectThatIsNeverAnsweredStaysInProgress) {
  ASSERT_TRUE(server.holdNewConnects());
  EXPECT_EQ(socket.connect(ScriptedGameServer::kHost, server.port()), Status::InProgress);
  EXPECT_EQ(socket.connect(ScriptedGameServer::kHost, server.port()), Status::InProgress);
  std::size_t written = 0;
  EXPECT_EQ(socket.send("x", written), Status::NotConnected);
  std::string in;
  EXPECT_EQ(socket.receive(in), Status::NotConnected);
}

struct FailCase {
  const char* name;
  std::string host;
};

TEST(TcpSocketFailure, ConnectFailuresAreFinal) {
  ScriptedGameServer server;
  const std::uint16_t port = server.port();
  server.stopListening();
  const FailCase cases[] = {
      {"refused on IPv4", "127.0.0.1"},
      {"refused on IPv6 loopback", "::1"},
      {"no host", ""},
  };
  for (const auto& c : cases) {
    TcpSocket s;
    EXPECT_EQ(connectUntilDecided(s, c.host, port), Status::Failed) << c.name;
    EXPECT_FALSE(s.error().empty()) << c.name;
    EXPECT_EQ(s.connect(c.host, port), Status::Failed) << c.name;
    std::size_t written = 0;
    EXPECT_EQ(s.send("x", written), Status::NotConnected) << c.name;
  }
}

// A listener on the IPv6 loopback, made here because the scripted server speaks IPv4 only.
TEST(TcpSocketFailure, ConnectsOverIPv6Loopback) {
  int l = ::socket(AF_INET6, SOCK_STREAM | SOCK_CLOEXEC, 0);
  ASSERT_GE(l, 0);
  sockaddr_in6 a{};
  a.sin6_family = AF_INET6;
  a.sin6_addr = in6addr_loopback;
  if (::bind(l, reinterpret_cast<sockaddr*>(&a), sizeof(a)) != 0 || ::listen(l, 4) != 0) {
    ::close(l);
    GTEST_SKIP() << "no IPv6 loopback here";
  }
  socklen_t len = sizeof(a);
  ::getsockname(l, reinterpret_cast<sockaddr*>(&a), &len);
  TcpSocket s;
  EXPECT_EQ(connectUntilDecided(s, "::1", ntohs(a.sin6_port)), Status::Ok);
  ::close(l);
}

// "localhost" is a name: it is looked up (here in the hosts file), and an address of it that refuses
// gives way to the next one.
TEST_F(TcpSocketTest, ConnectsByLocalName) {
  EXPECT_EQ(connectUntilDecided(socket, "localhost", server.port()), Status::Ok);
}

TEST_F(TcpSocketTest, AClosedSocketNeverTouchesALaterDescriptor) {
  connectToServer();
  socket.close();
  socket.close();  // twice is harmless
  // A second connection very likely gets the number the first one released.
  TcpSocket later;
  ASSERT_EQ(connectUntilDecided(later, ScriptedGameServer::kHost, server.port()), Status::Ok);
  ASSERT_TRUE(server.waitForClients(2));
  server.send(1, "{}", 1);
  ASSERT_TRUE(server.flush());
  later.poll(1000, TcpSocket::Interest::Read);

  std::string stolen;
  std::size_t written = 0;
  EXPECT_EQ(socket.receive(stolen), Status::Closed);
  EXPECT_EQ(socket.send("x", written), Status::Closed);
  EXPECT_EQ(socket.connect(ScriptedGameServer::kHost, server.port()), Status::Closed);
  EXPECT_FALSE(socket.poll().readable);
  EXPECT_TRUE(stolen.empty());

  std::string in;
  EXPECT_EQ(receiveAtLeast(later, in, 19), Status::Ok);
  EXPECT_EQ(in.size(), 19u);
}

TEST_F(TcpSocketTest, ShutdownEndsTheStreamForTheReader) {
  connectToServer();
  socket.shutdown();
  std::string in;
  EXPECT_EQ(receiveUntilEnd(socket, in), Status::Closed);
  EXPECT_TRUE(server.waitForClientGone());
}

}  // namespace
