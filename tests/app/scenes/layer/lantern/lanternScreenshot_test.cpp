// The lanterns' offer screens as the player sees them over the hall, drawn through the real window
// backend headless: the first-recharge gift that can be claimed, the limited purchase on its open
// third tier, the seven-day gift on its second day, and the sign-in calendar just after a sign-in.
// The pictures are written out so that they can be looked at.
#include <gtest/gtest.h>

#include "../../WorldScreenshotFixture.h"
#include "app/common/constants.h"
#include "app/data/playerData.h"
#include "app/scenes/layer/lantern/firstLayer.h"
#include "app/scenes/layer/lantern/limitLayer.h"
#include "app/scenes/layer/lantern/registLayer.h"

namespace {

std::string reward(int id, int image, int border, int count, const std::string& more = "") {
  return "{ItemID=" + std::to_string(id) + ",ImageIdx=" + std::to_string(image) +
         ",bordercolor=" + std::to_string(border) + ",Count=" + std::to_string(count) + more + "}";
}

// Seven lines of the given statuses; line n with two to four rewards, more further on.
std::string sevenLines(const std::vector<int>& statuses, bool prices) {
  const int images[] = {101, 104, 105, 107};
  const int borders[] = {2, 2, 5, 4};
  std::string body = prices ? "{FreeRemain='2天13小时'" : "{FreeRemain='4天'";
  for (int n = 1; n <= 7; ++n) {
    body += ",line" + std::to_string(n) + "={enable=" + std::to_string(statuses[n - 1]);
    if (prices) body += ",gold=" + std::to_string(n == 1 ? 10 : n == 2 ? 30 : 60 * (n - 2));
    for (int k = 0; k < 2 + (n - 1) / 3; ++k)
      body += ",item" + std::to_string(k + 1) + "=" + reward(9001 + k, images[k], borders[k], 5 * n * (k + 1));
    body += "}";
  }
  return body + "}";
}

class LanternScreenshot : public worldshot::WorldScreenshotFixture {
 protected:
  template <class T, class... Args>
  T* openOnHall(Args&&... args) {
    main = enterMain(1.1);  // past the fade
    if (!main) return nullptr;
    auto screen = engine::make<T>(std::forward<Args>(args)...);
    engine::Node* over = main->prelayer.get() ? main->prelayer.get() : static_cast<engine::Node*>(main);
    over->addChild(screen.get(), ZORDER_UI);
    app->step(0.1);
    return screen.get();
  }

  mainScene* main = nullptr;
};

TEST_F(LanternScreenshot, TheFirstRechargeThatCanBeClaimed) {
  firstLayer* first = openOnHall<firstLayer>();
  ASSERT_NE(first, nullptr);
  first->onUpdate(record("{enable=1,item1=" + reward(9043, 81, 5, 1, ",level=26") + ",item2=" +
                         reward(9001, 101, 2, 20) + ",item3=" + reward(9005, 105, 5, 5) + ",item4=" +
                         reward(9010, 111, 2, 10) + "}"));
  app->step(0.1);
  ASSERT_TRUE(first->isDrawn());
  saveScreenshot("first_recharge.png");
}

TEST_F(LanternScreenshot, TheLimitedPurchaseOnItsOpenThirdTier) {
  limitLayer* limit = openOnHall<limitLayer>(record(sevenLines({2, 2, 1, 0, 0, 0, 0}, true)));
  ASSERT_NE(limit, nullptr);
  app->step(0.1);
  ASSERT_EQ(limit->getSelected(), 3);
  saveScreenshot("limit_recharge.png");
}

TEST_F(LanternScreenshot, TheSevenDayGiftOnItsSecondDay) {
  sevendayLayer* seven = openOnHall<sevendayLayer>(record(sevenLines({2, 1, 1, 0, 0, 0, 0}, false)));
  ASSERT_NE(seven, nullptr);
  app->step(0.1);
  ASSERT_EQ(seven->getSelected(), 2);
  saveScreenshot("seven_day.png");
}

TEST_F(LanternScreenshot, TheSignInCalendarJustAfterASignIn) {
  registLayer* regist = openOnHall<registLayer>();
  ASSERT_NE(regist, nullptr);
  const int images[] = {101, 104, 105, 103, 108};
  const int borders[] = {2, 2, 5, 3, 3};
  std::string list = "{CanRegist=1,TotalCount=5,FreeRemain=278400";
  for (int n = 1; n <= 30; ++n) {
    const int vip = n == 3 ? 1 : n == 10 ? 2 : n == 20 ? 3 : n == 30 ? 4 : 0;
    list += ",item" + std::to_string(n) + "=" +
            reward(9001 + n, images[(n - 1) % 5], borders[(n - 1) % 5], 2 + n % 7,
                   vip ? ",vip=" + std::to_string(vip) : std::string());
  }
  playerData::getInstance().setRegistList(record(list + "}"));
  regist->onUpdate();
  app->step(0.1);
  ASSERT_TRUE(regist->isDrawn());
  // The answer to a sign-in: day 6 stamped by the animation, played to its end.
  regist->onRegistIdx(record("{TotalCount=6,CanRegist=0,grantIdx=6,effect=1}"));
  for (int i = 0; i < 8; ++i) app->step(0.1);
  saveScreenshot("regist.png");
}

}  // namespace
