// The shop on a live main scene over the scripted area server: opening (list asked, cache drawn
// first), the cards and their prices, the list forms, buying and the re-pack, the guarded buttons,
// the money exchange page and its captions, the red points and the countdown.
#include "app/scenes/layer/shop/marketLayer.h"

#include <gtest/gtest.h>

#include "../MainFixture.h"
#include "app/common/guideManager.h"
#include "app/scenes/layer/shop/shopItem.h"
#include "app/ui/labelClock.h"
#include "engine/core/WallClock.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"

namespace {

using screentest::Msg;

// Price is for one piece before the discount, which is in tenths: a discount of 10 is the full
// price and shows no tag. ItemID is derived from idx, so lot(11) carries ItemID 5011, which the
// detail request checks later.
std::string lot(int idx, int price = 100, int count = 1, int discount = 10, int gold = 1) {
  return "{idx=" + std::to_string(idx) + ",name='货" + std::to_string(idx) + "',discount=" +
         std::to_string(discount) + ",ImageIdx=101,bordercolor=2,price=" + std::to_string(price) +
         ",Count=" + std::to_string(count) + ",gold=" + std::to_string(gold) + ",ItemID=" +
         std::to_string(5000 + idx) + "}";
}

// A list reply with lots of goods ids 11, 12, ... in slots 1..n.
std::string eightLots(int n = 8, int next = 3600) {
  // Each item ends with a comma because NextTime follows them in the record, also when n is 0.
  std::string body = "{";
  for (int i = 1; i <= n; ++i) body += "item" + std::to_string(i) + "=" + lot(10 + i) + ",";
  return body + "NextTime=" + std::to_string(next) + "}";
}

class ShopTest : public maintest::MainFixture {
 protected:
  void SetUp() override {
    MainFixture::SetUp();
    // The manual clock goes in before the main scene is entered, so whatever the scene and the
    // shop build reads the test's time.
    engine::WallClock::setCurrent(&wall);
    ASSERT_NE(enterMain(), nullptr);
  }
  void TearDown() override {
    // The clock is a member of this fixture, so the global pointer to it must be cleared before
    // the fixture is destroyed.
    engine::WallClock::setCurrent(nullptr);
    MainFixture::TearDown();
  }
  // The main scene keeps the layer alive once the local handle is gone. The raw pointer in shop is
  // therefore good only while the layer stays a child; a test that removes it must call this again
  // before using shop.
  shopLayer* openShop() {
    auto s = engine::make<shopLayer>();
    main->addChild(s.get());
    step(0);
    shop = s.get();
    return shop;
  }
  // The goods ids of the cards in place order, and whether each sits at its place.
  std::vector<int> idsInPlaceOrder() const {
    std::vector<int> ids;
    std::size_t k = 0;
    // The cards come in slot order while k counts places without gaps, so goods in slots 1, 3 and
    // 4 are expected at places 0, 1 and 2. A card's position is its corner and a place is a
    // centre, hence the half size added.
    for (const auto& [slot, card] : shop->cards()) {
      const engine::Vec2 centre{card->getPosition().x + card->getContentSize().width / 2,
                                card->getPosition().y + card->getContentSize().height / 2};
      EXPECT_FLOAT_EQ(centre.x, shop->places()[k].x);
      EXPECT_FLOAT_EQ(centre.y, shop->places()[k].y);
      ids.push_back(card->goodsId().asInt());
      ++k;
    }
    return ids;
  }
  // Returns null when no card has the id. The callers use the result unchecked, so they ask just
  // for goods they have delivered.
  shopItem* cardOf(int id) const {
    for (const auto& [slot, card] : shop->cards())
      if (card->goodsId().asInt() == id) return card.get();
    return nullptr;
  }

  // Time stands still until a test advances it, which lets a remaining time such as 3600 be
  // compared exactly.
  engine::ManualWallClock wall{1'700'000'000'000};
  shopLayer* shop = nullptr;
};

TEST_F(ShopTest, OpeningAsksForTheListShowsTheMarketAndStartsTheTutorialPart) {
  // Reading the sent messages also empties the log, so this call drops what entering the main
  // scene sent and the next one sees the shop's request alone.
  sent();
  openShop();
  EXPECT_EQ(sent(), (std::vector<Msg>{{CMD_SHOP_LIST, "{}"}}));
  EXPECT_EQ(guideManager::getInstance().requested(), 3);
  EXPECT_TRUE(visible(shop->getLayout(), shopLayer::TAG_MARKET));
  EXPECT_FALSE(visible(shop->getLayout(), shopLayer::TAG_EXCHANGE));
  EXPECT_TRUE(shop->cards().empty());
  auto* tab = engine::findByTag<engine::Button>(shop->getLayout(), shopLayer::TAG_EXCHANGE_TAB);
  ASSERT_NE(tab, nullptr);
  EXPECT_EQ(tab->getNormalImage(), shopLayer::TAB_OFF);
}

TEST_F(ShopTest, TheCardShowsPriceDiscountAndCurrency) {
  struct Case {
    std::string record;
    std::string price, count;
    bool discountShown;
    std::string discount;
    const char* currency;
  };
  // The price shown is price times count times discount over ten, with the fraction cut: 3 * 5 * 7
  // / 10 = 10.5 gives 10, and 1999 * 3 * 8 / 10 = 4797.6 gives 4797. The record without price,
  // count, discount and gold shows zeros, no tag and the silver icon.
  const Case cases[] = {
      {lot(11, 3, 5, 7, 1), "10", "x5", true, "7折优惠", shopItem::GOLD_ICON},
      {lot(12, 3, 5, 10, 0), "15", "x5", false, "", shopItem::SILVER_ICON},
      {"{idx=13,name='无价',ImageIdx=101,bordercolor=2}", "0", "x0", false, "", shopItem::SILVER_ICON},
      {lot(14, 1999, 3, 8, 1), "4797", "x3", true, "8折优惠", shopItem::GOLD_ICON},
  };
  for (const Case& c : cases) {
    std::optional<Value> record = ParseScriptData(c.record);
    ASSERT_TRUE(record) << c.record;
    // The card is built straight from its record, so its face is checked without opening a shop.
    auto card = engine::make<shopItem>(*record, nullptr);
    EXPECT_EQ(text(card->getLayout(), shopItem::TAG_PRICE), c.price) << c.record;
    EXPECT_EQ(card->getItemCount(), c.count) << c.record;
    EXPECT_EQ(visible(card->getLayout(), shopItem::TAG_DISCOUNT_TAG), c.discountShown) << c.record;
    if (c.discountShown) {
      EXPECT_EQ(text(card->getLayout(), shopItem::TAG_DISCOUNT), c.discount);
    }
    auto* icon = engine::findByTag<engine::ImageView>(card->getLayout(), shopItem::TAG_CURRENCY);
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->getImageName(), c.currency) << c.record;
    EXPECT_EQ(card->getName(), (*record)["idx"].asString());
  }
}

TEST_F(ShopTest, ListFormsMakeCardsRedrawTheCacheOrDoNothing) {
  openShop();
  deliver(CMD_SHOP_LIST, eightLots());
  EXPECT_EQ(idsInPlaceOrder(), (std::vector<int>{11, 12, 13, 14, 15, 16, 17, 18}));
  EXPECT_EQ(playerData::getInstance().shopList.size(), 8u);
  ASSERT_NE(shop->countdown(), nullptr);
  EXPECT_EQ(shop->countdown()->getRemaining(), 3600);

  struct Case {
    std::string reply;
    std::vector<int> ids;
    std::int64_t clock;
  };
  // The rows run in order on one open shop and build on each other: the second expects the 120
  // seconds that the first one set.
  const Case cases[] = {
      // NextTime alone: the cached goods stand, the countdown starts again.
      {"{NextTime=120}", {11, 12, 13, 14, 15, 16, 17, 18}, 120},
      // Neither: nothing.
      {"{result=1}", {11, 12, 13, 14, 15, 16, 17, 18}, 120},
      // Any goods key makes a full list, not only item1; slots past 8 are no goods.
      {"{item3=" + lot(33) + ",item2=" + lot(32) + ",item9=" + lot(39) + ",NextTime=50}", {32, 33}, 50},
      // A time below zero counts as none left.
      {"{item1=" + lot(41) + ",NextTime=-5}", {41}, 0},
  };
  for (const Case& c : cases) {
    deliver(CMD_SHOP_LIST, c.reply);
    EXPECT_EQ(idsInPlaceOrder(), c.ids) << c.reply;
    EXPECT_EQ(shop->countdown()->getRemaining(), c.clock) << c.reply;
    // Goods in slots 2 and 3 alone do not start at slot 1, so size() need not count them; adding
    // fieldCount() counts the cached goods either way.
    EXPECT_EQ(playerData::getInstance().shopList.size() + playerData::getInstance().shopList.fieldCount(),
              c.ids.size())
        << c.reply;
  }
}

TEST_F(ShopTest, BuyingRemovesTheCardByIdAndRepacksTheRest) {
  openShop();
  deliver(CMD_SHOP_LIST, eightLots());
  // The id is the goods id, not the slot: 12 sits in slot 2, and the cards after it each move up
  // one place. A reply with result 0 removes nothing.
  deliver(CMD_SHOP_BUY, "{result=1,id=12}");
  EXPECT_EQ(idsInPlaceOrder(), (std::vector<int>{11, 13, 14, 15, 16, 17, 18}));
  deliver(CMD_SHOP_BUY, "{result=1,id=16}");
  EXPECT_EQ(idsInPlaceOrder(), (std::vector<int>{11, 13, 14, 15, 17, 18}));
  deliver(CMD_SHOP_BUY, "{result=0,id=11}");
  EXPECT_EQ(idsInPlaceOrder(), (std::vector<int>{11, 13, 14, 15, 17, 18}));

  // The main scene dropped the bought records: a reopened shop shows the rest before any reply.
  shop->removeFromParent();
  step(0);
  sent();
  openShop();
  EXPECT_EQ(idsInPlaceOrder(), (std::vector<int>{11, 13, 14, 15, 17, 18}));
  EXPECT_EQ(shop->cards().begin()->second->getItemName(), "货11");
}

TEST_F(ShopTest, ACardBuysOnceUntilItsReplyAndTheBuyAllLotHasNoBuyAction) {
  openShop();
  // Three kinds of lot: an ordinary one, one with the id 9 that the buy-all button sends, and one
  // without an id. Only the first may send a purchase.
  deliver(CMD_SHOP_LIST, "{item1=" + lot(11) + ",item2=" + lot(9) + ",item3={name='无号'},NextTime=60}");
  sent();
  tap(cardOf(11)->getLayout(), shopItem::TAG_BUY);
  tap(cardOf(11)->getLayout(), shopItem::TAG_BUY);
  tap(cardOf(9)->getLayout(), shopItem::TAG_BUY);
  // The lot without an id cannot be looked up by number, so it is found by its nil id.
  for (const auto& [slot, card] : shop->cards())
    if (card->goodsId().isNil()) tap(card->getLayout(), shopItem::TAG_BUY);
  EXPECT_EQ(sent(), (std::vector<Msg>{{CMD_SHOP_BUY, "{id=11}"}}));
  // A refused purchase is a reply too: the card stays and can be pressed again.
  deliver(CMD_SHOP_BUY, "{result=0,id=11}");
  tap(cardOf(11)->getLayout(), shopItem::TAG_BUY);
  EXPECT_EQ(sent(), (std::vector<Msg>{{CMD_SHOP_BUY, "{id=11}"}}));

  // The frame asks for the detail with the pieces on offer.
  tap(cardOf(11)->getLayout(), shopItem::TAG_FRAME);
  EXPECT_EQ(sent(), (std::vector<Msg>{{CMD_ITEM_DETAIL, "{ItemID=5011,count=1}"}}));
}

TEST_F(ShopTest, GuardedButtonsSendOnceUntilTheirReply) {
  openShop();
  deliver(CMD_SHOP_LIST, eightLots());
  sent();
  for (int tag : {shopLayer::TAG_BUY_ALL, shopLayer::TAG_BUY_ALL, shopLayer::TAG_REFRESH, shopLayer::TAG_REFRESH})
    tap(shop->getLayout(), tag);
  // Four presses give two messages: the second press of each button is held back, and a waiting
  // buy-all does not block the refresh.
  EXPECT_EQ(sent(), (std::vector<Msg>{{CMD_SHOP_BUY, "{id=9}"}, {CMD_SHOP_REFRESH, "{}"}}));
  // No reply to buy-all has come, yet after 0.6 seconds its next press is sent. The refresh is
  // pressed again only after a list has arrived.
  step(0.6);
  tap(shop->getLayout(), shopLayer::TAG_BUY_ALL);
  deliver(CMD_SHOP_LIST, eightLots());
  tap(shop->getLayout(), shopLayer::TAG_REFRESH);
  EXPECT_EQ(sent(), (std::vector<Msg>{{CMD_SHOP_BUY, "{id=9}"}, {CMD_SHOP_REFRESH, "{}"}}));

  tap(shop->getLayout(), shopLayer::TAG_EXCHANGE_TAB);
  for (int tag : {shopLayer::TAG_EXCHANGE_ONCE, shopLayer::TAG_EXCHANGE_ONCE, shopLayer::TAG_EXCHANGE_ALL,
                  shopLayer::TAG_EXCHANGE_ALL})
    tap(shop->getLayout(), tag);
  // The two exchange buttons share one command and differ in the all field; each holds back its
  // own second press without blocking the other.
  EXPECT_EQ(sent(), (std::vector<Msg>{{CMD_SHOP_EXCHANGE_MONEY, "{all=0}"}, {CMD_SHOP_EXCHANGE_MONEY, "{all=1}"}}));
  deliver(CMD_SHOP_EXCHANGE_MONEY, "{exchange_count=1,max_exchange_count=5,vipLevel=2}");
  tap(shop->getLayout(), shopLayer::TAG_EXCHANGE_ONCE);
  EXPECT_EQ(sent(), (std::vector<Msg>{{CMD_SHOP_EXCHANGE_MONEY, "{all=0}"}}));
}

TEST_F(ShopTest, ExchangeCaptionsAndTheCachedTab) {
  // The player's level 4 differs from the 2 in the replies, so the caption tells which of the two
  // it was drawn from.
  playerData::getInstance().propData.set("viplevel", Value(4));
  openShop();
  // This root belongs to the first shop, so the checks after the reopening fetch the layout anew.
  engine::Node* root = shop->getLayout();
  // No record yet: the tab leaves the labels as the layout has them.
  const std::string vipBefore = text(root, shopLayer::TAG_VIP), countBefore = text(root, shopLayer::TAG_COUNT);
  tap(root, shopLayer::TAG_EXCHANGE_TAB);
  EXPECT_TRUE(visible(root, shopLayer::TAG_EXCHANGE));
  EXPECT_FALSE(visible(root, shopLayer::TAG_MARKET));
  EXPECT_EQ(text(root, shopLayer::TAG_VIP), vipBefore);
  EXPECT_EQ(text(root, shopLayer::TAG_COUNT), countBefore);
  EXPECT_EQ(text(root, shopLayer::TAG_ONCE_CAPTION), shopLayer::FREE_CAPTION);
  EXPECT_NE(std::find(guideLog.begin(), guideLog.end(), "touch 914"), guideLog.end());

  // With no exchange made today the caption offers a free one; from a count of 1 on it is the
  // plain caption.
  deliver(CMD_SHOP_EXCHANGE_MONEY, "{exchange_count=0,max_exchange_count=7,vipLevel=2}");
  EXPECT_EQ(text(root, shopLayer::TAG_ONCE_CAPTION), "免费兑换");
  EXPECT_EQ(text(root, shopLayer::TAG_VIP), "VIP2");
  deliver(CMD_SHOP_EXCHANGE_MONEY, "{exchange_count=1,max_exchange_count=7,vipLevel=2}");
  EXPECT_EQ(text(root, shopLayer::TAG_ONCE_CAPTION), "兑 换");
  EXPECT_EQ(text(root, shopLayer::TAG_ALLOWANCE), "7");
  EXPECT_EQ(text(root, shopLayer::TAG_COUNT), "1");

  // A new shop fills the tab from the cached record, with the player's own VIP level.
  shop->removeFromParent();
  step(0);
  openShop();
  tap(shop->getLayout(), shopLayer::TAG_EXCHANGE_TAB);
  EXPECT_EQ(text(shop->getLayout(), shopLayer::TAG_ONCE_CAPTION), "兑 换");
  EXPECT_EQ(text(shop->getLayout(), shopLayer::TAG_COUNT), "1");
  // The cached record still says level 2, but the tab draws the level from the player's
  // properties; a direct reply draws its own.
  EXPECT_EQ(text(shop->getLayout(), shopLayer::TAG_VIP), "VIP4");
  tap(shop->getLayout(), shopLayer::TAG_MARKET_TAB);
  EXPECT_TRUE(visible(shop->getLayout(), shopLayer::TAG_MARKET));
}

TEST_F(ShopTest, RedPointsFollowTheExchangeRedPoint) {
  openShop();
  for (int tag : shopLayer::TAG_REDPOINTS) EXPECT_FALSE(visible(shop->getLayout(), tag));
  deliver(CMD_RED_POINTS, "{name='shop_exchange_money',enable=1}");
  // One message switches the whole group of marks, so the loop checks each tag for one left
  // behind.
  for (int tag : shopLayer::TAG_REDPOINTS) EXPECT_TRUE(visible(shop->getLayout(), tag));
  deliver(CMD_RED_POINTS, "{name='shop_exchange_money',enable=0}");
  for (int tag : shopLayer::TAG_REDPOINTS) EXPECT_FALSE(visible(shop->getLayout(), tag));
}

TEST_F(ShopTest, TheCountdownStopsAtZeroAndTheGoodsStay) {
  openShop();
  deliver(CMD_SHOP_LIST, eightLots(8, 2));
  sent();
  // The list gives 2 seconds and the loop passes 4, so the last rounds show that the countdown
  // holds at zero instead of running below it.
  for (int i = 0; i < 4; ++i) {
    wall.advance(1);
    // The frames add up to only 0.6 seconds while the wall clock moves 4: the label takes its time
    // from the wall clock and needs the frames just to update.
    step(0.15);
  }
  ASSERT_NE(shop->countdown(), nullptr);
  EXPECT_EQ(shop->countdown()->getString(), "00:00:00");
  EXPECT_FALSE(shop->countdown()->isCounting());
  EXPECT_EQ(shop->cards().size(), 8u);
  // Running out sends no request for a new list.
  EXPECT_EQ(sent(), std::vector<Msg>{});
}

}  // namespace
