// The login and selection scenes as the player sees them, drawn through the real window backend
// headless over a live connection to a scripted login server. The pictures are written out so that
// they can be looked at.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdio>

#include "WorldScreenshotFixture.h"
#include "app/common/cmd.h"
#include "app/scenes/initScene.h"
#include "app/scenes/loginLayer.h"
#include "app/scenes/loginScene.h"
#include "app/scenes/selectScene.h"

namespace {

using worldshot::ScriptedGameServer;

class RoadScreenshot : public worldshot::ShellScreenshotFixture {
 protected:
  void SetUp() override {
    loginScene::setLoginServer(ScriptedGameServer::kHost, server.port());
    ShellScreenshotFixture::SetUp();
  }
  void TearDown() override {
    ShellScreenshotFixture::TearDown();
    loginScene::setLoginServer(LOGIN_IP_ADDRESS, LOGIN_PORT);
  }
  bool until(const std::function<bool()>& done) {
    for (int i = 0; i < 60 && !done(); ++i) {
      server.pump();
      if (auto& s = net::getInstance().socket; s && s->tcp && s->tcp->isOpen())
        s->tcp->poll(50,
                     s->isConnect() ? engine::TcpSocket::Interest::Read : engine::TcpSocket::Interest::Write);
      app->step(0.1);
    }
    return done();
  }
};

TEST_F(RoadScreenshot, TheLoginSceneTheAccountLayerTheSelectionAndTheAreaList) {
  shell->run();
  ASSERT_TRUE(until([&] { return net::getInstance().socket && net::getInstance().socket->isConnect(); }));
  app->step(0.1);
  auto* login = dynamic_cast<loginScene*>(shell->getCurrentScene());
  ASSERT_NE(login, nullptr);
  const engine::Image picture = engine::Screenshot::renderDirector(renderer(), {1280, 720});
  saveScreenshot("login_scene.png");
  // The backdrop is drawn: neither an empty black screen nor a placeholder.
  const engine::Color4B sky = atDesign(picture, 100, 700);
  EXPECT_GT(sky.b, sky.g);
  EXPECT_LT(sky.r, 120);

  app->tapNode(login->getLoginButton());
  app->step(0.1);
  ASSERT_NE(login->getAccountLayer(), nullptr);
  saveScreenshot("login_account_layer.png");
  // Typing as on a desktop: a long account scrolls to keep its end and the caret in the box, Tab goes
  // on to the password, which stays masked.
  loginLayer* form = login->getAccountLayer();
  app->tapNode(form->getAccountField());
  app->typeText("wanderer_of_the_southern_lakes");
  EXPECT_GT(form->getAccountField()->getScrollOffset(), 0);
  saveScreenshot("login_account_typing.png");
  app->typeKey(engine::KeyCode::Tab);
  app->typeText("123456");
  EXPECT_EQ(form->getPasswordField()->getShownText(), "******");
  saveScreenshot("login_password_typing.png");
  form->getAccountField()->setString("");
  form->getPasswordField()->setString("");
  app->typeKey(engine::KeyCode::Enter);

  ASSERT_TRUE(server.waitForClients(1));
  server.send(CMD_LOGIN,
              "{Result=1,RecentArea1={Idx=3,Name='江湖三区 · 华山论剑'},RecentArea2={Idx=1,Name='江湖一区 · "
              "烟雨江南'},"
              "RecentArea3={Idx=4,Name='江湖四区 · 桃花岛'}}");
  ASSERT_TRUE(until([&] { return dynamic_cast<selectScene*>(shell->getCurrentScene()) != nullptr; }));
  for (int i = 0; i < 12; ++i) app->step(0.1);  // through the fade
  saveScreenshot("select_scene.png");

  server.send(CMD_AREA_LIST,
              "{LastSelectArea={Idx=3,Name='江湖三区 · 华山论剑'},Area001={Idx=1,Name='江湖一区 · 烟雨江南'},"
              "Area002={Idx=2,Name='江湖二区 · 大漠孤烟'},Area003={Idx=3,Name='江湖三区 · 华山论剑'},"
              "Area004={Idx=4,Name='江湖四区 · 桃花岛'}}");
  auto* select = dynamic_cast<selectScene*>(shell->getCurrentScene());
  ASSERT_TRUE(until([&] { return select->getAreaList() != nullptr; }));
  app->step(0.1);
  saveScreenshot("select_area_list.png");
}

}  // namespace

namespace {

TEST_F(RoadScreenshot, TheWorldEntryWithAPageOfTheDialogue) {
  shell->run();
  ASSERT_TRUE(until([&] { return net::getInstance().socket && net::getInstance().socket->isConnect(); }));
  shell->enterScene("initScene");
  app->step(0.1);
  ASSERT_TRUE(server.waitForClients(1));
  server.send(CMD_DIALOG_LIST,
              "{npcimg=1,msg='[color=FFD700]老者：[/color][color=FFFFFF]少侠，你终于醒了。这江湖风雨飘摇，"
              "各大门派明争暗斗，你我萍水相逢，也算有缘。待你伤好，便随我下山去吧。[/color]'}");
  auto* entry = dynamic_cast<initScene*>(shell->getCurrentScene());
  ASSERT_NE(entry, nullptr);
  ASSERT_TRUE(until([&] { return !entry->textTable.empty(); }));
  app->step(0.1);
  saveScreenshot("init_scene_dialogue.png");
}

}  // namespace
