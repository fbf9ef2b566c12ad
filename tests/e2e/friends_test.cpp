// The player card, mail and friends end to end: the real client against the local game server
// program. A world row of the chat page opens the card, whose private chat hands back to the page; a
// ranking card's weapon opens the other player's item popup. The hall's relations lantern opens the
// mail box: the first mail is read with its attachment, deleting it asks first, the attachment is
// taken and the mail then goes without a question. A ranking card adds a bot as a friend; the friends
// tab lists it with its card, and private chat takes the hall's place.
#include <gtest/gtest.h>

#include "DevServerFixture.h"
#include "app/common/constants.h"
#include "app/common/screenFactory.h"
#include "app/data/friendData.h"
#include "app/scenes/layer/chatLayer.h"
#include "app/scenes/layer/equipPlayer.h"
#include "app/scenes/layer/playerDetail.h"
#include "app/scenes/layer/socialLayer.h"
#include "app/ui/warnTip.h"

namespace {

using namespace devplay;

class FriendsPlay : public DevServer {
 protected:
  // The hall with its lanterns laid out.
  hallScene* quietHall() {
    main = intoTheQuietWorld();
    if (!main) return nullptr;
    if (!until([&] { return readCount(CMD_LANTERN_OPEN) >= 5; }, 100)) return nullptr;
    step(0);
    return dynamic_cast<hallScene*>(main->prelayer.get());
  }
  // The relations lantern's window, once it has loaded.
  socialLayer* openRelations(hallScene* hall) {
    app().tapNode(hall->lanternOf(2));
    step(0);
    socialLayer* w = topOf<socialLayer>(hall);
    if (!w || !until([&] { return w->getLayout() != nullptr; }, 100)) return nullptr;
    return w;
  }
  static std::vector<engine::Node*> rows(socialLayer* w, int listTag) {
    std::vector<engine::Node*> out;
    if (auto* list = engine::findByTag<engine::ListView>(w->getPage(), listTag))
      for (const auto& item : list->getItems()) out.push_back(item.get());
    return out;
  }
  static std::string text(engine::Node* root, int tag) {
    auto* t = engine::findByTag<engine::Text>(root, tag);
    return t ? t->getString() : "<none>";
  }
  // Waits for `count` more messages `msg` than `before`.
  bool heard(int msg, std::size_t before, std::size_t count = 1) {
    return until([&] { return readCount(msg) >= before + count; }, 100);
  }

  mainScene* main = nullptr;
};

TEST_F(FriendsPlay, AChatRowsCardHandsItsPrivateChatBackToThePage) {
  ASSERT_NE(quietHall(), nullptr);
  friendData::getInstance().resetForTesting();
  main->openTab(TAG_CHAT);
  step(0);
  auto* chat = dynamic_cast<chatLayer*>(main->prelayer.get());
  ASSERT_NE(chat, nullptr);
  ASSERT_TRUE(heard(CMD_CHAT_GUY_LIST, 0));
  auto* players = engine::findByTag<engine::ListView>(chat, chatLayer::TAG_PLAYER_LIST);
  ASSERT_NE(players, nullptr);
  ASSERT_FALSE(players->getItems().empty());
  tap(players->getItems()[0].get(), chatLayer::TAG_ROW_BUTTON);

  // The page's card asks the player database.
  ASSERT_TRUE(heard(CMD_DB_PLAYER_INFO, 0));
  playerDetail* card = topOf<playerDetail>(chat);
  ASSERT_NE(card, nullptr);
  ASSERT_NE(card->getLayout(), nullptr);
  EXPECT_EQ(text(card->getLayout(), playerDetail::TAG_NAME), "柳如烟");
  engine::Ref<engine::Node> keep(card);
  tap(card->getLayout(), playerDetail::TAG_CHAT);
  EXPECT_EQ(card->getParent(), nullptr);
  EXPECT_EQ(main->prelayer.get(), chat);
  EXPECT_EQ(chat->currentShow, chatLayer::SHOW_PRIVATE);
  EXPECT_EQ(chat->idx.value_or(0), 90001);
  ASSERT_NE(friendData::getInstance().isHaveThisFriend(90001), nullptr);
}

TEST_F(FriendsPlay, ARankingCardsWeaponOpensTheOtherPlayersItemPopup) {
  hallScene* hall = quietHall();
  ASSERT_NE(hall, nullptr);
  auto* card = dynamic_cast<playerDetail*>(
      openScreen("playerDetail", hall, *parsePayloadRecord("{idx=90001}"), ZORDER_UI));
  ASSERT_NE(card, nullptr);
  ASSERT_TRUE(heard(CMD_RANK_PLAYER_INFO, 0));
  ASSERT_NE(card->getLayout(), nullptr);
  tap(engine::findByTag(card->getLayout(), 740), itemCell::FRAME);  // empty boots: nothing
  EXPECT_EQ(topOf<equipPlayer>(card), nullptr);
  tap(engine::findByTag(card->getLayout(), 730), itemCell::FRAME);  // the weapon
  ASSERT_TRUE(heard(CMD_RANK_EQUIP_DETAIL, 0));
  equipPlayer* popup = topOf<equipPlayer>(card);
  ASSERT_NE(popup, nullptr);
  ASSERT_NE(popup->getLayout(), nullptr);
  EXPECT_EQ(text(popup->getLayout(), itemDetailTags::NAME), "青锋剑");
}

TEST_F(FriendsPlay, TheMailIsReadItsAttachmentTakenAndTheMailDeleted) {
  hallScene* hall = quietHall();
  ASSERT_NE(hall, nullptr);
  socialLayer* w = openRelations(hall);
  ASSERT_NE(w, nullptr);
  ASSERT_TRUE(heard(CMD_MAIL_OPEN, 0));
  ASSERT_EQ(rows(w, socialLayer::TAG_MAIL_LIST).size(), 3u);
  EXPECT_EQ(
      engine::findByTag<engine::Button>(rows(w, socialLayer::TAG_MAIL_LIST)[1], socialLayer::TAG_MAIL_BUTTON)
          ->getTitleText(),
      " 江湖告示");
  EXPECT_EQ(text(w->getPage(), socialLayer::TAG_TEXT),
            "少侠初入江湖，特赠金创药三瓶，行走江湖，望少侠珍重。");
  engine::Node* holder = engine::findByTag(w->getPage(), socialLayer::TAG_HOLDER);
  ASSERT_EQ(holder->getChildren().size(), 1u);
  EXPECT_EQ(text(holder, socialLayer::TAG_ITEM_COUNT), "x3");

  // The mail still holds its attachment: deleting asks first, and cancelling keeps it.
  tap(w->getPage(), socialLayer::TAG_DELETE);
  warnTip* ask = warnTip::getInstance();
  ASSERT_NE(ask, nullptr);
  EXPECT_EQ(text(ask->getLayout(), warnTip::TAG_TEXT), socialLayer::DELETE_ASK);
  ask->onNo();
  step(0);

  // Taken: the server tells what was got, and the mail read again shows no attachment.
  const std::size_t opens = readCount(CMD_MAIL_OPEN);
  const std::size_t hints = readCount(CMD_HINT_WINDOW);
  tap(w->getPage(), socialLayer::TAG_TAKE);
  ASSERT_TRUE(heard(CMD_MAIL_OPEN, opens));
  ASSERT_GT(readCount(CMD_HINT_WINDOW), hints);
  EXPECT_EQ(tips().back(), "获得金创药x3");
  EXPECT_TRUE(holder->getChildren().empty());
  EXPECT_FALSE(engine::findByTag<engine::Widget>(w->getPage(), socialLayer::TAG_TAKE)->isEnabled());

  // Now the mail goes without a question.
  const std::size_t dels = readCount(CMD_MAIL_DEL);
  tap(w->getPage(), socialLayer::TAG_DELETE);
  EXPECT_EQ(warnTip::getInstance(), nullptr);
  ASSERT_TRUE(heard(CMD_MAIL_DEL, dels));
  EXPECT_EQ(rows(w, socialLayer::TAG_MAIL_LIST).size(), 2u);
  EXPECT_FALSE(playerData::getInstance().emailList.contains(1));

  // Opened again in the same run: the cached mails at once, the list not asked again.
  w->removeFromParent();
  const std::size_t lists = readCount(CMD_MAIL_LIST);
  socialLayer* again = openRelations(hall);
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(rows(again, socialLayer::TAG_MAIL_LIST).size(), 2u);
  step(0.5);
  EXPECT_EQ(readCount(CMD_MAIL_LIST), lists);
}

TEST_F(FriendsPlay, ACardAddsAFriendWhoIsListedWithACardAndChattedWith) {
  hallScene* hall = quietHall();
  ASSERT_NE(hall, nullptr);
  friendData::getInstance().resetForTesting();

  // A ranking card of 柳如烟: add friend.
  auto* card = dynamic_cast<playerDetail*>(
      openScreen("playerDetail", hall, *parsePayloadRecord("{idx=90001}"), ZORDER_UI));
  ASSERT_NE(card, nullptr);
  ASSERT_TRUE(until([&] { return card->getLayout() != nullptr; }, 100));
  const std::size_t hints = readCount(CMD_HINT_WINDOW);
  tap(card->getLayout(), playerDetail::TAG_ADD_FRIEND);
  ASSERT_TRUE(heard(CMD_HINT_WINDOW, hints));
  EXPECT_EQ(tips().back(), "已将柳如烟加为好友");
  tap(card->getLayout(), playerDetail::TAG_EXIT);
  ASSERT_EQ(topOf<playerDetail>(hall), nullptr);

  // The friends tab: both bots, the first one's card with its worn items.
  socialLayer* w = openRelations(hall);
  ASSERT_NE(w, nullptr);
  tap(w->getLayout(), socialLayer::TAG_FRIEND_TAB);
  ASSERT_TRUE(heard(CMD_FRIEND_LIST, 0));
  ASSERT_TRUE(heard(CMD_FRIEND_DETAIL, 0));
  std::vector<engine::Node*> friends = rows(w, socialLayer::TAG_FRIEND_LIST);
  ASSERT_EQ(friends.size(), 2u);
  EXPECT_EQ(text(friends[0], socialLayer::TAG_FRIEND_NAME), "柳如烟");
  EXPECT_EQ(text(friends[1], socialLayer::TAG_FRIEND_NAME), "苏小小");
  engine::Node* page = w->getPage();
  EXPECT_FALSE(engine::findByTag(page, socialLayer::TAG_CARD_COVER)->isVisible());
  EXPECT_EQ(text(page, socialLayer::TAG_LEVEL), "lv.42");
  engine::Node* weapon = engine::findByTag(page, 525);
  EXPECT_TRUE(engine::findByTag(weapon, itemCell::STARS[1])->isVisible());  // level 8: two stars
  EXPECT_FALSE(engine::findByTag(weapon, itemCell::STARS[2])->isVisible());
  EXPECT_TRUE(engine::findByTag(engine::findByTag(page, 569), itemCell::LOCK)->isVisible());
  EXPECT_EQ(
      engine::findByTag<engine::Button>(engine::findByTag(page, 591), itemCell::FRAME)->getNormalImage(),
      "item/8.png");

  // 苏小小 is deleted; 柳如烟 is left and selected again.
  const std::size_t details = readCount(CMD_FRIEND_DETAIL);
  tap(friends[1], socialLayer::TAG_FRIEND_BUTTON);
  ASSERT_TRUE(heard(CMD_FRIEND_DETAIL, details));
  const std::size_t dels = readCount(CMD_FRIEND_DEL);
  tap(w->getPage(), socialLayer::TAG_DELETE_FRIEND);
  ASSERT_TRUE(heard(CMD_FRIEND_DEL, dels));
  ASSERT_EQ(rows(w, socialLayer::TAG_FRIEND_LIST).size(), 1u);
  EXPECT_EQ(w->getSelectedFriend().value_or(0), 90001);

  // Private chat: the chat page on the private pane takes the hall's place.
  engine::Ref<engine::Node> keepHall(hall);
  tap(w->getPage(), socialLayer::TAG_CHAT);
  auto* chat = dynamic_cast<chatLayer*>(main->prelayer.get());
  ASSERT_NE(chat, nullptr);
  EXPECT_EQ(chat->currentShow, chatLayer::SHOW_PRIVATE);
  EXPECT_EQ(chat->idx.value_or(0), 90001);
  EXPECT_EQ(keepHall->getParent(), nullptr);
  ASSERT_NE(friendData::getInstance().isHaveThisFriend(90001), nullptr);
  EXPECT_EQ(friendData::getInstance().isHaveThisFriend(90001)->location, "扬州");
}

}  // namespace
