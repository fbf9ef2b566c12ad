// The road into the world end to end: the real client (shell, scenes, layouts, connection, body
// writer, parser) over real sockets against scripted login and area servers.
#include <gtest/gtest.h>

#include "../app/scenes/RoadFixture.h"
#include "app/common/functions.h"
#include "app/scenes/initScene.h"
#include "app/scenes/loginLayer.h"
#include "app/scenes/selectScene.h"
#include "engine/platform/Digest.h"
#include "engine/ui/ListView.h"
#include "engine/ui/TextField.h"

namespace {

using roadtest::Msg;
using roadtest::RoadFixture;
using roadtest::ScriptedGameServer;

class Road : public RoadFixture {
 protected:
  void typeInto(engine::TextField* field, const std::string& text) {
    app().tapNode(field);
    field->insertText(text);
  }
};

TEST_F(Road, AnAccountWithAQuoteAndABackslashIsSentSoThatItReadsBackTheSame) {
  startAtLogin();
  loginLayer* layer = openAccountLayer();
  ASSERT_NE(layer, nullptr);
  typeInto(layer->getAccountField(), "o'neil\\x");
  typeInto(layer->getPasswordField(), "s3cret");
  press(layer->getLayout(), loginLayer::TAG_LOGIN);

  std::optional<Msg> sent = next(login, CMD_LOGIN);
  ASSERT_TRUE(sent);
  EXPECT_EQ(sent->body,
            "{Passport='o\\'neil\\\\x',pwd='" + engine::Digest::md5Hex("s3cret") + "',ComeFrom=1}");
  EXPECT_EQ(playerData::getInstance().loginInfo.user, "o'neil\\x");
  EXPECT_FALSE(loggedLine("s3cret"));
  EXPECT_FALSE(loggedLine(engine::Digest::md5Hex("s3cret")));
}

TEST_F(Road, ARefusedLoginShowsTheTipClearsTheSavedLoginAndEmptiesThePassword) {
  playerData::getInstance().setLoginInfo("hero", engine::Digest::md5Hex("old"));
  ASSERT_TRUE(saveConfig());
  startAtLogin();
  loginLayer* layer = openAccountLayer();
  ASSERT_NE(layer, nullptr);
  EXPECT_EQ(layer->getAccountField()->getString(), "hero");
  EXPECT_EQ(layer->getPasswordField()->getString(), loginLayer::SAVED_PASSWORD);
  press(layer->getLayout(), loginLayer::TAG_LOGIN);
  std::optional<Msg> sent = next(login, CMD_LOGIN);
  ASSERT_TRUE(sent);
  EXPECT_EQ(sent->body, "{Passport='hero',pwd='" + engine::Digest::md5Hex("old") + "',ComeFrom=1}");

  deliver(login, CMD_LOGIN, "{Result=0}");
  auto* scene = currentAs<loginScene>();
  ASSERT_NE(scene, nullptr);
  EXPECT_EQ(tipsOn(scene), std::vector<std::string>{"您输入的密码错误"});
  EXPECT_EQ(playerData::getInstance().loginInfo.user, "");
  EXPECT_EQ(playerData::getInstance().loginInfo.passwd, "");
  EXPECT_EQ(layer->getPasswordField()->getString(), "");

  // The next press asks for a password instead of sending a digest of the stand-in.
  press(layer->getLayout(), loginLayer::TAG_LOGIN);
  // The tips stand on the scene: the refusal's, then this one.
  EXPECT_EQ(tipsOn(current()), (std::vector<std::string>{"您输入的密码错误", "密码不能为空"}));
  EXPECT_EQ(sentBody(login, CMD_LOGIN), "");
}

TEST_F(Road, FromTheLoginThroughTheAreaChoiceAndTheDialogueIntoTheMainScene) {
  startAtLogin();
  loginLayer* layer = openAccountLayer();
  ASSERT_NE(layer, nullptr);
  typeInto(layer->getAccountField(), "hero");
  typeInto(layer->getPasswordField(), "pw");
  press(layer->getLayout(), loginLayer::TAG_LOGIN);
  ASSERT_TRUE(next(login, CMD_LOGIN));
  deliver(login, CMD_LOGIN,
          "{Result=1,RecentArea2={Idx=7,Name='二区'},RecentArea1={Idx=3,Name='一区'},RecentArea7={Idx=9,Name="
          "'x'}}");

  // The selection: slot 1 highlighted, slot 2 shown, the key with 7 ignored.
  auto* select = currentAs<selectScene>();
  ASSERT_NE(select, nullptr);
  step(1);
  EXPECT_EQ(select->slot(1)->getTitleText(), "一区");
  EXPECT_EQ(select->slot(1)->getNormalImage(), selectScene::AREA_PRESS);
  EXPECT_EQ(select->slot(2)->getTitleText(), "二区");
  EXPECT_FALSE(select->slot(3)->isVisible());
  ASSERT_TRUE(select->selectedid);
  EXPECT_EQ(select->selectedid->asInt(0), 3);

  // The full list, whose keys arrive out of order.
  app().tapNode(engine::findByTag(select->getAreaLayout(), selectScene::TAG_AREA_LIST));
  std::optional<Msg> ask = next(login, CMD_AREA_LIST);
  ASSERT_TRUE(ask);
  EXPECT_EQ(ask->body, "{}");
  deliver(login, CMD_AREA_LIST,
          "{Area003={Idx=13,Name='三'},LastSelectArea={Idx=3,Name='一区'},Area001={Idx=11,Name='一'},"
          "Area002={Idx=12,Name='二'},Area004='not an area'}");
  ASSERT_NE(select->getAreaList(), nullptr);
  auto* list =
      dynamic_cast<engine::ListView*>(engine::findByTag(select->getAreaList(), selectScene::TAG_LIST));
  ASSERT_NE(list, nullptr);
  std::vector<std::string> names;
  for (const auto& item : list->getItems()) names.push_back(item->getName());
  EXPECT_EQ(names, (std::vector<std::string>{"一", "二", "三"}));

  app().tapNode(list->getItems()[1].get());
  step(0);
  EXPECT_EQ(select->getAreaList(), nullptr);
  std::optional<Msg> choice = next(login, CMD_SELECT_AREA);
  ASSERT_TRUE(choice);
  EXPECT_EQ(choice->body, "{AreaID=12}");

  // The move: the session id of 18 digits goes back to the area server exactly as it came.
  deliver(
      login, CMD_SELECT_AREA,
      "{Result=1,address='127.0.0.1',port=" + std::to_string(area.port()) + ",SessionID=123456789012345678}");
  ASSERT_TRUE(waitConnected(area));
  std::optional<Msg> session = next(area, CMD_LOGIN);
  ASSERT_TRUE(session);
  EXPECT_EQ(session->body, "{SessionID=123456789012345678}");
  EXPECT_TRUE(login.waitForClientGone());
  auto* entry = currentAs<initScene>();
  ASSERT_NE(entry, nullptr);
  EXPECT_FALSE(loggedLine("123456789012345678"));

  // The opening dialogue: three pages, three touches, one answer.
  step(1);
  deliver(area, CMD_DIALOG_LIST, "{npcimg=1,msg='[color=FFD700]老者[/color]：少侠。'}");
  deliver(area, CMD_DIALOG_LIST, "{npcimg=0,msg='第二页'}");
  deliver(area, CMD_DIALOG_LIST, "{npcimg=1,msg='第三页'}");
  EXPECT_TRUE(entry->getDialogView()->isVisible());
  EXPECT_EQ(entry->textTable.size(), 3u);
  engine::Node* touchArea = engine::findByTag(entry->getDialogView(), initScene::TAG_TOUCH);
  for (int i = 0; i < 5; ++i) {
    app().tapNode(touchArea);
    step(0);
  }
  std::optional<Msg> ready = next(area, CMD_DIALOG_READY);
  ASSERT_TRUE(ready);
  EXPECT_EQ(ready->body, "{}");
  EXPECT_FALSE(
      area.waitForCommand(CMD_DIALOG_READY, ScriptedGameServer::kLast, std::chrono::milliseconds(50)));

  // The entry: the notice for a second, then the main scene, which asks to enter the world.
  deliver(area, CMD_ENTER_WORLD, "{}");
  EXPECT_TRUE(entry->tip->isVisible());
  EXPECT_EQ(current(), entry);
  step(1.05);
  ASSERT_EQ(current()->getName(), "mainScene");
  std::optional<Msg> enter = next(area, CMD_ENTER_WORLD);
  ASSERT_TRUE(enter);
  EXPECT_EQ(enter->body, "{}");
}

}  // namespace
