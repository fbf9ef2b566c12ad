// The tutorial's masks as a new player sees them: the fight guide's first step over the hall (the
// dark cover with the hole over the fight tab, the old master's welcome, the arrow, the click particle
// and the skip button), the boss result's middle chest, the enhance button of the boots' popup, and
// the shop guide's last step over the hall's recharge building.
#include <gtest/gtest.h>

#include "WorldScreenshotFixture.h"
#include "app/common/constants.h"
#include "app/common/guideManager.h"
#include "app/common/guideSteps.h"
#include "app/common/maskLayer.h"
#include "app/scenes/layer/equipLayer.h"
#include "app/scenes/layer/equipShow.h"
#include "app/scenes/layer/popups/beatBossLayer.h"
#include "app/scenes/mainScene.h"
#include "engine/core/Files.h"

namespace {

// The mask on `scene` (the last one), or nullptr.
maskLayer* maskOf(engine::Node* scene) {
  maskLayer* mask = nullptr;
  for (const auto& c : scene->getChildren())
    if (auto* m = dynamic_cast<maskLayer*>(c.get())) mask = m;
  return mask;
}

// A guide of one step, row `index` (from 1) of `rows`.
void startAt(const std::vector<guideStepRow>& rows, int index) {
  guideManager::getInstance().startGuide({rows[static_cast<std::size_t>(index - 1)]});
}

class GuideScreenshot : public worldshot::WorldScreenshotFixture {
 protected:
  void TearDown() override {
    guideManager::getInstance().resetForTesting();
    WorldScreenshotFixture::TearDown();
  }
  void seconds(double s) {
    for (double t = 0; t < s - 1e-9; t += 0.05) app->step(0.05);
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
  seconds(0.6);
  maskLayer* mask = maskOf(main);
  ASSERT_NE(mask, nullptr);
  EXPECT_EQ(mask->getTarget()->getTag(), TAG_FIGHT);
  seconds(0.5);  // the particle and the arrow under way
  saveScreenshot("guide_mask.png");
}

TEST_F(GuideScreenshot, TheBossResultsMiddleChest) {
  mainScene* main = enterMain(1.1);
  ASSERT_NE(main, nullptr);
  startAt(fightGuideSteps(), 8);
  seconds(1);
  auto boss = engine::make<beatBossLayer>(record("{success=1,message='少侠神勇，击败了守关首领【黑风寨主】！'}"));
  main->addChild(boss.get(), ZORDER_UI);
  seconds(1);
  maskLayer* mask = maskOf(main);
  ASSERT_NE(mask, nullptr);
  EXPECT_EQ(mask->getTarget()->getTag(), 447);
  saveScreenshot("guide_boss_chest.png");
}

TEST_F(GuideScreenshot, TheRechargeBuildingOfTheShopGuide) {
  mainScene* main = enterMain(1.1);
  ASSERT_NE(main, nullptr);
  startAt(shopGuideSteps(), 4);
  seconds(1);
  maskLayer* mask = maskOf(main);
  ASSERT_NE(mask, nullptr);
  EXPECT_EQ(mask->getTarget()->getTag(), 249);
  saveScreenshot("guide_recharge.png");
}

class GuideEquipScreenshot : public worldshot::TabScreenshotFixture<equipLayer, TAG_EQUIP> {
 protected:
  void records() override { defaultCharacter(); }
  void TearDown() override {
    guideManager::getInstance().resetForTesting();
    TabScreenshotFixture::TearDown();
  }
};

TEST_F(GuideEquipScreenshot, TheEnhanceButtonOfTheBootsPopup) {
  ASSERT_NE(page, nullptr);
  playerData::getInstance().detailEquipInfo(record(
      "{ItemID=1043,short='踏雪靴',typename='靴子',level=8,main={name='身法',value=24},ext1={name='闪避',"
      "value=6},ext2={name='身法',value=4},ext3={name='速度',value=5},ext4={name='韧性',value=2},exp=80,"
      "score=260,long='轻便的皮靴，踏雪无痕。',price=1200}"));
  startAt(fightGuideSteps(), 11);
  equipShow* shown = equipShow::open(page, FLAG_EQUIP, Value(1043));
  ASSERT_NE(shown, nullptr);
  for (int i = 0; i < 20; ++i) app->step(0.05);
  maskLayer* mask = maskOf(main);
  ASSERT_NE(mask, nullptr);
  EXPECT_EQ(mask->getTarget()->getTag(), 9217);
  saveScreenshot("guide_enhance.png");
}

}  // namespace
