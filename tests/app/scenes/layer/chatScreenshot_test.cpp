// The chat page as the player sees it on the main scene, drawn through the real window backend
// headless over a live connection to a scripted area server: the world pane with its lines and
// players, the private pane with a conversation and an unread contact, and the emote picker. The
// pictures are written out so that they can be looked at.
#include <gtest/gtest.h>
#include <stdlib.h>

#include "../../../engine/render/RenderFixture.h"
#include "app/MyApp.h"
#include "app/common/ParseScriptData.h"
#include "app/common/constants.h"
#include "app/common/net.h"
#include "app/data/friendData.h"
#include "app/data/playerData.h"
#include "app/scenes/layer/chatLayer.h"
#include "app/scenes/layer/socialScreens.h"
#include "app/scenes/mainScene.h"
#include "config.h"
#include "engine/core/Files.h"
#include "engine/core/ReleasePool.h"
#include "engine/platform/Device.h"
#include "engine/res/ImageResolver.h"
#include "engine/ui/Button.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/TextField.h"
#include "framework/net/SocketTCP.h"
#include "support/ScriptedGameServer.h"

namespace {

using testsupport::ScriptedGameServer;

// Brings up the whole app shell against a scripted server, puts the chat page on the main scene,
// fills it through its own handlers or through the friend store, and saves a picture. The few
// expectations only check that the right pane is showing and the unread flag survives; the look is
// left to the viewer of the picture. SetUp has to reset the shared singletons, then create the
// shell, then connect; TearDown undoes this and clears the singletons again, since they outlive
// each test.
class ChatScreenshot : public engine::test::RenderFixture {
 protected:
  void SetUp() override {
    RenderFixture::SetUp();
    // mkdtemp writes the final name into this buffer, so it must be a writable array and not a
    // pointer to a literal.
    char tmpl[] = "/tmp/chat_shot_XXXXXX";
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
    // The connection is opened step by step: each round pumps the server, polls the client socket
    // for writability, which is how a pending TCP connect reports its end, and steps the app so
    // that it notices. The socket may not exist or be open yet, hence the checks inside the loop.
    // Sixty rounds bound the wait, so a failed connection ends in the assertion below instead of
    // hanging.
    for (int i = 0; i < 60 && !(net::getInstance().socket && net::getInstance().socket->isConnect()); ++i) {
      server.pump();
      if (auto& s = net::getInstance().socket; s && s->tcp && s->tcp->isOpen())
        s->tcp->poll(50, engine::TcpSocket::Interest::Write);
      app->step(0.1);
    }
    ASSERT_TRUE(net::getInstance().socket->isConnect());
  }
  void TearDown() override {
    // The connection goes before the shell, and the pool is drained while the app and window of
    // the base fixture still exist. The base TearDown therefore has to stay last.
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
  // Released in TearDown; left to the member destructor it would outlive the base fixture's
  // TearDown.
  std::unique_ptr<MyApp> shell;

  // Returns null when the scene is not a mainScene, which each test asserts before use. The name
  // and area set here decide which world lines count as the player's own.
  mainScene* enter() {
    auto* main = dynamic_cast<mainScene*>(shell->enterScene("mainScene"));
    if (main) app->step(0.1);
    // The character record the server would have sent (the scene starts with an empty one).
    playerData::getInstance().propData = *parsePayloadRecord("{short='青云',areaid=3,gender=1,level=15}");
    return main;
  }
  static Value record(const std::string& text) { return *parsePayloadRecord(text); }
  // Null unless the page now open is the chat, so call it after the tab or conversation has been
  // opened.
  static chatLayer* page(mainScene* main) { return dynamic_cast<chatLayer*>(main->prelayer.get()); }
  // One speaker for each look of a line: another area (2 against the player's 3), typed brackets,
  // the player's own line, no gender, and a name repeated at the start of the text. A whisper
  // follows, arriving while the world pane is in use.
  void worldLines(chatLayer* chat) {
    for (const char* line : {"{name='苏小小',areaid=2,gender=2,msg='有人一起去西湖吗？#7'}",
                             "{name='铁手',areaid=3,gender=1,msg='收[玄铁]，价高者得！#12'}",
                             "{name='青云',areaid=3,gender=1,msg='我去！#1'}",
                             "{name='无名',areaid=3,msg='今晚武林大会，谁来组队？'}",
                             "{name='柳如烟',areaid=3,gender=2,msg='柳如烟 说：少侠们好#3'}"})
      chat->makeShowMsg(record(line));
    chat->onWhisper(record("{name='柳如烟',msg='少侠，可愿与我同行？',areaid=3}"));
  }
};

TEST_F(ChatScreenshot, TheWorldPaneWithItsLinesAndPlayers) {
  mainScene* main = enter();
  ASSERT_NE(main, nullptr);
  main->openTab(TAG_CHAT);
  chatLayer* chat = page(main);
  ASSERT_NE(chat, nullptr);
  chat->onGuyList(
      record("{{idx=90001,name='柳如烟',headimg=2,location='扬州'},{idx=90002,name='苏小小',headimg=3,"
             "location='杭州'},{idx=90003,name='铁手',headimg=5,location='洛阳'}}"));
  worldLines(chat);
  // Left unsent, so that the picture also shows a filled input field with its emote code.
  chat->getInput()->setString("今晚一起#2");
  for (int i = 0; i < 5; ++i) app->step(0.1);
  saveScreenshot("chat_world.png");
  EXPECT_TRUE(chat->widget(chatLayer::TAG_WORLD_PANE)->isVisible());
}

TEST_F(ChatScreenshot, ThePrivatePaneWithAConversationAndAnUnreadContact) {
  // The store is filled before the scene exists, so the page has to draw contacts and
  // conversations that were already there rather than receive them.
  friendData& store = friendData::getInstance();
  store.insertFriendData(record("{idx=90001,areaid=3,name='柳如烟',headimg=2,location='扬州'}"));
  store.insertFriendData(record("{idx=90002,areaid=2,name='苏小小',headimg=3,location='杭州'}"));
  store.insertChatDataByIdx(90001, "[color=FFFF00]柳如烟 对 你 说：少侠，可愿与我同行？#3[/color]");
  store.insertChatDataByIdx(90001, "[color=FF00FF]你 对 柳如烟 说：同去！#1[/color]");
  store.insertChatDataByIdx(90001, "[color=FFFF00]柳如烟 对 你 说：扬州城外见，不见不散。[/color]");
  store.insertChatDataByIdx(90002, "[color=FFFF00]苏小小 对 你 说：西湖的荷花开了。[/color]");
  // Only contact 90002 is marked unread. Opening the conversation with 90001 must not clear that
  // mark, which the last expectation checks.
  store.setHaveMsg(true, 90002, std::nullopt, std::nullopt, true);
  mainScene* main = enter();
  ASSERT_NE(main, nullptr);
  ASSERT_TRUE(openChatWith(90001));
  app->step(0.1);
  chatLayer* chat = page(main);
  ASSERT_NE(chat, nullptr);
  for (int i = 0; i < 5; ++i) app->step(0.1);
  saveScreenshot("chat_private.png");
  EXPECT_TRUE(chat->widget(chatLayer::TAG_PRIVATE_PANE)->isVisible());
  EXPECT_TRUE(store.getHaveMsg().first) << "the other contact is still unread";
}

TEST_F(ChatScreenshot, TheEmotePickerOverTheWorldPane) {
  mainScene* main = enter();
  ASSERT_NE(main, nullptr);
  main->openTab(TAG_CHAT);
  chatLayer* chat = page(main);
  ASSERT_NE(chat, nullptr);
  worldLines(chat);
  // The picker is opened by a tap on its button, as a player would do it. No expectation follows;
  // the saved picture is the result.
  app->tapNode(engine::findByTag(chat->getLayout(), chatLayer::TAG_EMOTE));
  for (int i = 0; i < 5; ++i) app->step(0.1);
  saveScreenshot("chat_emotes.png");
}

}  // namespace
