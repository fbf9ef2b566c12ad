// The world map as the player sees it over the hall, drawn through the real window backend headless:
// open cities white, a closed one grey, a long name wrapped. The picture is written out so that it can
// be looked at.
#include <gtest/gtest.h>
#include <stdlib.h>

#include "../../../engine/render/RenderFixture.h"
#include "app/MyApp.h"
#include "app/common/ParseScriptData.h"
#include "app/common/constants.h"
#include "app/common/net.h"
#include "app/data/friendData.h"
#include "app/data/playerData.h"
#include "app/scenes/layer/foundLayer.h"
#include "app/scenes/mainScene.h"
#include "config.h"
#include "engine/core/Files.h"
#include "engine/core/ReleasePool.h"
#include "engine/platform/Device.h"
#include "engine/res/ImageResolver.h"
#include "framework/net/SocketTCP.h"
#include "support/ScriptedGameServer.h"

namespace {

using testsupport::ScriptedGameServer;

class FoundScreenshot : public engine::test::RenderFixture {
 protected:
  void SetUp() override {
    RenderFixture::SetUp();
    char tmpl[] = "/tmp/found_shot_XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    folder = tmpl;
    engine::Files::shared().setWritablePath(folder);
    engine::Device::shared().resetForTests();
    useImageResolver();
    playerData::resetForTesting();
    friendData::getInstance().resetForTesting();
    resetBuildFlagsForTesting();
    ASSERT_TRUE(setBuildFlags({4, false, false}));
    shell = std::make_unique<MyApp>("0.0.0", false, std::make_shared<MyApp::AgentBridge>());
    net::getInstance().connect(ScriptedGameServer::kHost, server.port());
    for (int i = 0; i < 60 && !(net::getInstance().socket && net::getInstance().socket->isConnect()); ++i) {
      server.pump();
      if (auto& s = net::getInstance().socket; s && s->tcp && s->tcp->isOpen())
        s->tcp->poll(50, engine::TcpSocket::Interest::Write);
      app->step(0.1);
    }
    ASSERT_TRUE(net::getInstance().socket->isConnect());
    main = dynamic_cast<mainScene*>(shell->enterScene("mainScene"));
    ASSERT_NE(main, nullptr);
    app->step(1.1);  // past the fade
    auto s = engine::make<foundLayer>(Value(true));
    engine::Node* over = main->prelayer.get() ? main->prelayer.get() : static_cast<engine::Node*>(main);
    over->addChild(s.get(), ZORDER_UI);
    map = s.get();
    app->step(0.1);
  }
  void TearDown() override {
    net::getInstance().resetForTesting();
    shell.reset();
    app->step(0);
    engine::ReleasePool::drain();
    playerData::resetForTesting();
    resetBuildFlagsForTesting();
    engine::Files::shared().removeDirectory(folder);
    RenderFixture::TearDown();
  }

  std::string folder;
  ScriptedGameServer server;
  std::unique_ptr<MyApp> shell;
  mainScene* main = nullptr;
  foundLayer* map = nullptr;
};

TEST_F(FoundScreenshot, TheWorldMapWithOpenAndClosedCities) {
  map->addMapFlagButton(*parsePayloadRecord(
      "{{long='扬州',short='yangzhou',x=250,y=300,enable=1},{long='洛阳',short='luoyang',x=560,y=400,enable=0},"
      "{long='苏州',short='suzhou',x=420,y=160,enable=1},{long='塞外大漠边陲极远之地荒城',short='far',x=700,y=250,"
      "enable=1}}"));
  app->step(0.1);
  ASSERT_NE(map->cityButton("far"), nullptr);
  saveScreenshot("world_map.png");
}

}  // namespace
