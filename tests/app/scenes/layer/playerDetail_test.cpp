// The player card on a running main scene over a live link to the scripted area server: where it asks
// from, the slots and their stars, the add-friend body, replies about someone else and the private
// chat from a ranking card.
#include "app/scenes/layer/playerDetail.h"

#include <gtest/gtest.h>

#include "../MainFixture.h"
#include "app/common/ParseScriptData.h"
#include "app/common/cmd.h"
#include "app/common/constants.h"
#include "app/common/screenFactory.h"
#include "app/data/friendData.h"
#include "app/scenes/layer/chatLayer.h"
#include "app/scenes/layer/equipPlayer.h"
#include "app/ui/itemCell.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"

namespace {

using maintest::MainFixture;
using maintest::Msg;

// Helmet and Boots are empty tables while no Cloth key exists at all, so the record covers both
// forms of an unworn slot. Its idx must stay equal to the id in openCard's default request, since
// a reply for another player is ignored.
constexpr const char* RECORD =
    "{idx=90001,RoleName='柳如烟',Family='峨眉',Level=42,Score=8800,head_image=2,areaid=3,location='扬州',"
    "Equips={Helmet={},Weapon={ItemID=7001,ImageIdx=11,bordercolor=5,level=13,Lock=0,"
    "particle={value=3,max_value=8}},Ring={ItemID=7002,ImageIdx=12,bordercolor=3,level=6,Lock=1},"
    "Boots={}}}";

// Text that fails to parse turns into an empty table, so a typo in a literal shows up later as
// missing fields instead of an error here.
Value rec(const std::string& text) {
  return ParseScriptData(text).value_or(Value::table());
}

class PlayerCardTest : public MainFixture {
 protected:
  // A fatal failure here makes gtest skip the test body, so the tests can use main without
  // checking it again.
  void SetUp() override {
    MainFixture::SetUp();
    ASSERT_NE(enterMain(), nullptr);
    itemCell::loadSheets();
  }
  // Opens the card by its screen name, as the game does; the result is null if that name yields
  // another type. The parent matters: it decides which server command the card asks with.
  playerDetail* openCard(engine::Node* parent, const char* request = "{idx=90001}") {
    auto* card = dynamic_cast<playerDetail*>(openScreen("playerDetail", parent, rec(request), ZORDER_UI));
    step(0);
    return card;
  }
  // The sent() in the middle empties the log of the card's own request, so a test that calls
  // sent() afterwards sees just the messages its taps caused.
  playerDetail* rankCard() {
    playerDetail* card = openCard(main);
    sent();
    deliver(CMD_RANK_PLAYER_INFO, RECORD);
    return card;
  }
  // Counts the visible stars among the five tags 4429 to 4433. Each lookup is dereferenced
  // unchecked, so the cell must hold all five, hidden or not.
  static int stars(engine::Node* cell) {
    int n = 0;
    for (int tag = 4429; tag <= 4433; ++tag)
      if (engine::findByTag(cell, tag)->isVisible()) ++n;
    return n;
  }
};

TEST_F(PlayerCardTest, TheChatPageCardAsksThePlayerDatabaseAndOthersTheRanking) {
  tapTab(TAG_CHAT);
  auto* chat = dynamic_cast<chatLayer*>(main->prelayer.get());
  ASSERT_NE(chat, nullptr);
  // Drops whatever opening the chat page sent, which would otherwise be counted in the first case.
  sent();
  struct Case {
    const char* why;
    engine::Node* parent;
    const char* request;
    std::vector<Msg> expected;
    // The last two rows pin edge cases: 1.0e3 must go out as the same text, not as 1000, and a
    // request without an id sends nothing yet still gets the ranking flag.
    int flag;
  } cases[] = {
      {"chat page", chat, "{idx=90001}", {{CMD_DB_PLAYER_INFO, "{idx=90001}"}}, FLAG_FRIEND},
      {"ranking", main, "{idx=90001}", {{CMD_RANK_PLAYER_INFO, "{idx=90001}"}}, FLAG_RANK},
      {"an id kept as written", main, "{idx=1.0e3}", {{CMD_RANK_PLAYER_INFO, "{idx=1.0e3}"}}, FLAG_RANK},
      {"no id", main, "{}", {}, FLAG_RANK},
  };
  for (const Case& c : cases) {
    playerDetail* card = openCard(c.parent, c.request);
    ASSERT_NE(card, nullptr) << c.why;
    EXPECT_EQ(sent(), c.expected) << c.why;
    EXPECT_EQ(card->itemFlag(), c.flag) << c.why;
    // Nothing but the mask shows before the reply.
    EXPECT_EQ(card->getLayout(), nullptr) << c.why;
    // Takes the card down so that the next row starts without it; the chat and main nodes are
    // shared by the rows.
    card->removeFromParent();
  }
}

// The foreign reply is tried twice: before the card has a layout, where it must not build one, and
// after it is filled, where it must not overwrite the labels.
TEST_F(PlayerCardTest, TheReplyFillsLabelsAndSlotsAndAnotherPlayersReplyIsIgnored) {
  playerDetail* card = openCard(main);
  deliver(CMD_RANK_PLAYER_INFO, "{idx=90002,RoleName='别人',Level=1}");
  EXPECT_EQ(card->getLayout(), nullptr);
  deliver(CMD_RANK_PLAYER_INFO, RECORD);
  engine::Node* layout = card->getLayout();
  ASSERT_NE(layout, nullptr);
  EXPECT_EQ(text(layout, playerDetail::TAG_NAME), "柳如烟");
  EXPECT_EQ(text(layout, playerDetail::TAG_FAMILY), "峨眉");
  EXPECT_EQ(text(layout, playerDetail::TAG_LEVEL), "Lv.42");
  EXPECT_EQ(text(layout, playerDetail::TAG_SCORE), "8800");
  // A later reply for someone else leaves the card as it is.
  deliver(CMD_DB_PLAYER_INFO, "{idx=90002,RoleName='别人',Level=1}");
  EXPECT_EQ(text(layout, playerDetail::TAG_NAME), "柳如烟");

  // The frame picture follows bordercolor: the weapon's 5 gives item/5.png and the ring's 3 gives
  // item/3.png. Slots with nothing worn fall back to item/8.png, whether the record is empty or
  // missing.
  struct Slot {
    int tag;
    int stars;
    bool lock;
    const char* frame;
  } slots[] = {
      {730, 1, false, "item/5.png"},  // level 13: one star
      {750, 0, true, "item/3.png"},   // level 6: none, locked
      {725, 0, false, "item/8.png"},  // an empty record
      {740, 0, false, "item/8.png"},  // an empty record
      {760, 0, false, "item/8.png"},  // missing
  };
  for (const Slot& s : slots) {
    engine::Node* cell = engine::findByTag(layout, s.tag);
    ASSERT_NE(cell, nullptr) << s.tag;
    EXPECT_EQ(stars(cell), s.stars) << s.tag;
    EXPECT_EQ(engine::findByTag(cell, 4435)->isVisible(), s.lock) << s.tag;
    EXPECT_EQ(engine::findByTag<engine::Button>(cell, itemCell::FRAME)->getNormalImage(), s.frame) << s.tag;
  }
}

TEST_F(PlayerCardTest, AWornItemOpensThePopupWithTheCardsFlagAndAnEmptySlotNothing) {
  playerDetail* card = rankCard();
  tap(engine::findByTag(card->getLayout(), 740), itemCell::FRAME);  // empty boots
  // Also proves that filling the card from the reply sends nothing, as rankCard emptied the log
  // before delivering it.
  EXPECT_EQ(sent(), std::vector<Msg>{});
  tap(engine::findByTag(card->getLayout(), 730), itemCell::FRAME);  // the weapon
  // The ranking flag selects this command, and part=2 is the weapon's slot.
  EXPECT_EQ(sent(), (std::vector<Msg>{{CMD_RANK_EQUIP_DETAIL, "{idx=90001,part=2}"}}));
  EXPECT_EQ(childrenOf<equipPlayer>(card).size(), 1u);
}

// A quote in a name would end the string early in the request body, so o'neil has to leave as
// o\'neil.
TEST_F(PlayerCardTest, AddFriendQuotesTheNameThroughTheBodyWriter) {
  struct Case {
    const char* name;
    const char* body;
  } cases[] = {
      {"柳如烟", "{idx=90001,name='柳如烟'}"},
      {"o'neil", "{idx=90001,name='o\\'neil'}"},
  };
  for (const Case& c : cases) {
    playerDetail* card = openCard(main);
    sent();
    // The incoming record needs the same escape to parse. The card then holds the plain name, and
    // the expected body shows the backslash being put back.
    deliver(CMD_RANK_PLAYER_INFO, std::string("{idx=90001,RoleName=") + "'" +
                                      (std::string(c.name) == "o'neil" ? "o\\'neil" : c.name) + "'}");
    tap(card->getLayout(), playerDetail::TAG_ADD_FRIEND);
    EXPECT_EQ(sent(), (std::vector<Msg>{{CMD_FRIEND_ADD, c.body}})) << c.name;
    // Asking for a friendship leaves the card open, unlike starting a private chat.
    EXPECT_NE(card->getParent(), nullptr);
    card->removeFromParent();
  }
}

TEST_F(PlayerCardTest, PrivateChatFromARankingCardKeepsAKnownContactAndOpensTheChatPage) {
  struct Case {
    const char* why;
    const char* known;
    const char* name;
  } cases[] = {
      {"a new contact", nullptr, "柳如烟"},
      {"a known contact keeps its record", "{idx=90001,name='旧名',headimg=4}", "旧名"},
  };
  for (const Case& c : cases) {
    // friendData is a singleton, so the contact added by the first row would still be known in the
    // second.
    friendData::getInstance().resetForTesting();
    if (c.known) {
      friendData::getInstance().insertFriendData(rec(c.known));
      // The old name and this one message are the markers: if the card replaced the record, the
      // name would become 柳如烟 and the message count 0.
      friendData::getInstance().isHaveThisFriend(90001)->msg.push_back("早");
    }
    playerDetail* card = rankCard();
    // The tap removes the card from its parent; this reference keeps the node alive so that
    // getParent() can still be asked below.
    engine::Ref<engine::Node> keep(card);
    tap(card->getLayout(), playerDetail::TAG_CHAT);
    friendRecord* contact = friendData::getInstance().isHaveThisFriend(90001);
    ASSERT_NE(contact, nullptr) << c.why;
    EXPECT_EQ(contact->name, c.name) << c.why;
    EXPECT_EQ(contact->msg.size(), c.known ? 1u : 0u) << c.why;
    auto* chat = dynamic_cast<chatLayer*>(main->prelayer.get());
    ASSERT_NE(chat, nullptr) << c.why;
    EXPECT_EQ(chat->currentShow, chatLayer::SHOW_PRIVATE) << c.why;
    EXPECT_EQ(card->getParent(), nullptr) << c.why;
    // The tap left the chat page open, and the next row has to start from the main page again.
    main->returnToMainPage();
    step(0);
  }
}

TEST_F(PlayerCardTest, PrivateChatOnTheChatPageHandsBackToThePage) {
  tapTab(TAG_CHAT);
  auto* chat = dynamic_cast<chatLayer*>(main->prelayer.get());
  ASSERT_NE(chat, nullptr);
  chat->idx = 90001;
  deliver(CMD_CHAT_GUY_LIST, "{{idx=90001,areaid=3,name='柳如烟',headimg=2,location='扬州'}}");
  playerDetail* card = openCard(chat);
  engine::Ref<engine::Node> keep(card);
  // A card whose parent is the chat page asks the player database, so its reply comes under this
  // command and not the ranking one.
  deliver(CMD_DB_PLAYER_INFO, RECORD);
  tap(card->getLayout(), playerDetail::TAG_CHAT);
  EXPECT_EQ(card->getParent(), nullptr);
  // The pointer was taken before the tap, so this checks that the page already open switches to
  // its private view.
  EXPECT_EQ(chat->currentShow, chatLayer::SHOW_PRIVATE);
  EXPECT_NE(friendData::getInstance().isHaveThisFriend(90001), nullptr);
}

}  // namespace
