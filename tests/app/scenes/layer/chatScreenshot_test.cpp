// The chat page as the player sees it on the main scene, drawn through the real window backend
// headless over a live connection to a scripted area server: the world pane with its lines and
// players, the private pane with a conversation and an unread contact, and the emote picker. The
// pictures are written out so that they can be looked at.
#include <gtest/gtest.h>

#include "../WorldScreenshotFixture.h"
#include "app/common/constants.h"
#include "app/scenes/layer/chatLayer.h"
#include "app/scenes/layer/socialScreens.h"
#include "engine/ui/Button.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/TextField.h"

namespace {

class ChatScreenshot : public worldshot::WorldScreenshotFixture {
 protected:
  mainScene* enter() {
    mainScene* main = enterMain();
    // The character record the server would have sent (the scene starts with an empty one).
    playerData::getInstance().propData = record("{short='青云',areaid=3,gender=1,level=15}");
    return main;
  }
  static chatLayer* page(mainScene* main) { return dynamic_cast<chatLayer*>(main->prelayer.get()); }
  // Enters the main scene and opens the chat tab: its page, or null.
  chatLayer* openChat() {
    mainScene* main = enter();
    if (!main) return nullptr;
    main->openTab(TAG_CHAT);
    return page(main);
  }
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
  chatLayer* chat = openChat();
  ASSERT_NE(chat, nullptr);
  chat->onGuyList(
      record("{{idx=90001,name='柳如烟',headimg=2,location='扬州'},{idx=90002,name='苏小小',headimg=3,"
             "location='杭州'},{idx=90003,name='铁手',headimg=5,location='洛阳'}}"));
  worldLines(chat);
  chat->getInput()->setString("今晚一起#2");
  for (int i = 0; i < 5; ++i) app->step(0.1);
  saveScreenshot("chat_world.png");
  EXPECT_TRUE(chat->widget(chatLayer::TAG_WORLD_PANE)->isVisible());
}

TEST_F(ChatScreenshot, ThePrivatePaneWithAConversationAndAnUnreadContact) {
  friendData& store = friendData::getInstance();
  store.insertFriendData(record("{idx=90001,areaid=3,name='柳如烟',headimg=2,location='扬州'}"));
  store.insertFriendData(record("{idx=90002,areaid=2,name='苏小小',headimg=3,location='杭州'}"));
  store.insertChatDataByIdx(90001, "[color=FFFF00]柳如烟 对 你 说：少侠，可愿与我同行？#3[/color]");
  store.insertChatDataByIdx(90001, "[color=FF00FF]你 对 柳如烟 说：同去！#1[/color]");
  store.insertChatDataByIdx(90001, "[color=FFFF00]柳如烟 对 你 说：扬州城外见，不见不散。[/color]");
  store.insertChatDataByIdx(90002, "[color=FFFF00]苏小小 对 你 说：西湖的荷花开了。[/color]");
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
  chatLayer* chat = openChat();
  ASSERT_NE(chat, nullptr);
  worldLines(chat);
  app->tapNode(engine::findByTag(chat->getLayout(), chatLayer::TAG_EMOTE));
  for (int i = 0; i < 5; ++i) app->step(0.1);
  saveScreenshot("chat_emotes.png");
}

}  // namespace
