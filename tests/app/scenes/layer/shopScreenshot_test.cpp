// The shop as the player sees it over the hall, drawn through the real window backend headless: the
// market with eight goods (two bought, the rest re-packed) and the money exchange page after the day's
// free exchange. The pictures are written out so that they can be looked at.
#include <gtest/gtest.h>

#include "../WorldScreenshotFixture.h"
#include "app/common/ParseScriptData.h"
#include "app/common/constants.h"
#include "app/scenes/layer/shop/marketLayer.h"
#include "app/scenes/mainScene.h"

namespace {

constexpr const char* EIGHT_LOTS =
    "{item1={idx=1,name='金创药',discount=8,ImageIdx=101,bordercolor=2,price=50,Count=5,gold=0,ItemID=9001},"
    "item2={idx=2,name='大还丹',discount=10,ImageIdx=102,bordercolor=4,price=30,Count=1,gold=1,ItemID=9002},"
    "item3={idx=3,name='玄铁',discount=7,ImageIdx=103,bordercolor=3,price=200,Count=3,gold=0,ItemID=9003},"
    "item4={idx=4,name='经验丹',discount=10,ImageIdx=104,bordercolor=2,price=12,Count=10,gold=1,ItemID=9004},"
    "item5={idx=5,name='强化石',discount=9,ImageIdx=105,bordercolor=5,price=80,Count=2,gold=0,ItemID=9005},"
    "item6={idx=6,name='洗髓丹',discount=5,ImageIdx=106,bordercolor=6,price=100,Count=1,gold=1,ItemID=9006},"
    "item7={idx=7,name='天山雪莲',discount=10,ImageIdx=107,bordercolor=4,price=600,Count=1,gold=0,ItemID="
    "9007},"
    "item8={idx=8,name='乌金丝',discount=8,ImageIdx=108,bordercolor=3,price=45,Count=4,gold=0,ItemID=9008},"
    "NextTime=7265}";

class ShopScreenshot : public worldshot::WorldScreenshotFixture {
 protected:
  void SetUp() override {
    WorldScreenshotFixture::SetUp();
    if (HasFatalFailure()) return;
    main = enterMain(1.1);  // past the fade
    ASSERT_NE(main, nullptr);
    auto s = engine::make<shopLayer>();
    engine::Node* over = main->prelayer.get() ? main->prelayer.get() : static_cast<engine::Node*>(main);
    over->addChild(s.get(), ZORDER_UI);
    shop = s.get();
    shop->onShopList(*parsePayloadRecord(EIGHT_LOTS));
    app->step(0.1);
  }

  mainScene* main = nullptr;
  shopLayer* shop = nullptr;
};

TEST_F(ShopScreenshot, TheMarketWithTwoLotsBought) {
  shop->onShopBuy(*parsePayloadRecord("{result=1,id=2}"));
  shop->onShopBuy(*parsePayloadRecord("{result=1,id=6}"));
  app->step(0.1);
  EXPECT_EQ(shop->cards().size(), 6u);
  saveScreenshot("shop_market.png");
}

TEST_F(ShopScreenshot, TheMoneyExchangePageAfterTheFreeExchange) {
  engine::Node* tab = engine::findByTag(shop->getLayout(), shopLayer::TAG_EXCHANGE_TAB);
  ASSERT_NE(tab, nullptr);
  app->tapNode(tab);
  app->step(0.1);
  shop->onExchangeMoney(*parsePayloadRecord("{exchange_count=1,max_exchange_count=7,vipLevel=1}"));
  app->step(0.1);
  saveScreenshot("shop_exchange.png");
}

}  // namespace
