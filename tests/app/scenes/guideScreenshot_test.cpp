// The tutorial's first mask as a new player sees it over the hall: the dark cover with the hole over
// the fight tab, the old master's welcome, the arrow, the click particle and the skip button.
#include <gtest/gtest.h>

#include "WorldScreenshotFixture.h"
#include "app/common/guideManager.h"
#include "app/common/maskLayer.h"
#include "engine/core/Files.h"
#include "app/scenes/mainScene.h"

namespace {

class GuideScreenshot : public worldshot::WorldScreenshotFixture {
 protected:
  void TearDown() override {
    guideManager::getInstance().resetForTesting();
    WorldScreenshotFixture::TearDown();
  }
};

TEST_F(GuideScreenshot, TheFightGuidesFirstMaskOverTheHall) {
  defaultCharacter();
  playerData::getInstance().propData = record(
      "{short='青云',gender=1,family='武当派',age=18,hp=420,max_hp=420,mp=260,max_mp=260,level=3,exp=120,"
      "next_exp=600,score=640,Head_Image=1}");
  engine::Files::shared().removeFile(folder + "/" + guideManager::PROGRESS_FILE);
  mainScene* main = enterMain(1.1);
  ASSERT_NE(main, nullptr);
  guideManager::getInstance().init(1);
  ASSERT_TRUE(guideManager::getInstance().isEnable());
  app->step(0.6);
  maskLayer* mask = nullptr;
  for (const auto& c : main->getChildren())
    if (auto* m = dynamic_cast<maskLayer*>(c.get())) mask = m;
  ASSERT_NE(mask, nullptr);
  EXPECT_EQ(mask->getTarget()->getTag(), 71);
  for (int i = 0; i < 10; ++i) app->step(0.05);  // the particle and the arrow under way
  saveScreenshot("guide_mask.png");
}

}  // namespace
