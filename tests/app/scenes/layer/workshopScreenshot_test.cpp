// The workshop hub and the enhancement page as the player sees them on the main scene, drawn through
// the real window backend headless, over the equipment page with the default character's worn pieces.
#include <gtest/gtest.h>

#include "../WorldScreenshotFixture.h"
#include "app/common/constants.h"
#include "app/scenes/layer/equipLayer.h"
#include "app/scenes/layer/equipShow.h"
#include "app/scenes/layer/factory/factoryLayer.h"
#include "app/scenes/layer/factory/strongLayer.h"

namespace {

class WorkshopScreenshot : public worldshot::TabScreenshotFixture<equipLayer, TAG_EQUIP> {
 protected:
  void records() override { defaultCharacter(); }
};

TEST_F(WorkshopScreenshot, TheHub) {
  ASSERT_NE(page, nullptr);
  auto hub = engine::make<factoryLayer>();
  page->addChild(hub.get(), ZORDER_UI);
  app->step(0.5);
  saveScreenshot("workshop_hub.png");
}

TEST_F(WorkshopScreenshot, TheEnhancementPageOfTheBoots) {
  ASSERT_NE(page, nullptr);
  const Value boots = record(
      "{ItemID=1043,short='踏雪靴',typename='靴子',level=8,main={name='身法',value=24},ext1={name='闪避',"
      "value=6},ext2={name='身法',value=4},ext3={name='速度',value=5},ext4={name='韧性',value=2},exp=30,"
      "score=260,particle={value=3,max_value=8}}");
  playerData::getInstance().detailEquipInfo(boots);
  playerData::getInstance().propData.set("silver", Value(5000));
  auto strong = engine::make<strongLayer>(equipShow::pageRequest(FLAG_EQUIP_UPGRADE, boots));
  page->addChild(strong.get(), ZORDER_UI);
  strong->onUpgradeQuery(record(
      "{ItemID=1043,main={name='身法',value=29},bill={name='强化石',count=2},money={name='银两',count=4500}}"));
  app->step(0.5);
  saveScreenshot("strong_page.png");
}

}  // namespace
