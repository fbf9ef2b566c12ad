// Top-ups end to end on the local game server program: the hall's recharge button, a double tap on
// an offer that asks the server for one order, the pay sandbox's confirmation with its notice and
// the header's gold, nothing credited with the sandbox off, and the VIP lantern's book with its way
// to the recharge screen.
#include <gtest/gtest.h>

#include "DevServerFixture.h"
#include "app/scenes/layer/rechargeLayer.h"
#include "app/scenes/layer/vipLayer.h"

namespace {

using devplay::DevServer;
using devplay::playWith;
using devplay::topOf;

class Offers : public DevServer {
 protected:
  hallScene* hallOf(mainScene* main) { return dynamic_cast<hallScene*>(main->prelayer.get()); }

  // The recharge screen from the hall's button, with its list.
  rechargeLayer* openRecharge(hallScene* hall) {
    app().tapNode(engine::findByTag(hall, hallScene::TAG_RECHARGE));
    step(0);
    rechargeLayer* screen = topOf<rechargeLayer>(hall);
    if (!screen || !until([&] { return screen->getLayout() != nullptr; })) return nullptr;
    return screen;
  }
  void buy(rechargeLayer* screen, int n) {
    app().tapNode(engine::findByTag(screen->entry(n), rechargeLayer::TAG_BUY));
    step(0);
  }
  // The VIP book from the hall's lantern, with the world's record.
  vipLayer* openBook(hallScene* hall) {
    const std::size_t asked = readCount(CMD_VIP_QUERY);
    if (!until([&] { return hall->lanternOf(11) && hall->lanternOf(11)->isVisible(); })) return nullptr;
    app().tapNode(hall->lanternOf(11));
    if (!until([&] { return readCount(CMD_VIP_QUERY) > asked; })) return nullptr;
    step(0);
    return topOf<vipLayer>(hall);
  }
};

TEST_F(Offers, ADoubleTapAsksForOneOrderAndTheSandboxBringsTheNoticeAndTheGold) {
  mainScene* main = intoTheQuietWorld();
  ASSERT_NE(main, nullptr);
  hallScene* hall = hallOf(main);
  ASSERT_NE(hall, nullptr);
  EXPECT_EQ(hall->gold->getString(), "100");
  rechargeLayer* screen = openRecharge(hall);
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(screen->offer(1)->asString(), "6");
  EXPECT_TRUE(engine::findByTag(screen->entry(8), rechargeLayer::TAG_MARKER)->isVisible());

  buy(screen, 1);
  buy(screen, 1);
  ASSERT_TRUE(until([&] { return readCount(CMD_RECHARGE_SUCCESS) > 0; }, 400));
  step(0);
  // One order came back, so the server heard one request; one notice, and the gold of 60 ingots.
  EXPECT_EQ(readCount(CMD_RECHARGE_RMB), 1u);
  EXPECT_EQ(readCount(CMD_RECHARGE_SUCCESS), 1u);
  EXPECT_NE(topOf<successTip>(main), nullptr);
  EXPECT_EQ(hall->gold->getString(), "160");
  EXPECT_FALSE(screen->payment().outstanding());
}

TEST_F(Offers, WithTheSandboxOffAnOrderCreditsNothing) {
  startWith(playWith(folder, {"at ", "paysandbox"}, ""));
  mainScene* main = intoTheWorld();
  ASSERT_NE(main, nullptr);
  ASSERT_TRUE(until([&] { return readCount(CMD_CHAR_ATTRIB) > 0; }));
  step(1.1);
  closeOfflineReport(main);
  hallScene* hall = hallOf(main);
  rechargeLayer* screen = openRecharge(hall);
  ASSERT_NE(screen, nullptr);
  buy(screen, 2);
  ASSERT_TRUE(until([&] { return readCount(CMD_RECHARGE_RMB) > 0; }));
  screen->removeFromParent();
  step(0);
  // The world's record after the order: nothing topped up, the level as it was.
  vipLayer* book = openBook(hall);
  ASSERT_NE(book, nullptr);
  EXPECT_EQ(book->shownPage(), 0);
  EXPECT_EQ(engine::findByTag<engine::Text>(book->page(0), vipLayer::TAG_SO_FAR)->getString(), "6");
  EXPECT_EQ(readCount(CMD_RECHARGE_SUCCESS), 0u);
  EXPECT_EQ(hall->gold->getString(), "100");
}

TEST_F(Offers, TheVipLanternOpensTheBookWhoseButtonOpensTheRechargeScreen) {
  mainScene* main = intoTheQuietWorld();
  ASSERT_NE(main, nullptr);
  hallScene* hall = hallOf(main);
  vipLayer* book = openBook(hall);
  ASSERT_NE(book, nullptr);
  EXPECT_EQ(book->shownPage(), 0);  // the default character is at VIP level 1
  engine::Ref<vipLayer> keep(book);
  app().tapNode(engine::findByTag(book->getLayout(), vipLayer::TAG_RECHARGE));
  step(0);
  EXPECT_EQ(book->getParent(), nullptr);
  rechargeLayer* screen = topOf<rechargeLayer>(main);
  ASSERT_NE(screen, nullptr);
  ASSERT_TRUE(until([&] { return screen->getLayout() != nullptr; }));
  EXPECT_EQ(screen->offer(8)->asString(), "648");
}

}  // namespace
