// The hall as the player sees it on the main scene, drawn through the real window backend headless
// over a live connection to a scripted area server: the header of a level-9 character, the arena open,
// the trials and the exploration still locked, lanterns in both columns and a few red points. The
// picture is written out so that it can be looked at.
#include <gtest/gtest.h>
#include <stdlib.h>

#include "../../../engine/render/RenderFixture.h"
#include "app/MyApp.h"
#include "app/common/ParseScriptData.h"
#include "app/common/cmd.h"
#include "app/common/net.h"
#include "app/data/friendData.h"
#include "app/data/playerData.h"
#include "app/scenes/layer/hallLayer.h"
#include "app/scenes/mainScene.h"
#include "config.h"
#include "engine/core/Files.h"
#include "engine/core/ReleasePool.h"
#include "engine/platform/Device.h"
#include "engine/res/ImageResolver.h"
#include "engine/ui/Button.h"
#include "framework/net/SocketTCP.h"
#include "support/ScriptedGameServer.h"

namespace {

using testsupport::ScriptedGameServer;

class HallScreenshot : public engine::test::RenderFixture {
 protected:
  void SetUp() override {
    RenderFixture::SetUp();
    char tmpl[] = "/tmp/hall_shot_XXXXXX";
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
};

TEST_F(HallScreenshot, TheHeaderTheBuildingsAndTheLanterns) {
  auto* main = dynamic_cast<mainScene*>(shell->enterScene("mainScene"));
  ASSERT_NE(main, nullptr);
  app->step(0.1);
  auto* hall = dynamic_cast<hallScene*>(main->prelayer.get());
  ASSERT_NE(hall, nullptr);

  // What the server's first messages would leave in the player data.
  playerData& pd = playerData::getInstance();
  pd.setPropData(*parsePayloadRecord(
      "{short='青云',level=9,score=3560,silver=12500,gold=100,viplevel=3,Head_Image=4,familyid=8}"));
  for (const char* name :
       {"homepage_shop", "homepage_fight", "homepage_regist", "seven_gift", "homepage_act"})
    pd.saveRedpoint(*parsePayloadRecord(std::string("{name='") + name + "',enable=1}"));
  for (int kind : {1, 2, 3, 12, 13, 14}) pd.lanternList[kind] = 1;
  hall->refreshCovers();
  hall->onUpdatePlayerdata();
  hall->onRefreshRedpoint();
  hall->onRefreshLantern();
  for (int i = 0; i < 15; ++i) app->step(0.1);  // the fade in is over
  const engine::Image picture = engine::Screenshot::renderDirector(renderer(), {1280, 720});
  saveScreenshot("hall.png");

  // The pictures are drawn, not placeholders: the lanterns' red bodies at their places, the arena's
  // roof red and uncovered, the trials under their dark veil, the bottom menu still in view.
  for (auto [x, y] : {std::pair{1210.f, 430.f}, {1210.f, 344.f}, {65.f, 430.f}, {65.f, 344.f}}) {
    const engine::Color4B c = atDesign(picture, x + 20, y);
    EXPECT_GT(c.r, 140) << x << "," << y;
    EXPECT_LT(c.g, 90) << x << "," << y;
  }
  const engine::Color4B veiled = atDesign(picture, 930, 180);
  const engine::Color4B open = atDesign(picture, 350, 415);
  EXPECT_LT(veiled.r + veiled.g + veiled.b, open.r + open.g + open.b);
  const engine::Color4B menu = atDesign(picture, 160, 20);
  EXPECT_GT(menu.r, menu.b);
  EXPECT_LT(menu.r, 120);
}

}  // namespace
