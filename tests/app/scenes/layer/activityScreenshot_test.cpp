// The activity screen as the player sees it over the hall, drawn through the real window backend
// headless: the daily buy with one line bought, the month card that can be claimed, the VIP welfare
// scrolled to its first claimable line, and the gift code page with a code typed. The pictures are
// written out so that they can be looked at.
#include <gtest/gtest.h>

#include "../WorldScreenshotFixture.h"
#include "app/common/constants.h"
#include "app/scenes/layer/activity/activityLayer.h"
#include "engine/ui/TextField.h"

namespace {

std::string reward(int id, int image, int border, int count) {
  return "{ItemID=" + std::to_string(id) + ",ImageIdx=" + std::to_string(image) +
         ",bordercolor=" + std::to_string(border) + ",Count=" + std::to_string(count) + "}";
}

class ActivityScreenshot : public worldshot::WorldScreenshotFixture {
 protected:
  activityLayer* openOn(int page) {
    main = enterMain(1.1);  // past the fade
    if (!main) return nullptr;
    playerData::getInstance().redpointList["act_vip_gift"] = 1;
    playerData::getInstance().redpointList["act_limit_buy"] = 1;
    auto a = engine::make<activityLayer>(main, Value(page));
    engine::Node* over = main->prelayer.get() ? main->prelayer.get() : static_cast<engine::Node*>(main);
    over->addChild(a.get(), ZORDER_UI);
    app->step(0.1);
    return a.get();
  }

  mainScene* main = nullptr;
};

TEST_F(ActivityScreenshot, TheDailyBuyWithTheFirstLineBought) {
  activityLayer* activity = openOn(TAG_EVERYDAY);
  ASSERT_NE(activity, nullptr);
  activity->onPageEveryday(record(
      "{line1={enable=0,needgold=60,item1=" + reward(9001, 101, 2, 5) + ",item2=" + reward(9004, 104, 2, 10) +
      "},line2={enable=1,needgold=120,item1=" + reward(9005, 105, 5, 2) + ",item2=" + reward(9003, 103, 3, 3) +
      ",item3=" + reward(9008, 108, 3, 4) + "},line3={enable=1,needgold=300,item1=" + reward(9007, 107, 4, 1) +
      ",item2=" + reward(9006, 106, 6, 1) + ",item3=" + reward(9009, 109, 5, 2) + "}}"));
  app->step(0.1);
  ASSERT_EQ(activity->getEverydayActions().size(), 3u);
  saveScreenshot("activity_daily.png");
}

TEST_F(ActivityScreenshot, TheMonthCardThatCanBeClaimed) {
  activityLayer* activity = openOn(TAG_MONTH);
  ASSERT_NE(activity, nullptr);
  activity->onPageMonth(record("{remain=27,enable=1,item1=" + reward(9002, 102, 4, 1) + ",item2=" +
                               reward(9004, 104, 2, 20) + ",item3=" + reward(9010, 111, 2, 10) + "}"));
  app->step(0.1);
  ASSERT_NE(activity->getMonthAction(), nullptr);
  saveScreenshot("activity_month.png");
}

TEST_F(ActivityScreenshot, TheVipWelfareAtItsFirstClaimableLine) {
  activityLayer* activity = openOn(TAG_VIP);
  ASSERT_NE(activity, nullptr);
  std::string lines = "{";
  const int images[] = {101, 102, 105, 107};
  const int borders[] = {2, 4, 5, 4};
  for (int n = 1; n <= 12; ++n) {
    lines += "line" + std::to_string(n) + "={vip=" + std::to_string(n) +
             ",enable=" + std::to_string(n < 3 ? 2 : n == 3 ? 1 : 0);
    for (int k = 0; k < 1 + (n - 1) / 3; ++k)
      lines += ",item" + std::to_string(k + 1) + "=" + reward(9001 + k, images[k], borders[k], n * (k + 1));
    lines += "},";
  }
  activity->onPageVip(record(lines + "}"));
  app->step(0.1);
  ASSERT_EQ(activity->getVipActions().size(), 12u);
  saveScreenshot("activity_vip.png");
}

TEST_F(ActivityScreenshot, TheGiftCodePageWithACodeTyped) {
  activityLayer* activity = openOn(TAG_CDKEY);
  ASSERT_NE(activity, nullptr);
  ASSERT_NE(activity->getEditBox(), nullptr);
  activity->getEditBox()->setString("ABC123");
  app->step(0.1);
  saveScreenshot("activity_cdkey.png");
}

}  // namespace
