// The mail and friends window on the hall of a running main scene, over a live link to the scripted
// area server: opening with and without cached mails, reading, the late answer about a mail no longer
// selected, taking and deleting; the friend list, the friend's card, quick reselections, deleting
// after a reselection and the private chat.
#include "app/scenes/layer/socialLayer.h"

#include <gtest/gtest.h>

#include "../MainFixture.h"
#include "app/common/ParseScriptData.h"
#include "app/common/cmd.h"
#include "app/common/constants.h"
#include "app/common/screenFactory.h"
#include "app/data/friendData.h"
#include "app/data/playerData.h"
#include "app/scenes/layer/chatLayer.h"
#include "app/scenes/layer/equipPlayer.h"
#include "app/scenes/layer/hallLayer.h"
#include "app/ui/itemCell.h"
#include "app/ui/netTipLayer.h"
#include "app/ui/warnTip.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Text.h"

namespace {

using maintest::MainFixture;
using Msgs = std::vector<maintest::Msg>;

// The replies key their entries by name, while the cache and the requests go by idx. The second
// mail has no sender on purpose, and none of the three has a context yet, so each counts as unread
// until an open reply brings one.
constexpr const char* MAILS =
    "{mail1={idx=1,sender='系统',title='新手礼包'},mail2={idx=2,title='江湖告示'},"
    "mail3={idx=3,sender='柳如烟',title='问候'}}";
// Items is one record, not a list. Its bordercolor 1 picks the frame item/1.png, its ImageIdx 111
// the picture item/111.png, and its count 3 the label x3.
constexpr const char* GIFT =
    "{idx=1,context='特赠金创药三瓶',CreateTime=7,Items={idx=5002,ImageIdx=111,bordercolor=1,count=3}}";
// The two friends differ in name and areaid, so that a test can tell whose record was used: the
// private chat must copy areaid 3 from the first one.
constexpr const char* FRIENDS =
    "{friend90001={idx=90001,name='柳如烟',areaid=3,headimg=2,location='扬州'},"
    "friend90002={idx=90002,name='苏小小',areaid=2,headimg=3,location='杭州'}}";
// A slot without an item is an empty table, not a missing key. The weapon and the ring differ in
// level, border and lock, so a cell filled from the wrong slot shows up.
constexpr const char* DETAIL =
    "{idx=90001,Score=8800,Family='峨眉',Level=42,head_image=2,Equips={Helmet={},"
    "Weapon={ItemID=7001,ImageIdx=11,bordercolor=4,level=8,Lock=0},Cloth={},Belt={},Necklace={},"
    "Ring={ItemID=7002,ImageIdx=12,bordercolor=3,level=6,Lock=1},Armlet={},Boots={}}}";

// Text that does not parse becomes an empty table, so a slip in a literal shows up later as
// missing data rather than as a parse failure here.
Value rec(const std::string& text) {
  return ParseScriptData(text).value_or(Value::table());
}

// The helpers build on each other: openWindow, then mailWindow, then friendsWindow. Each of the
// last two reads off the requests it caused, so a test's first sent() holds only what the test
// itself did.
class SocialTest : public MainFixture {
 protected:
  void SetUp() override {
    MainFixture::SetUp();
    ASSERT_NE(enterMain(), nullptr);
    for (int i = 0; i < 12; ++i) step(0.1);
    itemCell::loadSheets();
    // The player data is a singleton that outlives a test. Mails left from an earlier one would
    // make the window open from the cache and skip the list request that the tests expect.
    playerData::getInstance().emailList.clear();
  }
  // Null once another page has taken the hall's place in prelayer, because the cast then fails.
  hallScene* hall() { return dynamic_cast<hallScene*>(main->prelayer.get()); }
  // The window is opened as a child of the hall, so it goes wherever the hall goes. The result is
  // null if the factory gives back something other than a socialLayer.
  socialLayer* openWindow() {
    auto* w = dynamic_cast<socialLayer*>(openScreen("socialLayer", hall(), Value::table(), ZORDER_UI));
    step(0);
    return w;
  }
  // The window over a mail list of MAILS, the first mail's open request read off.
  socialLayer* mailWindow() {
    socialLayer* w = openWindow();
    deliver(CMD_MAIL_LIST, MAILS);
    // Only the record of the request is dropped. Mail 1 is still unanswered, so a test that needs
    // its text delivers the open reply itself.
    sent();
    return w;
  }
  // The window on the friends tab over FRIENDS, the first friend's detail request read off.
  socialLayer* friendsWindow() {
    // Goes through the mail tab first, as the window opens there. The first friend's detail is
    // asked but not answered on return, and the window still counts that request as pending.
    socialLayer* w = mailWindow();
    tap(w->getLayout(), socialLayer::TAG_FRIEND_TAB);
    deliver(CMD_FRIEND_LIST, FRIENDS);
    sent();
    return w;
  }
  // Gives bare pointers into the list's items, in display order, and an empty vector when the page
  // has no such list. Read them again after anything that redraws the list.
  static std::vector<engine::Node*> rows(socialLayer* w, int listTag) {
    std::vector<engine::Node*> out;
    if (auto* list = engine::findByTag<engine::ListView>(w->getPage(), listTag))
      for (const auto& item : list->getItems()) out.push_back(item.get());
    return out;
  }
  // Reads the rows afresh on each call, since the tap before may have redrawn them. A failed
  // assertion leaves only this helper, and the calling test goes on.
  void tapRow(socialLayer* w, int listTag, std::size_t i, int buttonTag) {
    std::vector<engine::Node*> r = rows(w, listTag);
    ASSERT_LT(i, r.size());
    tap(r[i], buttonTag);
  }
  // A missing label gives a marker text, so the comparison fails with a readable message instead
  // of a null access.
  static std::string text(engine::Node* root, int tag) {
    auto* t = engine::findByTag<engine::Text>(root, tag);
    return t ? t->getString() : "<none>";
  }
  // False for a hidden node and for one that is not there, so only a true result proves that the
  // node exists.
  static bool shown(engine::Node* root, int tag) {
    engine::Node* n = engine::findByTag(root, tag);
    return n && n->isVisible();
  }
  // Needs the mail page to be showing, since the button is used without a null check.
  static bool takeEnabled(socialLayer* w) {
    return engine::findByTag<engine::Widget>(w->getPage(), socialLayer::TAG_TAKE)->isEnabled();
  }
  // Counts the holder's children, one frame for each attachment drawn. It needs the mail page as
  // well.
  static std::size_t attachments(socialLayer* w) {
    return engine::findByTag(w->getPage(), socialLayer::TAG_HOLDER)->getChildren().size();
  }
};

TEST_F(SocialTest, OpeningAsksTheListOnlyWhileNoMailIsCached) {
  struct Case {
    const char* why;
    const char* cached;  // mails in the player data before the opening, or none
    Msgs atOpening;
    bool loaded;
  } cases[] = {
      {"an empty cache asks the list and shows nothing yet", nullptr, {{CMD_MAIL_LIST, "{}"}}, false},
      {"cached mails show at once, the first one opened", MAILS, {{CMD_MAIL_OPEN, "{idx=1}"}}, true},
  };
  for (const Case& c : cases) {
    // Each case sets the cache from scratch, because the window decides what to ask from what it
    // finds there while opening.
    playerData::getInstance().emailList.clear();
    if (c.cached) playerData::getInstance().setEmialList(rec(c.cached));
    socialLayer* w = openWindow();
    ASSERT_NE(w, nullptr) << c.why;
    EXPECT_EQ(sent(), c.atOpening) << c.why;
    // The layout is built only once there is a list to show, so it is still null in the first
    // case, where the list has just been asked for.
    EXPECT_EQ(w->getLayout() != nullptr, c.loaded) << c.why;
    EXPECT_TRUE(w->isModal()) << c.why;
    w->removeFromParent();
  }
  // The first window was closed with its list request unanswered, and still no waiting tip may be
  // left counted against the socket.
  EXPECT_EQ(netTipLayer::countFor(net::getInstance().socket.get()), 0u);

  // The list's reply loads the window; a row is the sender, a blank and the title.
  playerData::getInstance().emailList.clear();
  socialLayer* w = openWindow();
  sent();
  deliver(CMD_MAIL_LIST, MAILS);
  ASSERT_NE(w->getLayout(), nullptr);
  EXPECT_EQ(sent(), (Msgs{{CMD_MAIL_OPEN, "{idx=1}"}}));
  std::vector<std::string> titles;
  for (engine::Node* r : rows(w, socialLayer::TAG_MAIL_LIST))
    titles.push_back(engine::findByTag<engine::Button>(r, socialLayer::TAG_MAIL_BUTTON)->getTitleText());
  // The second title starts with the blank: its mail has no sender, and the separator is kept all
  // the same.
  EXPECT_EQ(titles, (std::vector<std::string>{"系统 新手礼包", " 江湖告示", "柳如烟 问候"}));
  // The cover goes as soon as a mail is selected, before its open reply has come.
  EXPECT_FALSE(shown(w->getPage(), socialLayer::TAG_PANE_COVER));
  EXPECT_EQ(w->getSelectedMail().value_or(0), 1);
  EXPECT_FALSE(engine::findByTag(w->getLayout(), TAG_HELP)->isVisible());
}

TEST_F(SocialTest, AnEmptyListLeavesThePaneCoveredAndTheMailTabRedrawsNothing) {
  socialLayer* w = openWindow();
  sent();
  deliver(CMD_MAIL_LIST, "{}");
  ASSERT_NE(w->getLayout(), nullptr);
  EXPECT_TRUE(shown(w->getPage(), socialLayer::TAG_PANE_COVER));
  // The page is kept to compare by pointer: tapping the tab already shown must neither rebuild the
  // page nor ask for the list again.
  engine::Node* page = w->getPage();
  tap(w->getLayout(), socialLayer::TAG_MAIL_TAB);
  EXPECT_EQ(w->getPage(), page);
  EXPECT_EQ(sent(), Msgs{});
}

TEST_F(SocialTest, TheOpenReplyFillsThePaneOnlyForTheSelectedMail) {
  socialLayer* w = mailWindow();
  deliver(CMD_MAIL_OPEN, GIFT);
  EXPECT_EQ(text(w->getPage(), socialLayer::TAG_TEXT), "特赠金创药三瓶");
  ASSERT_EQ(attachments(w), 1u);
  auto* frame = engine::findByTag<engine::ImageView>(w->getPage(), socialLayer::TAG_ITEM_FRAME);
  EXPECT_EQ(frame->getImageName(), "item/1.png");
  EXPECT_EQ(engine::findByTag<engine::ImageView>(frame, socialLayer::TAG_ITEM_PICTURE)->getImageName(),
            "item/111.png");
  EXPECT_EQ(text(frame, socialLayer::TAG_ITEM_COUNT), "x3");
  EXPECT_TRUE(takeEnabled(w));
  // The attachment asks the item popup's detail.
  app().tapNode(frame);
  step(0);
  // The mail's Items.idx goes out as ItemID, together with the count.
  EXPECT_EQ(sent(), (Msgs{{CMD_ITEM_DETAIL, "{ItemID=5002,count=3}"}}));

  // The second mail, not yet read, is asked; the first one's late answer only completes the cache.
  tapRow(w, socialLayer::TAG_MAIL_LIST, 1, socialLayer::TAG_MAIL_BUTTON);
  EXPECT_EQ(sent(), (Msgs{{CMD_MAIL_OPEN, "{idx=2}"}}));
  // This late answer carries a changed text, so the pane and the cache can be told apart. The pane
  // keeps the old text of mail 1 while mail 2 is pending, and the cache already holds the new one.
  deliver(CMD_MAIL_OPEN, "{idx=1,context='改过的信',Items={idx=5002,ImageIdx=111,bordercolor=1,count=3}}");
  EXPECT_EQ(text(w->getPage(), socialLayer::TAG_TEXT), "特赠金创药三瓶");
  EXPECT_EQ(playerData::getInstance().emailList.at(1)["context"].asString(""), "改过的信");
  deliver(CMD_MAIL_OPEN, "{idx=2,context='告示'}");
  EXPECT_EQ(text(w->getPage(), socialLayer::TAG_TEXT), "告示");
  // A reply without Items must clear the attachment drawn for the mail before it and switch the
  // take button off.
  EXPECT_EQ(attachments(w), 0u);
  EXPECT_FALSE(takeEnabled(w));
  // A mail read before shows from the cache, asking nothing.
  tapRow(w, socialLayer::TAG_MAIL_LIST, 0, socialLayer::TAG_MAIL_BUTTON);
  EXPECT_EQ(sent(), Msgs{});
  EXPECT_EQ(text(w->getPage(), socialLayer::TAG_TEXT), "改过的信");
  // A reply about a mail not in the cache is ignored.
  deliver(CMD_MAIL_OPEN, "{idx=9,context='别人的信'}");
  EXPECT_EQ(text(w->getPage(), socialLayer::TAG_TEXT), "改过的信");
}

TEST_F(SocialTest, TakingKeepsTheButtonOffUntilTheMailIsReadAgain) {
  socialLayer* w = mailWindow();
  deliver(CMD_MAIL_OPEN, GIFT);
  tap(w->getPage(), socialLayer::TAG_TAKE);
  // Taking sends two messages in this order: the take itself, then a new open request whose answer
  // shows what is left in the mail.
  EXPECT_EQ(sent(), (Msgs{{CMD_MAIL_GET_ITEM, "{idx=1}"}, {CMD_MAIL_OPEN, "{idx=1}"}}));
  EXPECT_FALSE(takeEnabled(w));
  // Back to it from the cache before the answer: still off.
  tapRow(w, socialLayer::TAG_MAIL_LIST, 2, socialLayer::TAG_MAIL_BUTTON);
  tapRow(w, socialLayer::TAG_MAIL_LIST, 0, socialLayer::TAG_MAIL_BUTTON);
  sent();
  EXPECT_FALSE(takeEnabled(w));
  // The reply has no Items, and the attachment cached from the earlier reply must not survive it.
  deliver(CMD_MAIL_OPEN, "{idx=1,context='特赠金创药三瓶'}");
  EXPECT_EQ(attachments(w), 0u);
  EXPECT_FALSE(takeEnabled(w));

  // An attachment without its id asks nothing.
  deliver(CMD_MAIL_OPEN, "{idx=1,context='x',Items={ImageIdx=111,bordercolor=1,count=3}}");
  app().tapNode(engine::findByTag(w->getPage(), socialLayer::TAG_ITEM_FRAME));
  step(0);
  EXPECT_EQ(sent(), Msgs{});
}

TEST_F(SocialTest, DeletingAsksFirstOnlyForAMailWithAnAttachment) {
  struct Case {
    const char* why;
    std::size_t row;
    const char* open;  // the open reply before the delete
    bool asks;
    bool confirm;
    Msgs expected;
  } cases[] = {
      {"with an attachment, confirmed", 0, GIFT, true, true, {{CMD_MAIL_DEL, "{idx=1}"}}},
      {"with an attachment, cancelled", 0, GIFT, true, false, {}},
      {"without one, at once", 1, "{idx=2,context='告示'}", false, false, {{CMD_MAIL_DEL, "{idx=2}"}}},
  };
  for (const Case& c : cases) {
    playerData::getInstance().emailList.clear();
    socialLayer* w = mailWindow();
    // Row 0 is opened by the window itself, so only another row needs a tap. Rows count from 0 and
    // the mails from 1: row 1 is the mail with idx 2.
    if (c.row > 0) {
      tapRow(w, socialLayer::TAG_MAIL_LIST, c.row, socialLayer::TAG_MAIL_BUTTON);
      sent();
    }
    deliver(CMD_MAIL_OPEN, c.open);
    tap(w->getPage(), socialLayer::TAG_DELETE);
    // Null while no question is up, which is how the case without an attachment is told from the
    // other two.
    warnTip* ask = warnTip::getInstance();
    ASSERT_EQ(ask != nullptr, c.asks) << c.why;
    if (ask) {
      EXPECT_EQ(text(ask->getLayout(), warnTip::TAG_TEXT), socialLayer::DELETE_ASK) << c.why;
      c.confirm ? ask->onYes() : ask->onNo();
      step(0);
    }
    EXPECT_EQ(sent(), c.expected) << c.why;
    w->removeFromParent();
  }
}

// A result of 0 means done. With any list change tied to it, the refused reply about mail 2 must
// leave all three rows and send nothing.
TEST_F(SocialTest, TheDeleteReplyDropsTheMailOnlyWhenDone) {
  socialLayer* w = mailWindow();
  deliver(CMD_MAIL_DEL, "{result=1,idx=2}");
  EXPECT_EQ(rows(w, socialLayer::TAG_MAIL_LIST).size(), 3u);
  EXPECT_EQ(sent(), Msgs{});
  deliver(CMD_MAIL_DEL, "{result=0,idx=1}");
  EXPECT_EQ(rows(w, socialLayer::TAG_MAIL_LIST).size(), 2u);
  EXPECT_FALSE(playerData::getInstance().emailList.contains(1));
  // Drawn again: the next first row is opened.
  EXPECT_EQ(sent(), (Msgs{{CMD_MAIL_OPEN, "{idx=2}"}}));
}

TEST_F(SocialTest, TheFriendsTabSwitchesOnTheListAndFillsTheFirstFriendsCard) {
  socialLayer* w = mailWindow();
  tap(w->getLayout(), socialLayer::TAG_FRIEND_TAB);
  EXPECT_EQ(sent(), (Msgs{{CMD_FRIEND_LIST, "{}"}}));
  // The tap only asks for the list. The window stays on the mail tab until the reply comes, and
  // the switch happens then.
  EXPECT_EQ(w->getCurrentShow(), socialLayer::SHOW_MAIL);
  deliver(CMD_FRIEND_LIST, FRIENDS);
  EXPECT_EQ(w->getCurrentShow(), socialLayer::SHOW_FRIENDS);
  EXPECT_EQ(sent(), (Msgs{{CMD_FRIEND_DETAIL, "{idx=90001}"}}));
  EXPECT_EQ(engine::findByTag<engine::Button>(w->getLayout(), socialLayer::TAG_FRIEND_TAB)->getNormalImage(),
            socialLayer::TAB_ON);
  EXPECT_EQ(engine::findByTag<engine::Button>(w->getLayout(), socialLayer::TAG_MAIL_TAB)->getNormalImage(),
            socialLayer::TAB_OFF);
  std::vector<engine::Node*> r = rows(w, socialLayer::TAG_FRIEND_LIST);
  ASSERT_EQ(r.size(), 2u);
  EXPECT_EQ(text(r[1], socialLayer::TAG_FRIEND_NAME), "苏小小");
  // The row's button carries the friend's idx as its name, and the request sent on a tap has to
  // match it.
  EXPECT_EQ(engine::findByTag(r[1], socialLayer::TAG_FRIEND_BUTTON)->getName(), "90002");
  EXPECT_TRUE(shown(r[0], socialLayer::TAG_FRIEND_HIGHLIGHT));
  EXPECT_TRUE(shown(w->getPage(), socialLayer::TAG_CARD_COVER));
  // The tab shown asks nothing again.
  tap(w->getLayout(), socialLayer::TAG_FRIEND_TAB);
  EXPECT_EQ(sent(), Msgs{});

  deliver(CMD_FRIEND_DETAIL, DETAIL);
  engine::Node* page = w->getPage();
  EXPECT_FALSE(shown(page, socialLayer::TAG_CARD_COVER));
  EXPECT_EQ(text(page, socialLayer::TAG_SCORE), "8800");
  EXPECT_EQ(text(page, socialLayer::TAG_FAMILY), "峨眉");
  EXPECT_EQ(text(page, socialLayer::TAG_LEVEL), "lv.42");
  EXPECT_EQ(engine::findByTag<engine::ImageView>(page, socialLayer::TAG_HEAD)->getImageName(), "head/2.png");
  // The tags are those of the cells on the friend's card. The frame follows the item's
  // bordercolor, and an empty slot uses item/8.png.
  struct Slot {
    int tag;
    int stars;
    bool lock;
    const char* frame;
  } slots[] = {
      {525, 2, false, "item/4.png"},  // the weapon, level 8: two stars
      {569, 0, true, "item/3.png"},   // the ring, level 6: none, locked
      {591, 0, false, "item/8.png"},  // empty boots
      {514, 0, false, "item/8.png"},  // empty helmet
  };
  for (const Slot& s : slots) {
    engine::Node* cell = engine::findByTag(page, s.tag);
    ASSERT_NE(cell, nullptr) << s.tag;
    int stars = 0;
    // Stars are counted by visibility: the nodes are present in each cell, whatever the item's
    // level.
    for (int tag : itemCell::STARS) stars += engine::findByTag(cell, tag)->isVisible() ? 1 : 0;
    EXPECT_EQ(stars, s.stars) << s.tag;
    EXPECT_EQ(engine::findByTag(cell, itemCell::LOCK)->isVisible(), s.lock) << s.tag;
    EXPECT_EQ(engine::findByTag<engine::Button>(cell, itemCell::FRAME)->getNormalImage(), s.frame) << s.tag;
  }
  // The empty boots open nothing; the weapon the other player's item popup.
  tap(engine::findByTag(page, 591), itemCell::FRAME);
  EXPECT_EQ(sent(), Msgs{});
  tap(engine::findByTag(page, 525), itemCell::FRAME);
  // The request names the friend and the slot's part number, not the weapon's ItemID.
  EXPECT_EQ(sent(), (Msgs{{CMD_PLAYER_EQUIP_DETAIL, "{idx=90001,part=2}"}}));
  ASSERT_EQ(childrenOf<equipPlayer>(w).size(), 1u);
  childrenOf<equipPlayer>(w)[0]->removeFromParent();

  // Back on the mail tab, from the cache.
  tap(w->getLayout(), socialLayer::TAG_MAIL_TAB);
  EXPECT_EQ(w->getCurrentShow(), socialLayer::SHOW_MAIL);
  // The list is not asked again, as it is cached. Mail 1 is, because its open request was never
  // answered in this test and its text is still missing.
  EXPECT_EQ(sent(), (Msgs{{CMD_MAIL_OPEN, "{idx=1}"}}));
}

TEST_F(SocialTest, AnEmptyFriendListLeavesTheCardCoveredAndAsksNoDetail) {
  socialLayer* w = mailWindow();
  tap(w->getLayout(), socialLayer::TAG_FRIEND_TAB);
  sent();
  deliver(CMD_FRIEND_LIST, "{}");
  EXPECT_EQ(sent(), Msgs{});
  EXPECT_TRUE(shown(w->getPage(), socialLayer::TAG_CARD_COVER));
  // Nothing selected: the buttons do nothing.
  tap(w->getPage(), socialLayer::TAG_CHAT);
  tap(w->getPage(), socialLayer::TAG_DELETE_FRIEND);
  EXPECT_EQ(sent(), Msgs{});
  // Had the chat button opened its page, prelayer would hold that page and hall() would be null,
  // so the comparison would fail.
  EXPECT_EQ(main->prelayer.get(), hall());
}

// Three requests are pending after the two taps: 90001, 90002 and 90001 again. Matching by friend
// alone could not tell the first from the third, so the window has to count the answers, and only
// Score=3 belongs to the card.
TEST_F(SocialTest, OnlyTheAnswerToTheLastDetailRequestFillsTheCard) {
  socialLayer* w = friendsWindow();  // the first friend's detail is on its way
  tapRow(w, socialLayer::TAG_FRIEND_LIST, 1, socialLayer::TAG_FRIEND_BUTTON);
  tapRow(w, socialLayer::TAG_FRIEND_LIST, 0, socialLayer::TAG_FRIEND_BUTTON);
  EXPECT_EQ(sent(), (Msgs{{CMD_FRIEND_DETAIL, "{idx=90002}"}, {CMD_FRIEND_DETAIL, "{idx=90001}"}}));
  // The answers come in the order asked and name nobody: the first two are not the card's.
  deliver(CMD_FRIEND_DETAIL, "{Score=1,Level=1}");
  deliver(CMD_FRIEND_DETAIL, "{Score=2,Level=2}");
  EXPECT_TRUE(shown(w->getPage(), socialLayer::TAG_CARD_COVER));
  deliver(CMD_FRIEND_DETAIL, "{Score=3,Level=3}");
  EXPECT_FALSE(shown(w->getPage(), socialLayer::TAG_CARD_COVER));
  EXPECT_EQ(text(w->getPage(), socialLayer::TAG_SCORE), "3");
  EXPECT_EQ(w->getFriends().at(90001)["Score"].asInt(0), 3);
  // Unlike a late mail, a skipped friend detail is not cached either, since nothing in it says
  // whose it is.
  EXPECT_FALSE(w->getFriends().at(90002).has("Score"));
  // An answer that names another player is not the card's either.
  deliver(CMD_FRIEND_DETAIL, "{idx=90002,Score=4}");
  EXPECT_EQ(text(w->getPage(), socialLayer::TAG_SCORE), "3");
}

TEST_F(SocialTest, TheDeleteReplyDropsTheFriendAskedForNotTheOneSelectedSince) {
  socialLayer* w = friendsWindow();
  tap(w->getPage(), socialLayer::TAG_DELETE_FRIEND);
  EXPECT_EQ(sent(), (Msgs{{CMD_FRIEND_DEL, "{idx=90001}"}}));
  tapRow(w, socialLayer::TAG_FRIEND_LIST, 1, socialLayer::TAG_FRIEND_BUTTON);
  sent();
  // The reply does not name the friend, so the window must remember 90001 from the request. Going
  // by the current selection would remove 90002.
  deliver(CMD_FRIEND_DEL, "{}");
  ASSERT_EQ(w->getFriends().size(), 1u);
  EXPECT_TRUE(w->getFriends().contains(90002));
  // Drawn again: the one left is selected and asked.
  EXPECT_EQ(sent(), (Msgs{{CMD_FRIEND_DETAIL, "{idx=90002}"}}));
  EXPECT_EQ(w->getSelectedFriend().value_or(0), 90002);
  // A reply with nothing asked changes nothing.
  deliver(CMD_FRIEND_DEL, "{}");
  EXPECT_EQ(w->getFriends().size(), 1u);
}

TEST_F(SocialTest, PrivateChatKeepsAKnownContactAndTheChatPageTakesTheHallsPlace) {
  struct Case {
    const char* why;
    const char* known;
    const char* name;
  } cases[] = {
      {"a new contact from the friend record", nullptr, "柳如烟"},
      {"a known contact keeps its record and lines", "{idx=90001,name='旧名',headimg=4}", "旧名"},
  };
  for (const Case& c : cases) {
    // The contacts are a singleton too. Without the reset, the contact made in the first case
    // would already be known in the second.
    friendData::getInstance().resetForTesting();
    if (c.known) {
      friendData::getInstance().insertFriendData(rec(c.known));
      friendData::getInstance().isHaveThisFriend(90001)->msg.push_back("早");
    }
    playerData::getInstance().emailList.clear();
    socialLayer* w = friendsWindow();
    // The chat page takes the hall's place and lets it go, along with the window under it. These
    // references keep both alive so that their parents can still be checked afterwards.
    engine::Ref<engine::Node> keep(w);
    engine::Ref<engine::Node> keepHall(hall());
    tap(w->getPage(), socialLayer::TAG_CHAT);
    friendRecord* contact = friendData::getInstance().isHaveThisFriend(90001);
    ASSERT_NE(contact, nullptr) << c.why;
    EXPECT_EQ(contact->name, c.name) << c.why;
    // The known record has no areaid, so it reads 0. A 3 here would mean that it was overwritten
    // from the friend list.
    EXPECT_EQ(contact->areaid, c.known ? 0 : 3) << c.why;
    EXPECT_EQ(contact->msg.size(), c.known ? 1u : 0u) << c.why;
    auto* chat = dynamic_cast<chatLayer*>(main->prelayer.get());
    ASSERT_NE(chat, nullptr) << c.why;
    EXPECT_EQ(chat->currentShow, chatLayer::SHOW_PRIVATE) << c.why;
    EXPECT_EQ(chat->idx.value_or(0), 90001) << c.why;
    // The hall has gone, and the window with it.
    EXPECT_EQ(keepHall->getParent(), nullptr) << c.why;
    EXPECT_EQ(w->getParent(), keepHall.get()) << c.why;
    // Brings a hall back for the next case, whose window is opened on it.
    main->returnToMainPage();
    step(0);
  }
}

TEST_F(SocialTest, TheMailRedPointFollowsThePlayerData) {
  socialLayer* w = mailWindow();
  // The same node is checked after both replies, so the point has to change in place, without the
  // layout being rebuilt.
  engine::Node* point = engine::findByTag(w->getLayout(), socialLayer::TAG_MAIL_POINT);
  ASSERT_NE(point, nullptr);
  deliver(CMD_RED_POINTS, "{name='homepage_mail',enable=1}");
  EXPECT_TRUE(point->isVisible());
  deliver(CMD_RED_POINTS, "{name='homepage_mail',enable=0}");
  EXPECT_FALSE(point->isVisible());
}

}  // namespace
