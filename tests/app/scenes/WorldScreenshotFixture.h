// The fixture of the main scene's screenshot tests: the client drawn through the real window backend
// headless, with a fresh writable folder, the real shell and a live connection to a scripted area
// server on 127.0.0.1. A test enters the main scene, gives the player data what the server's messages
// would have left there, opens its screen and writes the picture out. The scenes before the world (the
// login and the selection) stand on the shell part alone.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <memory>
#include <string>
#include <vector>

#include "../../engine/render/RenderFixture.h"
#include "app/MyApp.h"
#include "app/common/ParseScriptData.h"
#include "app/common/guideManager.h"
#include "app/common/moduleRegistry.h"
#include "app/common/net.h"
#include "app/data/friendData.h"
#include "app/data/playerData.h"
#include "app/scenes/layer/fight/fightLayer.h"
#include "app/scenes/mainScene.h"
#include "config.h"
#include "engine/core/Files.h"
#include "engine/core/ReleasePool.h"
#include "engine/platform/Device.h"
#include "engine/res/ImageResolver.h"
#include "framework/net/SocketTCP.h"
#include "support/ScriptedGameServer.h"

namespace worldshot {

using testsupport::ScriptedGameServer;

// The client drawn through the real window backend headless, with a fresh writable folder, fresh player
// data and the real shell; the scripted server is there for the test to link to.
class ShellScreenshotFixture : public engine::test::RenderFixture {
 protected:
  void SetUp() override {
    RenderFixture::SetUp();
    char tmpl[] = "/tmp/world_shot_XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    folder = tmpl;
    engine::Files::shared().setWritablePath(folder);
    // The guides switched off, as after their skip button; the tutorial's own pictures remove the file.
    guideManager::getInstance().resetForTesting();
    guideManager::getInstance().saveStep(2, 1, 1, 1);
    engine::Device::shared().resetForTests();
    useImageResolver();
    playerData::resetForTesting();
    friendData::getInstance().resetForTesting();
    resetBuildFlagsForTesting();
    ASSERT_TRUE(setBuildFlags({4, false, false}));
    shell = std::make_unique<MyApp>("0.0.0", false, std::make_shared<MyApp::AgentBridge>());
    registry = moduleRegistry::getInstance().snapshotForTesting();
  }
  void TearDown() override {
    moduleRegistry::getInstance().restoreForTesting(std::move(registry));
    net::getInstance().resetForTesting();
    shell.reset();
    app->step(0);
    engine::ReleasePool::drain();
    playerData::resetForTesting();
    friendData::getInstance().resetForTesting();
    resetBuildFlagsForTesting();
    engine::Files::shared().removeDirectory(folder);
    RenderFixture::TearDown();
  }

  std::string folder;
  ScriptedGameServer server;
  std::unique_ptr<MyApp> shell;
  // The screen modules as they were before the test, put back after it.
  std::vector<moduleRegistry::Entry> registry;
};

// The same with the connection linked to the scripted server as an area server.
class WorldScreenshotFixture : public ShellScreenshotFixture {
 protected:
  void SetUp() override {
    ShellScreenshotFixture::SetUp();
    if (HasFatalFailure()) return;
    net::getInstance().connect(ScriptedGameServer::kHost, server.port());
    for (int i = 0; i < 60 && !(net::getInstance().socket && net::getInstance().socket->isConnect()); ++i) {
      server.pump();
      if (auto& s = net::getInstance().socket; s && s->tcp && s->tcp->isOpen())
        s->tcp->poll(50, engine::TcpSocket::Interest::Write);
      app->step(0.1);
    }
    ASSERT_TRUE(net::getInstance().socket->isConnect());
  }

  static Value record(const std::string& text) { return *parsePayloadRecord(text); }

  // Enters the main scene and lets `settle` seconds pass (0.1: the first frame; 1.1: past the fade).
  // Null when the scene is not the main scene.
  mainScene* enterMain(double settle = 0.1) {
    auto* main = dynamic_cast<mainScene*>(shell->enterScene("mainScene"));
    if (main) app->step(settle);
    return main;
  }
  // Enters the main scene and shows its fight page: the fight view, or null when it is not shown.
  fightLayer* enterFightView() {
    mainScene* main = enterMain();
    if (!main || !main->showFightPage()) return nullptr;
    return dynamic_cast<fightLayer*>(main->prelayer.get());
  }
  // Opens the bottom menu's tab `tag` on `main` and gives its page, one frame later (null when the
  // page is not a T).
  template <class T>
  T* openTab(mainScene* main, int tag) {
    main->openTab(tag);
    app->step(0.1);
    return dynamic_cast<T*>(main->currentPage());
  }

  // The default character as its first messages leave it: the record of a level-15 swordsman and the
  // pieces he wears (the ring slot empty).
  static void defaultCharacter() {
    playerData& pd = playerData::getInstance();
    pd.setPropData(
        record("{short='青云',gender=1,family='武当派',age=18,hp=1250,max_hp=1250,mp=800,max_mp=800,"
               "eff_mp=40,Defense=86,Damage=132,level=15,exp=3200,next_exp=8000,str=22,dex=20,con=21,"
               "cou=18,com=19,score=3560,Head_Image=1}"));
    pd.setEquipList(record(
        "{Weapon={ItemID=1001,ImageIdx=11,bordercolor=5,Lock=0,type=2,level=30,particle={value=82,max_value="
        "100}},"
        "Cloth={ItemID=1012,ImageIdx=21,bordercolor=3,Lock=0,type=3,level=12,particle={value=45,max_value="
        "100}},"
        "Helmet={ItemID=1021,ImageIdx=31,bordercolor=2,Lock=1,type=4,level=3,particle={value=3,max_value=8}},"
        "Necklace={ItemID=1031,ImageIdx=41,bordercolor=4,Lock=0,type=5,level=6,particle={value=60,max_value="
        "100}},"
        "Ring={},"
        "Belt={ItemID=1035,ImageIdx=71,bordercolor=1,Lock=0,type=8,level=0,particle={value=10,max_value=100}}"
        ","
        "Boots={ItemID=1043,ImageIdx=81,bordercolor=3,Lock=0,type=9,level=8,particle={value=3,max_value=8}}"
        "}"));
  }
};

// The fixture of a bottom menu page: the main scene past its fade, the player data given what the page
// shows (`records`), then the page of tab `Tag` opened.
template <class Page, int Tag>
class TabScreenshotFixture : public WorldScreenshotFixture {
 protected:
  void SetUp() override {
    WorldScreenshotFixture::SetUp();
    if (HasFatalFailure()) return;
    main = enterMain(1.1);
    ASSERT_NE(main, nullptr);
    records();
    page = openTab<Page>(main, Tag);
  }
  virtual void records() {}

  mainScene* main = nullptr;
  Page* page = nullptr;
};

}  // namespace worldshot
