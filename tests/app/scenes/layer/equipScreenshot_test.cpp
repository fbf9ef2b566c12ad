// The equipment page and the own-item popup as the player sees them on the main scene, drawn through
// the real window backend headless: the page of tab 72 with the default character's worn pieces, and
// the popup in worn and in bag mode. The pictures are written out so that they can be looked at.
#include <gtest/gtest.h>
#include <stdlib.h>

#include "../../../engine/render/RenderFixture.h"
#include "app/MyApp.h"
#include "app/common/ParseScriptData.h"
#include "app/common/constants.h"
#include "app/common/net.h"
#include "app/common/screenFactory.h"
#include "app/data/friendData.h"
#include "app/data/playerData.h"
#include "app/scenes/layer/equipLayer.h"
#include "app/scenes/layer/equipPlayer.h"
#include "app/scenes/layer/equipShow.h"
#include "app/scenes/mainScene.h"
#include "app/ui/itemCell.h"
#include "config.h"
#include "engine/core/Files.h"
#include "engine/core/ReleasePool.h"
#include "engine/platform/Device.h"
#include "engine/res/ImageResolver.h"
#include "framework/net/SocketTCP.h"
#include "support/ScriptedGameServer.h"

namespace {

using testsupport::ScriptedGameServer;

Value rec(const char* text) {
  return *parsePayloadRecord(text);
}

class EquipScreenshot : public engine::test::RenderFixture {
 protected:
  void SetUp() override {
    RenderFixture::SetUp();
    char tmpl[] = "/tmp/equip_shot_XXXXXX";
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
    playerData& pd = playerData::getInstance();
    pd.setPropData(
        rec("{short='青云',gender=1,family='武当派',age=18,hp=1250,max_hp=1250,mp=800,max_mp=800,"
            "eff_mp=40,Defense=86,Damage=132,level=15,exp=3200,next_exp=8000,str=22,dex=20,con=21,"
            "cou=18,com=19,score=3560,Head_Image=1}"));
    pd.setEquipList(rec(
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
    pd.setItemList(rec(
        "{item2002={ItemID=2002,SortIdx=100061,ImageIdx=61,bordercolor=4,Count=1,Lock=1,type=7,level=14,"
        "particle={value=70,max_value=100},short='碧玉指环',typename='戒指',main={name='内劲',value=30},"
        "ext1={name='内力',value=40},ext2={name='定力',value=6},ext3={name='暴击',value=4},"
        "ext4={name='命中',value=3},exp=45,score=480,long='碧玉雕成的指环，隐有灵气流转。',price=3000}}"));
    main->openTab(TAG_EQUIP);
    app->step(0.1);
    page = dynamic_cast<equipLayer*>(main->currentPage());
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
  equipLayer* page = nullptr;
};

TEST_F(EquipScreenshot, ThePageWithTheWornPieces) {
  ASSERT_NE(page, nullptr);
  app->step(0.5);
  const engine::Image picture = engine::Screenshot::renderDirector(renderer(), {1280, 720});
  saveScreenshot("equip_page.png");
  // The empty ring slot shows the bronze frame, the weapon's glow sits on its cell.
  EXPECT_EQ(page->slotCell("Ring")->getChildByTag(88), nullptr);
  EXPECT_NE(page->slotCell("Weapon")->getChildByTag(88), nullptr);
  const engine::Color4B panel = atDesign(picture, 640, 650);
  EXPECT_LT(panel.b, 120);
}

TEST_F(EquipScreenshot, TheWornPopupOfTheBoots) {
  ASSERT_NE(page, nullptr);
  playerData::getInstance().detailEquipInfo(
      rec("{ItemID=1043,short='踏雪靴',typename='靴子',level=8,main={name='身法',value=24},ext1={name='闪避',"
          "value=6},"
          "ext2={name='身法',value=4},ext3={name='速度',value=5},ext4={name='韧性',value=2},exp=30,score=260,"
          "long='轻便的皮靴，踏雪无痕。',price=1200}"));
  equipShow* shown = equipShow::open(page, FLAG_EQUIP, Value(1043));
  ASSERT_NE(shown->getLayout(), nullptr);
  app->step(0.5);
  saveScreenshot("equip_popup_worn.png");
}

TEST_F(EquipScreenshot, TheBagPopupOfALockedRing) {
  ASSERT_NE(page, nullptr);
  equipShow* shown = equipShow::open(page, FLAG_PACKAGE, Value(2002));
  ASSERT_NE(shown->getLayout(), nullptr);
  app->step(0.5);
  saveScreenshot("equip_popup_bag.png");
}

TEST_F(EquipScreenshot, TheTemplatePopupOfAHelmet) {
  ASSERT_NE(page, nullptr);
  // As the main scene opens it for an equipment detail of a reward icon.
  engine::Node* shown = openScreen(
      "equipDetail", main,
      rec("{ItemID=5001,ImageIdx=31,bordercolor=4,type=4,level=14,exp=0,particle={value=60,max_value=100},"
          "short='玄铁盔',typename='头盔',main={name='防御',value=88},ext1={name='气血',value=150},"
          "ext2={name='筋骨',value=7},ext3={name='闪避',value=4},ext4={name='韧性',value=3},score=520,"
          "long='玄铁打造的头盔，沉重而坚固。',Count=1}"));
  ASSERT_NE(dynamic_cast<equipDetail*>(shown), nullptr);
  app->step(0.5);
  saveScreenshot("equip_template.png");
}

}  // namespace
