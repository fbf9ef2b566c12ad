// The local game server program as the README runs it, played through by the real client: the
// account login, the recent area, the move to its area server with the session id, the dialogue of
// its default scenario and the request for the main scene.
#include "DevServerFixture.h"
#include "app/scenes/initScene.h"
#include "app/scenes/loginLayer.h"
#include "app/scenes/selectScene.h"
#include "engine/ui/TextField.h"

namespace {

using DevServer = devservertest::DevServerFixture;

TEST_F(DevServer, TheDefaultScenarioTakesTheClientFromTheLoginToTheRequestForTheMainScene) {
  shell->run();
  step();
  ASSERT_TRUE(connectedTo(loginPort));
  auto* scene = currentAs<loginScene>();
  ASSERT_NE(scene, nullptr);
  app().tapNode(scene->getLoginButton());
  step(0);
  loginLayer* layer = scene->getAccountLayer();
  ASSERT_NE(layer, nullptr);
  layer->getAccountField()->insertText("test");
  layer->getPasswordField()->insertText("123456");
  app().tapNode(engine::findByTag(layer->getLayout(), loginLayer::TAG_LOGIN));

  ASSERT_TRUE(until([&] { return currentAs<selectScene>() != nullptr; }));
  auto* select = currentAs<selectScene>();
  step(1);
  ASSERT_TRUE(select->selectedid);
  EXPECT_EQ(select->slot(1)->getTitleText(), "江湖三区 · 华山论剑");
  app().tapNode(engine::findByTag(select->getAreaLayout(), selectScene::TAG_ENTER));

  ASSERT_TRUE(until([&] { return currentAs<initScene>() != nullptr; }));
  auto* entry = currentAs<initScene>();
  EXPECT_NE(net::getInstance().port, loginPort);
  ASSERT_TRUE(until([&] { return entry->textTable.size() == 3; }));
  step(1);
  engine::Node* touchArea = engine::findByTag(entry->getDialogView(), initScene::TAG_TOUCH);
  for (int i = 0; i < 3; ++i) {
    app().tapNode(touchArea);
    step(0);
  }
  ASSERT_TRUE(until([&] { return entry->tip->isVisible(); }));
  step(1.05);
  EXPECT_TRUE(loggedLine("enter mainScene: that scene is not part of this build yet"));
}

}  // namespace
