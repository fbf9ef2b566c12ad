// The recharge screen and the VIP book as the player sees them over the hall, drawn through the real
// window backend headless: eight offers (the dearest three marked), and the book on the page of level
// 3 for a player who has topped up 320. The pictures are written out so that they can be looked at.
#include <gtest/gtest.h>

#include "../WorldScreenshotFixture.h"
#include "app/common/constants.h"
#include "app/scenes/layer/rechargeLayer.h"
#include "app/scenes/layer/vipLayer.h"
#include "app/scenes/mainScene.h"

namespace {

constexpr const char* EIGHT_OFFERS =
    "{item1={img='recharge_1',min_img='recharge_gold',caption='60金锭',rmb=6,db=0},"
    "item2={img='recharge_2',min_img='recharge_gold',caption='120金锭',rmb=12,db=0},"
    "item3={img='recharge_3',min_img='recharge_gold',caption='300金锭',rmb=30,db=0},"
    "item4={img='recharge_4',min_img='recharge_gold',caption='500金锭',rmb=50,db=0},"
    "item5={img='recharge_5',min_img='recharge_gold',caption='980金锭',rmb=98,db=0},"
    "item6={img='recharge_6',min_img='recharge_gold',caption='1980金锭',rmb=198,db=1},"
    "item7={img='recharge_7',min_img='recharge_gold',caption='3280金锭',rmb=328,db=1},"
    "item8={img='recharge_8',min_img='recharge_gold',caption='6480金锭',rmb=648,db=1}}";

class OffersScreenshot : public worldshot::WorldScreenshotFixture {
 protected:
  void SetUp() override {
    WorldScreenshotFixture::SetUp();
    if (HasFatalFailure()) return;
    defaultCharacter();
    main = enterMain(1.1);  // past the fade
    ASSERT_NE(main, nullptr);
  }
  engine::Node* hall() {
    return main->prelayer.get() ? main->prelayer.get() : static_cast<engine::Node*>(main);
  }

  mainScene* main = nullptr;
};

TEST_F(OffersScreenshot, TheRechargeScreenWithEightOffers) {
  rechargeLayer* screen = rechargeLayer::open(hall());
  ASSERT_NE(screen, nullptr);
  screen->onUpdate(record(EIGHT_OFFERS));
  app->step(0.1);
  ASSERT_NE(screen->getLayout(), nullptr);
  saveScreenshot("recharge.png");
}

TEST_F(OffersScreenshot, TheVipBookOnThePageOfLevelThree) {
  auto book = engine::make<vipLayer>(main, record("{viplevel=3,sum_recharge=120}"));
  hall()->addChild(book.get(), ZORDER_UI);
  app->step(1);  // the page view has scrolled to the page
  EXPECT_EQ(book->shownPage(), 2);
  saveScreenshot("vip_book.png");
}

}  // namespace
