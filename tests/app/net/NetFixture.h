// The connection under test against the scripted game server: a fresh run with a shell whose current
// scene records what reaches it, stand-ins for the dialogs and overlays that behave as the real ones
// do towards the connection, and a frame loop driven by manual time.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "../GameRunFixture.h"
#include "app/common/baseScene.h"
#include "app/common/net.h"
#include "app/common/netUiHooks.h"
#include "config.h"
#include "engine/core/Clock.h"
#include "engine/core/EventSource.h"
#include "engine/core/RefCounted.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "framework/mvc/AppBase.h"
#include "framework/net/SocketTCP.h"
#include "framework/scheduler.h"
#include "support/ScriptedGameServer.h"

namespace nettest {

using testsupport::ScriptedGameServer;
using Msg = ScriptedGameServer::Message;
using Interest = engine::TcpSocket::Interest;

// A scene that writes down every message and connection event it is handed.
class recordingScene : public baseScene {
 public:
  std::vector<Msg> messages;
  std::vector<std::string> statuses;
  std::vector<std::string>* visits = nullptr;  // shared with the layers, to see the order of the walk
  std::function<void(const engine::Event&)> onStatusDo;

  void onRecive(int msg, const std::string& data) override {
    messages.push_back({static_cast<std::uint32_t>(msg), data});
    if (visits) visits->push_back("scene");
  }
  void onStatus(const engine::Event& event) override {
    statuses.push_back(event.name);
    if (onStatusDo) onStatusDo(event);
  }
};

// A registered layer whose handler does what the test says.
class probeLayer : public engine::Layer, public netListener {
 public:
  explicit probeLayer(std::string label) : label(std::move(label)) { setName(this->label); }
  std::string label;
  std::vector<Msg> messages;
  std::vector<std::string>* visits = nullptr;
  std::function<bool(probeLayer& self, int msg, const std::string& data)> behave;

  bool onRecive(int msg, const std::string& data) override {
    messages.push_back({static_cast<std::uint32_t>(msg), data});
    if (visits) visits->push_back(label);
    return behave ? behave(*this, msg, data) : false;
  }
};

// Overlays, the confirm dialog and the tip as the connection sees them: an overlay is a node on its
// parent that listens on its client and goes at the client's next data, connect or connect failure, or
// when the connection lets the client go; the dialog is a single instance with a once-a-second
// countdown that confirms by itself after it reached 0.
class recordingUi : public netUiHooks {
 public:
  struct overlay {
    engine::WeakRef<engine::Node> node;
    std::weak_ptr<SocketTCP> socket;
    std::optional<std::string> text;
    engine::WeakRef<engine::Node> parent;
    bool clientIdleWhenMade = false;  // the client had not started its attempt when the overlay came
    std::vector<engine::ListenerId> listeners;
    bool removed = false;
  };
  struct dialog {
    std::optional<std::string> text;
    std::function<void()> yes, no;
    bool mask = false, modal = false;
    std::optional<int> seconds;
    std::vector<int> shown;  // the countdown numbers as they were shown
    engine::TimerId countdown;
    bool open = true;
    double openedAt = 0;
  };
  struct tip {
    std::string text;
    engine::WeakRef<engine::Node> parent;
    int z;
  };

  explicit recordingUi(const engine::Clock& clock) : clock(clock) {}
  ~recordingUi() override {
    for (auto& d : dialogs) unscheduleGlobal(d->countdown);
  }

  engine::WeakRef<engine::Node> netTipLayer(engine::Node* parent, const std::shared_ptr<SocketTCP>& socket,
                                            const std::optional<std::string>& msg) override {
    auto o = std::make_shared<overlay>();
    auto node = engine::Layer::create();
    parent->addChild(node.get(), 3);
    o->node = node;
    o->socket = socket;
    o->text = msg;
    o->parent = parent;
    o->clientIdleWhenMade = socket->tcp == nullptr;
    for (const char* name :
         {SocketTCP::EVENT_DATA, SocketTCP::EVENT_CONNECTED, SocketTCP::EVENT_CONNECT_FAILURE}) {
      o->listeners.push_back(
          socket->addEventListener(name, [this, raw = o.get()](const engine::Event&) { drop(*raw); }));
    }
    overlays.push_back(o);
    return o->node;
  }
  void removeNetTipLayers(const SocketTCP& socket) override {
    for (auto& o : overlays)
      if (o->socket.lock().get() == &socket) drop(*o);
  }
  void warnTip(const std::optional<std::string>& msg, std::function<void()> callbackT,
               std::function<void()> callbackF, screenForm form,
               std::optional<int> secends) override {
    if (auto* old = openDialog()) close(*old);
    auto d = std::make_shared<dialog>();
    d->text = msg;
    d->yes = std::move(callbackT);
    d->no = std::move(callbackF);
    d->mask = form.mask;
    d->modal = form.modal;
    d->seconds = secends;
    d->openedAt = clock.now();
    if (secends) {
      int left = *secends;
      d->shown.push_back(left);
      d->countdown = scheduleGlobal(
          [this, raw = d.get(), left](double) mutable {
            if (left == 0) {
              unscheduleGlobal(raw->countdown);
              confirm(*raw);
              return;
            }
            raw->shown.push_back(--left);
          },
          1);
    }
    dialogs.push_back(d);
  }
  void tipLayer(engine::Node* parent, const std::string& msg, int zOrder) override {
    tips.push_back({msg, parent, zOrder});
  }

  dialog* openDialog() {
    for (auto& d : dialogs)
      if (d->open) return d.get();
    return nullptr;
  }
  void confirm(dialog& d) {
    auto yes = d.yes;
    close(d);
    confirmedAt.push_back(clock.now());
    if (yes) yes();
  }
  void cancel(dialog& d) {
    auto no = d.no;
    close(d);
    if (no) no();
  }
  std::size_t overlaysShown() const {
    std::size_t n = 0;
    for (auto& o : overlays)
      if (!o->removed) ++n;
    return n;
  }

  std::vector<std::shared_ptr<overlay>> overlays;
  std::vector<std::shared_ptr<dialog>> dialogs;
  std::vector<tip> tips;
  std::vector<double> confirmedAt;

 private:
  void close(dialog& d) {
    d.open = false;
    unscheduleGlobal(d.countdown);
  }
  void drop(overlay& o) {
    if (o.removed) return;
    o.removed = true;
    if (auto s = o.socket.lock())
      for (auto id : o.listeners) s->removeEventListener(id);
    if (auto* n = o.node.get()) n->removeFromParent();
  }
  const engine::Clock& clock;
};

class NetFixture : public GameRunFixture {
 protected:
  void SetUp() override {
    GameRunFixture::SetUp();
    shell = std::make_unique<AppBase>();
    shell->registerScene("scene", [this](const std::any&) {
      auto s = engine::make<recordingScene>();
      s->visits = &visits;
      return engine::Ref<engine::Scene>(s);
    });
    scene = static_cast<recordingScene*>(shell->enterScene("scene"));
    ui = std::make_shared<recordingUi>(clock);
    conn().setUiHooks(ui);
    frame(0);  // the engine shows the scene from its next frame
  }
  void TearDown() override {
    conn().resetForTesting();
    ui.reset();
    layers.clear();
    shell.reset();
    GameRunFixture::TearDown();
  }

  static net& conn() { return net::getInstance(); }
  void useFlags(bool autopatch, bool release = false) { ASSERT_TRUE(setBuildFlags({4, autopatch, release})); }

  // One frame of manual time on the engine's loop (timers of the clients, heartbeat, countdowns).
  void frame(double dt = SocketTCP::SOCKET_TICK_TIME) {
    clock.advance(dt);
    engine::Director::instance().update(dt);
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) frame();
  }
  // One frame after the client's socket is ready (bounded wait), the server having done its part.
  void readyFrame() {
    server.pump();
    if (auto& s = conn().socket; s && s->tcp && s->tcp->isOpen())
      s->tcp->poll(2000, s->isConnect() ? Interest::Read : Interest::Write);
    frame();
  }
  // Connects to the server and waits (bounded) until the client has seen the connection.
  void connectToServer() {
    conn().connect(ScriptedGameServer::kHost, server.port());
    const std::size_t clients = server.clientCount();
    for (int i = 0; i < 30 && !conn().socket->isConnect(); ++i) readyFrame();
    ASSERT_TRUE(conn().socket->isConnect());
    ASSERT_TRUE(server.waitForClients(clients + 1));
    connectedAt = clock.now();
  }
  // Lets the server write out what it queued, then one frame that reads it.
  void deliver() {
    ASSERT_TRUE(server.flush());
    readyFrame();
  }
  probeLayer* layer(const std::string& label, bool registered = true) {
    auto l = engine::make<probeLayer>(label);
    l->visits = &visits;
    layers[label] = l;
    if (registered) conn().addLayerEventListener(l.get());
    return l.get();
  }
  std::string visited() const {
    std::string s;
    for (const auto& v : visits) s += (s.empty() ? "" : " ") + v;
    return s;
  }

  engine::ManualClock clock;
  ScriptedGameServer server;
  std::unique_ptr<AppBase> shell;
  recordingScene* scene = nullptr;
  std::shared_ptr<recordingUi> ui;
  std::map<std::string, engine::Ref<probeLayer>> layers;
  std::vector<std::string> visits;
  double connectedAt = 0;
};

}  // namespace nettest
