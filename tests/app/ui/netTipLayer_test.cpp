/*
 * Checks the waiting overlay tied to a socket client: it covers the screen, swallows touches and
 * goes away on certain events of that client. Clients connect to a scripted server on loopback,
 * and frames are run until the wanted event has come or a limit is reached. Besides the overlay
 * itself, the tests watch the client's listeners, since an overlay that goes must take its three
 * along. Weak references tell whether an overlay is really destroyed, without keeping it alive.
 */
#include "app/ui/netTipLayer.h"

#include <functional>
#include <memory>

#include "UiSceneFixture.h"
#include "app/common/constants.h"
#include "engine/layout/Timeline.h"
#include "engine/ui/Text.h"
#include "framework/net/SocketTCP.h"
#include "support/ScriptedGameServer.h"

namespace {

using testsupport::ScriptedGameServer;

class NetTipLayerTest : public UiSceneFixture {
 public:  // the cases of the event table drive the fixture
  std::shared_ptr<SocketTCP> makeClient(int port) {
    return SocketTCP::create(app.director().getScheduler(), ScriptedGameServer::kHost, port);
  }
  // Frames of the main loop until `done`, each after the socket (and the server) had a bounded wait
  // for readiness; false when it never came.
  bool runUntil(const std::shared_ptr<SocketTCP>& client, const std::function<bool()>& done) {
    // At most 60 frames, so an event that never comes fails the test instead of hanging it. The
    // server is pumped in the same loop because both ends run on this thread.
    for (int i = 0; i < 60 && !done(); ++i) {
      server.pump();
      if (client->tcp) {
        // A pending TCP connect reports its completion as writability, so the wait is for writing
        // until the client is connected and for reading afterwards.
        client->tcp->poll(200, client->isConnect() ? engine::TcpSocket::Interest::Read
                                                   : engine::TcpSocket::Interest::Write);
      }
      app.step(SocketTCP::SOCKET_TICK_TIME);
    }
    return done();
  }
  // Looks at the three events an overlay listens to. It can't tell whose listener it finds, so it
  // suits clients on which the test registered none itself.
  std::size_t listenersOn(const std::shared_ptr<SocketTCP>& client) {
    std::size_t n = 0;
    for (const char* name :
         {SocketTCP::EVENT_DATA, SocketTCP::EVENT_CONNECTED, SocketTCP::EVENT_CONNECT_FAILURE})
      n += client->hasEventListener(name);
    return n;
  }

  ScriptedGameServer server;
};

TEST_F(NetTipLayerTest, TheOverlayCoversTheScreenAndTakesEveryTouch) {
  addGround();
  auto client = makeClient(server.port());
  netTipLayer* overlay = netTipLayer::show(client, scene.get(), netTipLayer::WAIT_TEXT);
  ASSERT_NE(overlay, nullptr);
  EXPECT_EQ(overlay->getLocalZOrder(), ZORDER_TIP);
  auto* text = dynamic_cast<engine::Text*>(engine::findByTag(overlay->getLayout(), netTipLayer::TAG_TEXT));
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->getString(), "请稍候，正在加载中...");
  engine::Timeline* timeline = engine::Timeline::of(overlay->getLayout());
  ASSERT_NE(timeline, nullptr);
  EXPECT_TRUE(timeline->isPlaying());
  EXPECT_TRUE(timeline->isLooping());
  // Two touches near opposite corners; if either got through to the ground, it would show up in
  // log.
  app.touchAt(engine::Vec2(30, 30));
  app.touchAt(engine::Vec2(1250, 700));
  EXPECT_TRUE(log.empty());
  // Without a text the layout's own stays.
  netTipLayer* connecting = netTipLayer::show(client, scene.get());
  auto* own = dynamic_cast<engine::Text*>(engine::findByTag(connecting->getLayout(), netTipLayer::TAG_TEXT));
  EXPECT_FALSE(own->getString().empty());
  EXPECT_NE(own->getString(), netTipLayer::WAIT_TEXT);
}

// Each event of the client, brought about for real on loopback.
TEST_F(NetTipLayerTest, WhichEventsOfItsClientRemoveIt) {
  // before brings the client into the state the overlay is shown in and may be empty. cause then
  // makes the event happen and returns false if it didn't come in time.
  struct Case {
    const char* event;
    std::function<void(NetTipLayerTest&, std::shared_ptr<SocketTCP>&)> before;  // up to the overlay
    std::function<bool(NetTipLayerTest&, std::shared_ptr<SocketTCP>&)> cause;   // true once it happened
    bool removes;
  };
  auto connectFirst = [](NetTipLayerTest& t, std::shared_ptr<SocketTCP>& c) {
    c->connect();
    ASSERT_TRUE(t.runUntil(c, [&] { return c->isConnect(); }));
    // The server must have taken the connection too, otherwise there would be no client yet for it
    // to send to or close.
    ASSERT_TRUE(t.server.waitForClients(1));
  };
  // The test hears every event of the client too; those listeners are not the overlay's.
  std::vector<std::string> heard;
  const Case cases[] = {
      {"SOCKET_TCP_CONNECTED", nullptr,
       [](NetTipLayerTest& t, std::shared_ptr<SocketTCP>& c) {
         c->connect();
         return t.runUntil(c, [&] { return c->isConnect(); });
       },
       true},
      {"SOCKET_TCP_DATA", connectFirst,
       [](NetTipLayerTest& t, std::shared_ptr<SocketTCP>& c) {
         t.server.send(ScriptedGameServer::CMD_PING, "{}");
         t.server.flush();
         // Waits for the effect rather than the event: the overlay count for this client has to
         // fall to 0.
         return t.runUntil(c, [&] { return netTipLayer::countFor(c.get()) == 0; });
       },
       true},
      {"SOCKET_TCP_CLOSE and SOCKET_TCP_CLOSED", connectFirst,
       [&heard](NetTipLayerTest& t, std::shared_ptr<SocketTCP>& c) {
         t.server.closeClient();
         // Waits for the later of the two events, so both have been dispatched before the overlay
         // is checked.
         return t.runUntil(c, [&] { return !heard.empty() && heard.back() == SocketTCP::EVENT_CLOSED; });
       },
       false},
      {"SOCKET_TCP_CLOSE by a user", connectFirst,
       [](NetTipLayerTest&, std::shared_ptr<SocketTCP>& c) {
         c->close();
         return true;
       },
       false},
      // Last: the server stops listening for good.
      {"SOCKET_TCP_CONNECT_FAILURE",
       [](NetTipLayerTest& t, std::shared_ptr<SocketTCP>&) { t.server.stopListening(); },
       [&heard](NetTipLayerTest& t, std::shared_ptr<SocketTCP>& c) {
         c->connect();
         return t.runUntil(
             c, [&] { return !heard.empty() && heard.back() == SocketTCP::EVENT_CONNECT_FAILURE; });
       },
       true},
  };
  for (const Case& c : cases) {
    // The list is shared by all cases. An entry left from an earlier client could end a wait at
    // once, before this client's event had happened.
    heard.clear();
    auto client = makeClient(server.port());
    for (const char* name : {SocketTCP::EVENT_CONNECTED, SocketTCP::EVENT_DATA, SocketTCP::EVENT_CLOSE,
                             SocketTCP::EVENT_CLOSED, SocketTCP::EVENT_CONNECT_FAILURE}) {
      // The name is captured by value, since the loop variable changes with each registration.
      client->addEventListener(name, [&heard, name](const engine::Event&) { heard.push_back(name); });
    }
    if (c.before) c.before(*this, client);
    // Taken after before and ahead of show, so it counts the test's own listeners and any
    // difference from it is the overlay's.
    const std::size_t own = client->listenerCount();
    engine::WeakRef<netTipLayer> overlay(netTipLayer::show(client, scene.get()));
    EXPECT_EQ(client->listenerCount(), own + 3);
    ASSERT_TRUE(c.cause(*this, client)) << c.event;
    app.step(0);
    // Checks both directions: the overlay must be gone where removes is true and must still be
    // there where it is false.
    EXPECT_EQ(overlay.get() == nullptr, c.removes) << c.event;
    EXPECT_EQ(client->listenerCount() == own, c.removes) << c.event;
    // Overlays that outlive their event are removed by hand, so the last check covers this way of
    // going as well.
    if (netTipLayer* left = overlay.get()) left->removeFromParent();
    app.step(0);
    EXPECT_EQ(client->listenerCount(), own) << c.event << ": a removed overlay leaves no listener";
    client->close();
  }
}

// Two overlays share one client and a third belongs to another. removeFor has to take both of the
// first and leave the third, so it must match by client, not by scene.
TEST_F(NetTipLayerTest, ClosingTheClientThroughTheConnectionRemovesItsOverlaysOnly) {
  auto mine = makeClient(server.port());
  auto other = makeClient(server.port());
  engine::WeakRef<netTipLayer> a(netTipLayer::show(mine, scene.get()));
  engine::WeakRef<netTipLayer> b(netTipLayer::show(mine, scene.get(), netTipLayer::WAIT_TEXT));
  engine::WeakRef<netTipLayer> c(netTipLayer::show(other, scene.get()));
  netTipLayer::removeFor(mine.get());
  app.step(0);
  EXPECT_EQ(a.get(), nullptr);
  EXPECT_EQ(b.get(), nullptr);
  EXPECT_NE(c.get(), nullptr);
  EXPECT_EQ(listenersOn(mine), 0u);
  EXPECT_EQ(netTipLayer::countFor(other.get()), 1u);
}

TEST_F(NetTipLayerTest, AnOverlayThatGoesWithItsSceneTakesItsListenersAlong) {
  auto client = makeClient(server.port());
  netTipLayer::show(client, scene.get());
  ASSERT_EQ(listenersOn(client), 3u);
  auto next = engine::Scene::create();
  app.director().replaceScene(next.get());
  // Drops the fixture's own reference; while it was held, the replaced scene and the overlay in it
  // would stay alive and keep listening.
  scene.reset();
  app.step(0);
  app.step(0);
  EXPECT_EQ(listenersOn(client), 0u);
  EXPECT_EQ(netTipLayer::countFor(client.get()), 0u);
  // Events afterwards reach nothing that is gone.
  client->dispatchEvent(SocketTCP::EVENT_DATA);
}

}  // namespace
