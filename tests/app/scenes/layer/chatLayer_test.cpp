// The chat page on a running main scene over a live link to the scripted area server: what it sends
// for each input, the end of editing, whispers and the unread markers, making a world player a
// contact, and the emote picker.
#include "app/scenes/layer/chatLayer.h"

#include <gtest/gtest.h>

#include "../MainFixture.h"
#include "app/common/Body.h"
#include "app/common/cmd.h"
#include "app/common/constants.h"
#include "app/common/screenFactory.h"
#include "app/data/friendData.h"
#include "app/data/playerData.h"
#include "app/scenes/layer/expressionLayer.h"
#include "app/scenes/layer/socialScreens.h"
#include "engine/ui/Button.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextField.h"

namespace {

using maintest::MainFixture;
using maintest::Msg;

// Contact records in script form. They serve both alone, to fill the contact store, and nested in
// a player list sent by the server. 柳如烟 shares area 3 with the test's player, 苏小小 does not.
constexpr const char* LIU = "{idx=90001,areaid=3,name='柳如烟',headimg=2,location='扬州'}";
constexpr const char* SU = "{idx=90002,areaid=2,name='苏小小',headimg=3,location='杭州'}";

// Takes the character as a string because in UTF-8 it may span several bytes: three for 字, four
// for an emoji.
std::string chars(const char* one, int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += one;
  return s;
}

// Tests start on the main scene and reach the chat page through openWorld or openPrivate. Both
// discard the messages that opening causes, so later checks see just what the test itself sets
// off. Contacts and unread flags live in the friendData singleton, while the page and the main
// scene each show a red point of their own.
class ChatTest : public MainFixture {
 protected:
  void SetUp() override {
    MainFixture::SetUp();
    ASSERT_NE(enterMain(), nullptr);
    // The test's own player is 青云 of area 3. World lines from area 3 show no area, those from
    // another do.
    playerData::getInstance().propData.set("short", Value("青云"));
    playerData::getInstance().propData.set("areaid", Value(3));
  }
  // Null whenever the main scene shows some other page or none, which is also how a test sees that
  // the chat was left.
  chatLayer* page() const { return main ? dynamic_cast<chatLayer*>(main->prelayer.get()) : nullptr; }
  chatLayer* openWorld() {
    // Leaves an open chat page first, so that the tab opens a fresh one. Pointers to the former
    // page must not be used afterwards.
    if (page()) main->returnToMainPage();
    tapTab(TAG_CHAT);
    sent();
    return page();
  }
  // Callers pass 0 to get the private pane without choosing one of their contacts.
  chatLayer* openPrivate(long long idx) {
    EXPECT_TRUE(openChatWith(idx));
    step(0);
    sent();
    return page();
  }
  void contact(const char* record) { friendData::getInstance().insertFriendData(*ParseScriptData(record)); }
  // The texts of a list's rows, each row's elements joined.
  static std::vector<std::string> rows(engine::ListView* list) {
    std::vector<std::string> out;
    for (const auto& item : list->getItems()) {
      std::string line;
      for (const auto& c : item->getChildren())
        if (auto* rich = dynamic_cast<engine::RichText*>(c.get()))
          for (const auto& e : rich->getElements()) line += e->text;
      out.push_back(line);
    }
    return out;
  }
  std::vector<std::string> lines(int tag) { return rows(page()->widget<engine::ListView>(tag)); }
  // The name labels of the contact or player rows.
  std::vector<std::string> rowNames(int tag) {
    std::vector<std::string> out;
    for (const auto& item : page()->widget<engine::ListView>(tag)->getItems())
      out.push_back(engine::findByTag<engine::Text>(item.get(), chatLayer::TAG_NAME)->getString());
    return out;
  }
  engine::Node* rowButton(int list, std::size_t i) {
    return engine::findByTag(page()->widget<engine::ListView>(list)->getItem(i), chatLayer::TAG_ROW_BUTTON);
  }
  bool pageRedPoint() {
    // The page's own point is a direct child of the layout (rows carry dots of the same tag).
    for (const auto& c : page()->getLayout()->getChildren())
      if (c->getTag() == chatLayer::TAG_REDPOINT) return c->isVisible();
    return false;
  }
  bool mainRedPoint() { return main->redpoint["main_chat"].get()->isVisible(); }
  // Empties the whole record of sent messages but returns just the chat lines and whispers, so the
  // requests a page makes for its lists do not disturb the comparison.
  std::vector<Msg> chatSent() {
    std::vector<Msg> out;
    for (const Msg& m : sent())
      if (m.msg == CMD_MSG_CHAT || m.msg == CMD_MSG_WHISPER) out.push_back(m);
    return out;
  }
  // The tips shown since the last call (the scene keeps only a few at a time).
  std::vector<std::string> newTips() {
    std::vector<std::string> all = tips();
    for (tipLayer* t : childrenOf<tipLayer>(current())) t->removeFromParent();
    return all;
  }
};

// A missing head number, a fraction, zero, a negative number and a number given as text all fall
// back to 1. The id has no such fallback: without a numeric one there is no row.
TEST(chatRow, HeadNumbersAreWholeOnlyAndARowNeedsANumericId) {
  const struct {
    const char* record;
    long long head;
  } cases[] = {{"{idx=1,headimg=4}", 4},   {"{idx=1}", 1},
               {"{idx=1,headimg=2.5}", 1}, {"{idx=1,headimg=0}", 1},
               {"{idx=1,headimg='3'}", 1}, {"{idx=1,headimg=-2}", 1}};
  for (const auto& c : cases) {
    std::optional<chatLayer::row> r = chatLayer::row::of(*ParseScriptData(c.record));
    ASSERT_TRUE(r) << c.record;
    EXPECT_EQ(r->headimg, c.head) << c.record;
  }
  EXPECT_FALSE(chatLayer::row::of(*ParseScriptData("{idx='x',name='a'}")));
  EXPECT_FALSE(chatLayer::row::of(*ParseScriptData("{name='a'}")));
}

TEST_F(ChatTest, ASendWhileTheLinkIsDownEchoesNothingAndKeepsTheText) {
  contact(LIU);
  chatLayer* chat = openPrivate(90001);
  ASSERT_NE(chat, nullptr);
  // Cut after the page has opened, so that the send itself is what meets the dead link. The typed
  // text, the stored conversation and the list must all stay as they were.
  net::getInstance().socket->disconnect();  // the link has gone down under the page
  chat->getInput()->setString("还在吗");
  chat->makeSendMsg();
  EXPECT_EQ(chat->getInput()->getString(), "还在吗");
  EXPECT_TRUE(friendData::getInstance().isHaveThisFriend(90001)->msg.empty());
  EXPECT_TRUE(lines(chatLayer::TAG_PRIVATE_LIST).empty());
}

TEST_F(ChatTest, OpeningAsksForThePageAndTheWorldTabShowsTheWorldPane) {
  // Opened by the bare tab tap, since openWorld would throw away the page request checked below.
  tapTab(TAG_CHAT);
  chatLayer* chat = page();
  ASSERT_NE(chat, nullptr);
  EXPECT_EQ(chat->getLayerName(), "chatLayer");
  EXPECT_EQ(sent(), (std::vector<Msg>{{CMD_CHAT_PAGE, "{}"}}));
  EXPECT_EQ(chat->getInput()->getPlaceHolder(), "请在这里输入聊天内容");
  EXPECT_EQ(chat->getInput()->getMaxLength(), 30u);
  tap(chat->getLayout(), chatLayer::TAG_WORLD);
  EXPECT_EQ(sent(), (std::vector<Msg>{{CMD_CHAT_GUY_LIST, "{}"}}));
  // Three players are sent and two rows expected, because the last has no idx. Each row's button
  // keeps the idx as its name.
  deliver(CMD_CHAT_GUY_LIST, std::string("{") + LIU + "," + SU + ",{name='无号'}}");
  EXPECT_EQ(rowNames(chatLayer::TAG_PLAYER_LIST), (std::vector<std::string>{"柳如烟", "苏小小"}));
  EXPECT_EQ(rowButton(chatLayer::TAG_PLAYER_LIST, 1)->getName(), "90002");
  EXPECT_EQ(chat->widget<engine::Text>(chatLayer::TAG_TITLE)->getString(), "世 界");
  // The exit goes back to the hall.
  tap(chat->getLayout(), TAG_EXIT);
  EXPECT_EQ(page(), nullptr);
}

TEST_F(ChatTest, SendingGivesTheExactBodyOrTheTipAndKeepsARefusedText) {
  contact(LIU);
  // Pane 1 is the world and 2 the private chat. A refused input expects a tip and no message. The
  // wide blank E3 80 80 counts as a blank, and outer blanks are trimmed before sending. An
  // apostrophe becomes ‘ because the message itself stands between single quotes.
  struct Case {
    const char* why;
    int pane;
    std::optional<long long> idx;
    std::string typed;
    std::vector<Msg> sent;
    std::vector<std::string> tips;
  } cases[] = {
      {"blanks only", 1, {}, " \xE3\x80\x80 ", {}, {"发送内容为空"}},
      {"a banned word", 1, {}, "你个傻逼", {}, {"请使用文明用语"}},
      {"world: quote turned, brackets as bytes 1 and 2, backslash and double quote escaped",
       1,
       {},
       " it's [color=FF0000]\\\"红 ",
       {{CMD_MSG_CHAT, "{msg='it\xE2\x80\x98s \\001color=FF0000\\002\\\\\\\"红'}"}},
       {}},
      {"private, nobody selected", 2, {}, "在吗", {}, {"请先选择私聊的玩家"}},
      {"private, an id the store lacks", 2, 777, "在吗", {}, {"本地不存在该玩家数据，请先选择私聊玩家！"}},
      {"private: brackets kept",
       2,
       90001,
       "a[b]'c",
       {{CMD_MSG_WHISPER,
         "{idx=90001,msg='a[b]\xE2\x80\x98"
         "c'}"}},
       {}},
  };
  for (const Case& c : cases) {
    chatLayer* chat = c.pane == 1 ? openWorld() : openPrivate(c.idx.value_or(0));
    ASSERT_NE(chat, nullptr) << c.why;
    // Makes sure that nobody is selected, whatever opening the page has set.
    if (!c.idx) chat->idx.reset();
    newTips();
    chat->getInput()->setString(c.typed);
    tap(chat->getLayout(), chatLayer::TAG_SEND);
    EXPECT_EQ(chatSent(), c.sent) << c.why;
    EXPECT_EQ(newTips(), c.tips) << c.why;
    // Sending and clearing go together: a refused text stays in the field for the player to
    // correct.
    EXPECT_EQ(chat->getInput()->getString().empty(), !c.sent.empty()) << c.why << ": cleared only when sent";
  }
  // The whisper's echo is in the conversation and on the list, once.
  const std::vector<std::string> echo{"你 对 柳如烟 说：a[b]‘c"};
  // The whisper goes out with its brackets, but the stored echo has bytes 1 and 2 in their place,
  // which keeps typed brackets apart from the colour markup around the line. The list shows them
  // as brackets again. The literal is split after \x01 because the b that follows would be read as
  // part of the hex escape.
  EXPECT_EQ(friendData::getInstance().isHaveThisFriend(90001)->msg,
            (std::vector<std::string>{"[color=FF00FF]你 对 柳如烟 说：a\x01"
                                      "b\x02‘c[/color]"}));
  EXPECT_EQ(lines(chatLayer::TAG_PRIVATE_LIST), echo);
}

TEST_F(ChatTest, AWorldLineComesBackFromTheServerAndEmotesShowAsPictures) {
  chatLayer* chat = openWorld();
  // Bytes 1 and 2 come back as brackets, and #2 leaves the text because it becomes a picture. The
  // second line comes from area 4, so it names its area.
  deliver(CMD_MSG_CHAT, "{name='青云',areaid=3,gender=1,msg='\001b\002 #2',ctime=5}");
  deliver(CMD_MSG_CHAT, "{name='青云',areaid=4,gender=1,msg='x'}");
  EXPECT_EQ(lines(chatLayer::TAG_WORLD_LIST),
            (std::vector<std::string>{" 青云 说：[b] ", " 【4区】青云 说：x"}));
  // The own line in its colour, the emote as the sheet's picture.
  auto* row = chat->widget<engine::ListView>(chatLayer::TAG_WORLD_LIST)->getItem(0);
  auto* rich = dynamic_cast<engine::RichText*>(row->getChildren().front().get());
  ASSERT_NE(rich, nullptr);
  bool emote = false;
  for (const auto& e : rich->getElements()) emote |= e->type == engine::RichElement::Type::IMAGE;
  EXPECT_TRUE(emote);
}

// Thirty 字 make 90 bytes and pass. The second text has just 29 characters but 23 * 3 + 6 * 4 = 93
// bytes; dropping one whole emoji leaves 89. So the cut goes by bytes and never splits a
// character.
TEST_F(ChatTest, EditingEndsWithTheCutAndItsTip) {
  chatLayer* chat = openWorld();
  engine::TextField* field = chat->getInput();
  newTips();
  field->setString(chars("字", 30));
  // The check runs when editing ends, so the field has to be entered and left; setting the text
  // does not trigger it.
  field->attachWithIME();
  field->detachWithIME();
  EXPECT_EQ(field->getString(), chars("字", 30));
  EXPECT_EQ(newTips(), std::vector<std::string>{});
  field->setString(chars("字", 23) + chars("\xF0\x9F\x98\x80", 6));
  field->attachWithIME();
  field->detachWithIME();
  EXPECT_EQ(field->getString(), chars("字", 23) + chars("\xF0\x9F\x98\x80", 5));
  EXPECT_EQ(newTips(), std::vector<std::string>{"聊天内容过长！"});
}

TEST_F(ChatTest, AWhisperShowsOnceInItsOwnConversationAndInTheWorldList) {
  contact(LIU);
  contact(SU);
  chatLayer* chat = openPrivate(90001);
  ASSERT_NE(chat, nullptr);
  EXPECT_EQ(chat->widget<engine::Button>(chatLayer::TAG_TITLE_BUTTON)->getTitleText(), "柳如烟");
  // A whisper from the server carries a name and an area but no idx, so the contact has to be
  // found without one.
  deliver(CMD_MSG_WHISPER, "{name='柳如烟',msg='同行？',areaid=3}");
  EXPECT_EQ(lines(chatLayer::TAG_PRIVATE_LIST), (std::vector<std::string>{"柳如烟 对 你 说：同行？"}));
  EXPECT_EQ(lines(chatLayer::TAG_WORLD_LIST), (std::vector<std::string>{"柳如烟 对 你 说：同行？"}));
  // Another contact's whisper stays in that conversation and marks it.
  deliver(CMD_MSG_WHISPER, "{name='苏小小',msg='你好',areaid=2}");
  EXPECT_EQ(lines(chatLayer::TAG_PRIVATE_LIST), (std::vector<std::string>{"柳如烟 对 你 说：同行？"}));
  // 苏小小 was inserted second, so her row has index 1.
  EXPECT_NE(engine::findByTag(rowButton(chatLayer::TAG_CONTACT_LIST, 1), chatLayer::TAG_REDPOINT), nullptr);
  EXPECT_TRUE(pageRedPoint());
  EXPECT_TRUE(mainRedPoint());
  // A system whisper: the world list only, no conversation, and the page's point.
  deliver(CMD_MSG_WHISPER, "{system=1,msg='服务器将于今晚维护'}");
  EXPECT_EQ(lines(chatLayer::TAG_WORLD_LIST).back(), "服务器将于今晚维护");
  // Each conversation still holds its one whisper, so the system line was stored with neither
  // contact.
  EXPECT_EQ(friendData::getInstance().isHaveThisFriend(90001)->msg.size(), 1u);
  EXPECT_EQ(friendData::getInstance().isHaveThisFriend(90002)->msg.size(), 1u);
}

TEST_F(ChatTest, ALongConversationLaysOutItsLast50Lines) {
  contact(LIU);
  // Written straight into the store before the page opens, so this is the layout of an existing
  // conversation. Of 80 lines the last 50 are 31 to 80, and the colour tag does not appear in the
  // text.
  for (int i = 1; i <= 80; ++i)
    friendData::getInstance().insertChatDataByIdx(90001, "[color=FFFF00]" + std::to_string(i));
  chatLayer* chat = openPrivate(90001);
  ASSERT_NE(chat, nullptr);
  const std::vector<std::string> shown = lines(chatLayer::TAG_PRIVATE_LIST);
  ASSERT_EQ(shown.size(), 50u);
  EXPECT_EQ(shown.front(), "31");
  EXPECT_EQ(shown.back(), "80");
}

// The markers stand for all contacts together. Selecting one clears its own flag, and the red
// points go out when no other flag remains: with both unread, choosing 90001 leaves 90002 and both
// points stay on.
TEST_F(ChatTest, SelectingAContactClearsItsFlagAndTheMarkersWhenNothingIsLeftUnread) {
  struct Case {
    const char* why;
    std::vector<long long> unread;  // before
    long long selected;
    std::vector<long long> after;
    bool markers;  // the page's and the main scene's red points after
  } cases[] = {
      {"the only unread contact", {90001}, 90001, {}, false},
      {"one of two", {90001, 90002}, 90001, {90002}, true},
      {"a contact without unread whispers, another with", {90002}, 90001, {90002}, true},
      {"nothing unread", {}, 90002, {}, false},
  };
  for (const Case& c : cases) {
    friendData& store = friendData::getInstance();
    // Starts each case from an empty store. Inserting the contacts in the same order keeps 柳如烟 at
    // row 0 and 苏小小 at row 1.
    store.resetForTesting();
    contact(LIU);
    contact(SU);
    for (long long id : c.unread) store.setHaveMsg(true, id, std::nullopt, std::nullopt, true);
    // The flags are written straight to the store, so the main scene's point is set by hand to
    // match. The page works out its own when it opens.
    main->redpoint["main_chat"].get()->setVisible(!c.unread.empty());
    // Opened without a chosen contact, so that no flag is cleared before the tap under test.
    chatLayer* chat = openPrivate(0);
    ASSERT_NE(chat, nullptr) << c.why;
    EXPECT_EQ(pageRedPoint(), !c.unread.empty()) << c.why;
    const std::size_t row = c.selected == 90001 ? 0 : 1;
    app().tapNode(rowButton(chatLayer::TAG_CONTACT_LIST, row));
    step(0);
    std::vector<long long> after;
    // The first half of the pair tells whether anything is unread, the second holds a flag for
    // each contact. An entry may remain with its flag off, so just the set ones are gathered.
    for (const auto& [id, flag] : store.getHaveMsg().second)
      if (flag) after.push_back(id);
    EXPECT_EQ(after, c.after) << c.why;
    EXPECT_EQ(store.getHaveMsg().first, !c.after.empty()) << c.why;
    EXPECT_EQ(pageRedPoint(), c.markers) << c.why;
    EXPECT_EQ(mainRedPoint(), c.markers) << c.why;
    EXPECT_EQ(chat->idx, c.selected) << c.why;
    // Looked up again after the tap. The row may have lost its dot or merely hidden it; both count
    // as read.
    engine::Node* dot =
        engine::findByTag(rowButton(chatLayer::TAG_CONTACT_LIST, row), chatLayer::TAG_REDPOINT);
    EXPECT_TRUE(!dot || !dot->isVisible()) << c.why;
  }
}

TEST_F(ChatTest, SavingAWorldPlayerMakesItAContactAndShowsItsConversation) {
  contact(SU);
  // Contacts carry over from one case to the next. 90002 is missing from the delivered list but is
  // a contact already, so its conversation opens all the same; 555 is in neither place and the
  // world pane stays.
  struct Case {
    const char* why;
    std::optional<long long> idx;
    bool contactAfter;
    int pane;
  } cases[] = {
      {"no player selected", {}, false, 1},
      {"a player of the list", 90001, true, 2},
      {"already a contact", 90002, true, 2},
      {"not in the list", 555, false, 1},
  };
  for (const Case& c : cases) {
    // Reopening puts the page back in the world pane, so a case cannot pass on the pane left by
    // the one before.
    chatLayer* chat = openWorld();
    deliver(CMD_CHAT_GUY_LIST, std::string("{") + LIU + "}");
    chat->idx = c.idx;
    chat->onSaveFriend();
    EXPECT_EQ(chat->currentShow, c.pane) << c.why;
    if (c.idx) {
      EXPECT_EQ(friendData::getInstance().isHaveThisFriend(*c.idx) != nullptr, c.contactAfter) << c.why;
    }
    EXPECT_EQ(chat->widget(chatLayer::TAG_PRIVATE_PANE)->isVisible(), c.pane == 2) << c.why;
    if (c.pane == 2) {
      EXPECT_EQ(chat->widget<engine::Button>(chatLayer::TAG_TITLE_BUTTON)->getTitleText(),
                friendData::getInstance().isHaveThisFriend(*c.idx)->name)
          << c.why;
    }
  }
  // This test never stores 柳如烟 itself, so her location can only have come from the player list.
  EXPECT_EQ(friendData::getInstance().isHaveThisFriend(90001)->location, "扬州");
}

TEST_F(ChatTest, TheTitleButtonAndWorldRowsOpenThePlayerCardOnThePage) {
  std::vector<std::string> opened;
  replaceModule("playerDetail", screenFactory([&](const Value& record) {
                  opened.push_back(*writePayload(record));
                  return engine::Ref<engine::Node>(engine::make<engine::Layer>());
                }));
  contact(LIU);
  chatLayer* chat = openWorld();
  deliver(CMD_CHAT_GUY_LIST, std::string("{") + SU + "}");
  app().tapNode(rowButton(chatLayer::TAG_PLAYER_LIST, 0));
  step(0);
  EXPECT_EQ(chat->idx, 90002);
  // In the world pane the title button does nothing; in the private pane it opens the contact's card.
  tap(chat->getLayout(), chatLayer::TAG_TITLE);
  chat = openPrivate(90001);
  tap(chat->getLayout(), chatLayer::TAG_TITLE_BUTTON);
  // Comparing the full list also shows that nothing else opened a card. The record passed holds
  // just the idx.
  EXPECT_EQ(opened, (std::vector<std::string>{"{idx=90002}", "{idx=90001}"}));
}

TEST_F(ChatTest, ThePickerNumbersItsCellsAndAppendsWholeCodesOnly) {
  chatLayer* chat = openWorld();
  tap(chat->getLayout(), chatLayer::TAG_EMOTE);
  auto* picker = childrenOf<expressionLayer>(chat).front();
  ASSERT_NE(picker, nullptr);
  // Row r, column c: (r - 1) * 10 + c.
  auto* list = engine::findByTag<engine::ListView>(picker->getLayout(), expressionLayer::TAG_LIST);
  // The picker is a list of lists: item 1 is the second row, and its item 2 the third cell, so the
  // code is (2 - 1) * 10 + 3 = 13.
  auto* second = dynamic_cast<engine::ListView*>(list->getItem(1));
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->getItem(0)->getTag(), 11);
  EXPECT_EQ(second->getItem(2)->getTag(), 13);
  EXPECT_EQ(guideLog.back(), "touch 195") << "the picker raises no layer event of its own";

  // Twenty-seven characters and a blank. Without the trim the three characters of #13 would make
  // 31, one more than the field allows.
  chat->getInput()->setString(chars("字", 27) + " ");
  app().tapNode(second->getItem(2));
  step(0);
  EXPECT_EQ(chat->getInput()->getString(), chars("字", 27) + "#13")
      << "trimmed, then the code: 30 characters";
  EXPECT_TRUE(childrenOf<expressionLayer>(chat).empty());

  newTips();
  // 29 characters and the two of #1 make 31. In bytes they would be 29 * 3 + 2 = 89, so here it is
  // the limit of 30 characters that refuses the code.
  chat->getInput()->setString(chars("字", 29));
  chat->addExpression("#1");
  EXPECT_EQ(chat->getInput()->getString(), chars("字", 29)) << "the code does not fit whole";
  EXPECT_EQ(newTips(), std::vector<std::string>{"聊天内容过长！"});

  // A touch beside the cells closes the picker and adds nothing.
  tap(chat->getLayout(), chatLayer::TAG_EMOTE);
  ASSERT_EQ(childrenOf<expressionLayer>(chat).size(), 1u);
  // A point outside the emote cells, given in screen coordinates and not through a node.
  app().touchAt(engine::Vec2(20, 700));
  step(0);
  EXPECT_TRUE(childrenOf<expressionLayer>(chat).empty());
}

}  // namespace
