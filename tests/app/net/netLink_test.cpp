// The link: connecting and its overlay, sending in every state of the link, the wait overlay, the
// server's close, the connect failure with its reconnect dialog, and reconnects started from inside
// the connection's own events.
#include <gtest/gtest.h>

#include "NetFixture.h"
#include "app/common/cmd.h"
#include "engine/core/ReleasePool.h"

namespace nettest {
namespace {

constexpr std::uint32_t kAsk = 501;
constexpr std::uint32_t kAnswer = 502;

template <class Flag>
concept sendsWithFlag = requires(net& n, Flag flag) {
  n.sendPacket(1, "{}", flag);
};

class LinkTest : public NetFixture {
 protected:
  // Runs frames until the current client has failed its attempt (3 s of ticks), at most 40.
  void framesUntilFailure() {
    for (int i = 0; i < 40 && !ui->openDialog(); ++i) frame();
  }
  std::size_t statusCount(const std::string& name) const {
    std::size_t n = 0;
    for (const auto& s : scene->statuses) n += s == name;
    return n;
  }
};

TEST_F(LinkTest, ConnectShowsTheConnectingOverlayUntilTheLinkIsUpAndEmptiesTheLayerList) {
  useFlags(false);
  layer("Old");
  ASSERT_EQ(conn().layerCount(), 1u);
  connectToServer();

  EXPECT_EQ(conn().layerCount(), 0u);
  EXPECT_EQ(conn().heartBeatCount, net::MAX_BEATCOUNT_COUNT);
  ASSERT_EQ(ui->overlays.size(), 1u);
  const auto& overlay = *ui->overlays[0];
  EXPECT_FALSE(overlay.text.has_value());  // the overlay's own text
  EXPECT_EQ(overlay.parent.get(), scene);
  EXPECT_EQ(conn().connetNetLayer.get(), nullptr);  // gone with the connect; kept only as a weak handle
  EXPECT_TRUE(overlay.removed);
  // Made before the attempt started, so even a connect the system confirms at once takes it away.
  EXPECT_TRUE(overlay.clientIdleWhenMade);
  EXPECT_EQ(scene->statuses, (std::vector<std::string>{SocketTCP::EVENT_CONNECTED}));
  EXPECT_NE(conn().stream, nullptr);
}

TEST_F(LinkTest, SendWritesOneFrameAndTheWaitOverlayOnlyForTrue) {
  useFlags(false);
  connectToServer();
  server.reply(kAsk, kAnswer, "{ok=1}");

  conn().sendPacket(kAsk, "{a=1}");
  ASSERT_EQ(server.waitForCommand(kAsk), (Msg{kAsk, "{a=1}"}));
  EXPECT_EQ(ui->overlaysShown(), 0u);

  conn().sendPacket(kAsk, "{a=2}", true);
  ASSERT_EQ(ui->overlaysShown(), 1u);
  const auto& wait = *ui->overlays.back();
  EXPECT_EQ(wait.text, std::string("请稍候，正在加载中..."));
  EXPECT_EQ(wait.parent.get(), engine::Director::instance().getRunningScene());
  ASSERT_TRUE(server.waitForCommand(kAsk));
  deliver();  // the first answer is any bytes: the overlay goes
  EXPECT_EQ(ui->overlaysShown(), 0u);
  EXPECT_EQ(server.protocolErrors(), 0u);

  // Only a real bool asks for the overlay; the number 1 or the text "true" do not even compile.
  static_assert(!sendsWithFlag<int>);
  static_assert(!sendsWithFlag<const char*>);
  static_assert(sendsWithFlag<bool>);
}

TEST_F(LinkTest, DuringAFadeTheWaitOverlayGoesOnTheShownSceneAndMessagesOnTheNewOne) {
  useFlags(false);
  connectToServer();
  recordingScene* old = scene;
  auto* next = static_cast<recordingScene*>(shell->enterScene("scene", {}, "fade", 1));
  frame();  // the fade starts: the engine still shows the old scene
  ASSERT_EQ(engine::Director::instance().getRunningScene(), old);

  conn().sendPacket(kAsk, "{}", true);
  ASSERT_EQ(ui->overlaysShown(), 1u);
  EXPECT_EQ(ui->overlays.back()->parent.get(), old);

  server.send(kAnswer, "{x=1}");
  deliver();
  EXPECT_TRUE(old->messages.empty());
  EXPECT_EQ(next->messages, (std::vector<Msg>{{kAnswer, "{x=1}"}}));
}

TEST_F(LinkTest, SendWithoutAClientOnlyLogs) {
  useFlags(false);
  conn().sendPacket(kAsk, "{}", true);
  EXPECT_TRUE(loggedLine("socket isn't init yet!"));
  EXPECT_EQ(conn().socket, nullptr);
  EXPECT_TRUE(ui->overlays.empty());
}

TEST_F(LinkTest, AServerCloseIsNoticedAtTheNextSendWhichIsDroppedAndReconnects) {
  useFlags(false);
  connectToServer();
  server.closeClient();
  for (int i = 0; i < 20 && statusCount(SocketTCP::EVENT_CLOSED) == 0; ++i) readyFrame();
  EXPECT_EQ(scene->statuses, (std::vector<std::string>{SocketTCP::EVENT_CONNECTED, SocketTCP::EVENT_CLOSE,
                                                       SocketTCP::EVENT_CLOSED}));
  // Nothing reconnects by itself without the heartbeat.
  frames(100);
  EXPECT_EQ(server.clientCount(), 1u);
  const SocketTCP* lost = conn().socket.get();

  conn().sendPacket(kAsk, "{lost=1}", true);
  EXPECT_NE(conn().socket.get(), lost);
  EXPECT_EQ(scene->statuses.back(), SocketTCP::EVENT_OFFLINE);
  EXPECT_TRUE(loggedLine("catch event_close!"));
  for (int i = 0; i < 30 && !conn().socket->isConnect(); ++i) readyFrame();
  ASSERT_TRUE(server.waitForClients(2));
  EXPECT_TRUE(conn().socket->isConnect());

  // The command was dropped, not queued for the new link: the new link carries only what follows.
  conn().sendPacket(kAsk, "{after=1}");
  ASSERT_EQ(server.waitForCommand(kAsk, 1), (Msg{kAsk, "{after=1}"}));
  for (std::size_t c = 0; c < 2; ++c)
    for (const auto& m : server.received(c)) EXPECT_NE(m.body, "{lost=1}");
  // No wait overlay was left behind by the dropped command.
  EXPECT_EQ(ui->overlaysShown(), 0u);
}

TEST_F(LinkTest, ASendWhileConnectingIsDroppedAndTheAttemptStartsOver) {
  useFlags(false);
  ASSERT_TRUE(server.holdNewConnects());
  conn().connect(ScriptedGameServer::kHost, server.port());
  frames(2);
  const SocketTCP* first = conn().socket.get();
  ASSERT_FALSE(conn().socket->isConnect());
  ASSERT_EQ(ui->overlaysShown(), 1u);

  conn().sendPacket(kAsk, "{early=1}");
  EXPECT_NE(conn().socket.get(), first);
  EXPECT_FALSE(conn().socket->isConnect());
  // The old attempt's overlay went with its client; the new attempt has its own.
  ASSERT_EQ(ui->overlays.size(), 2u);
  EXPECT_TRUE(ui->overlays[0]->removed);
  EXPECT_FALSE(ui->overlays[1]->removed);
  EXPECT_EQ(ui->overlays[1]->socket.lock(), conn().socket);
}

TEST_F(LinkTest, AConnectFailureOpensTheDialogThatReconnectsByItselfElevenSecondsLater) {
  useFlags(false);
  server.stopListening();
  conn().connect(ScriptedGameServer::kHost, server.port());
  const double start = clock.now();
  framesUntilFailure();
  ASSERT_NE(ui->openDialog(), nullptr);
  EXPECT_NEAR(clock.now() - start, 3.0, 1e-6);
  EXPECT_EQ(scene->statuses,
            (std::vector<std::string>{SocketTCP::EVENT_CLOSE, SocketTCP::EVENT_CONNECT_FAILURE}));
  EXPECT_EQ(ui->overlaysShown(), 0u);

  const auto& d = *ui->openDialog();
  EXPECT_FALSE(d.text.has_value());  // the dialog asks its own "是否重连?"
  EXPECT_TRUE(d.mask);
  EXPECT_FALSE(d.modal);
  EXPECT_EQ(d.seconds, 10);
  const SocketTCP* failed = conn().socket.get();
  frames(109);
  EXPECT_EQ(conn().socket.get(), failed);
  frame();
  ASSERT_EQ(ui->confirmedAt.size(), 1u);
  EXPECT_NEAR(ui->confirmedAt[0] - d.openedAt, 11.0, 1e-6);
  EXPECT_EQ(ui->dialogs[0]->shown, (std::vector<int>{10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0}));
  EXPECT_NE(conn().socket.get(), failed);
  EXPECT_EQ(ui->overlaysShown(), 1u);  // the new attempt's connecting overlay

  // While the server stays away the cycle repeats: 3 s of trying, then a new dialog.
  framesUntilFailure();
  EXPECT_EQ(ui->dialogs.size(), 2u);
  ui->cancel(*ui->openDialog());
  const SocketTCP* last = conn().socket.get();
  frames(150);
  EXPECT_EQ(conn().socket.get(), last);  // cancel only closes the dialog
}

// Mended: a dialog of an attempt that failed must not tear down a connection that another path has
// opened since; its countdown ends without a reconnect.
TEST_F(LinkTest, AStaleReconnectDialogLeavesANewerConnectionAlone) {
  useFlags(false);
  ScriptedGameServer away;
  away.stopListening();
  conn().connect(ScriptedGameServer::kHost, away.port());
  framesUntilFailure();
  ASSERT_NE(ui->openDialog(), nullptr);

  // The player goes back to the login meanwhile, which reconnects elsewhere.
  conn().reconnect(std::string(ScriptedGameServer::kHost), server.port());
  for (int i = 0; i < 30 && !conn().socket->isConnect(); ++i) readyFrame();
  ASSERT_TRUE(conn().socket->isConnect());
  ASSERT_TRUE(server.waitForClients(1));
  const SocketTCP* live = conn().socket.get();

  frames(120);
  EXPECT_EQ(ui->confirmedAt.size(), 1u);
  EXPECT_EQ(conn().socket.get(), live);
  EXPECT_TRUE(conn().socket->isConnect());
  server.pump();
  EXPECT_FALSE(server.clientGone(0));
  EXPECT_EQ(server.clientCount(), 1u);
}

// Mended: a reconnect from inside a message handler must not free the client whose read tick is
// delivering, and the frames already read from the old link are still handed on.
TEST_F(LinkTest, AReconnectFromInsideTheWalkKeepsCuttingTheOldBuffer) {
  useFlags(true);
  connectToServer();
  probeLayer* mover = layer("Mover");
  probeLayer* after = layer("After");
  mover->behave = [](probeLayer&, int msg, const std::string&) {
    if (msg == static_cast<int>(kAnswer)) net::getInstance().reconnect();
    return false;
  };
  server.sendRaw(ScriptedGameServer::encode(kAnswer, "{move=1}") +
                 ScriptedGameServer::encode(kAsk, "{rest=1}"));
  const SocketTCP* old = conn().socket.get();
  deliver();

  EXPECT_NE(conn().socket.get(), old);
  // The reconnect emptied the list, so the layer after the mover missed the first message; the frame
  // behind it in the same read still reached the scene.
  EXPECT_TRUE(after->messages.empty());
  EXPECT_EQ(scene->messages, (std::vector<Msg>{{kAnswer, "{move=1}"}, {kAsk, "{rest=1}"}}));
  EXPECT_EQ(mover->messages.size(), 1u);

  for (int i = 0; i < 30 && !conn().socket->isConnect(); ++i) readyFrame();
  ASSERT_TRUE(server.waitForClients(2));
  ASSERT_TRUE(server.waitForClientGone(0));
  // One heartbeat, on the new link only.
  const double up = clock.now();
  while (clock.now() - up < 3.05) frame();
  server.pumpUntil([&] { return server.received(1).size() >= 1; });
  EXPECT_EQ(server.received(1), (std::vector<Msg>{{ScriptedGameServer::CMD_PING, "{}"}}));
}

// A scene that reconnects from inside the connected event (a socket event of the client that is
// being replaced) leaves exactly one live client with one heartbeat.
TEST_F(LinkTest, AReconnectFromInsideAConnectionEventLeavesOneClientAndOneHeartbeat) {
  useFlags(true);
  bool moved = false;
  scene->onStatusDo = [&](const engine::Event& e) {
    if (e.name == SocketTCP::EVENT_CONNECTED && !moved) {
      moved = true;
      net::getInstance().reconnect();
    }
  };
  conn().connect(ScriptedGameServer::kHost, server.port());
  for (int i = 0; i < 60 && (statusCount(SocketTCP::EVENT_CONNECTED) < 2); ++i) readyFrame();
  ASSERT_EQ(statusCount(SocketTCP::EVENT_CONNECTED), 2u);
  ASSERT_TRUE(server.waitForClients(2));
  ASSERT_TRUE(server.waitForClientGone(0));

  const double up = clock.now();
  while (clock.now() - up < 6.05) frame();
  server.pumpUntil([&] { return server.received(1).size() >= 2; });
  EXPECT_EQ(server.received(1).size(), 2u);  // two beats in 6 s: one timer
  EXPECT_TRUE(server.received(0).empty());
}

TEST_F(LinkTest, GarbageBeforeAFrameCostsNothingButTheGarbage) {
  useFlags(false);
  connectToServer();
  probeLayer* l = layer("L");
  server.sendRaw("\x01\x02junk\xAA\x07" + ScriptedGameServer::encode(kAnswer, "{after='garbage'}"));
  deliver();
  EXPECT_EQ(scene->messages, (std::vector<Msg>{{kAnswer, "{after='garbage'}"}}));
  EXPECT_EQ(l->messages, scene->messages);
  EXPECT_EQ(conn().socket.get() != nullptr && conn().socket->isConnect(), true);
}

TEST_F(LinkTest, WithoutACurrentSceneAMessageReachesNoLayer) {
  useFlags(false);
  connectToServer();
  probeLayer* l = layer("L");
  // No shell and no scene running: nothing is current (the scene the engine runs would be).
  shell.reset();
  engine::Director::instance().reset();
  conn().dispatchMessage(kAnswer, "{}");
  EXPECT_TRUE(l->messages.empty());
  EXPECT_TRUE(loggedLine("current scene is not init!"));
}

TEST_F(LinkTest, CloseLetsTheClientGoSilently) {
  useFlags(true);
  connectToServer();
  conn().sendPacket(kAsk, "{}", true);
  ASSERT_EQ(ui->overlaysShown(), 1u);
  const std::size_t seen = scene->statuses.size();
  conn().close();
  EXPECT_EQ(ui->overlaysShown(), 0u);
  EXPECT_FALSE(conn().heartBeatHandler);
  EXPECT_EQ(scene->statuses.size(), seen);  // its close event reached nobody
  ASSERT_TRUE(server.waitForClientGone());
  frames(100);
  EXPECT_EQ(server.clientCount(), 1u);
}

}  // namespace
}  // namespace nettest
