// The workshop hub, the enhancement page with its success popup and the re-roll page as the player sees them on the main scene, drawn through
// the real window backend headless, over the equipment page with the default character's worn pieces.
#include <gtest/gtest.h>

#include "../WorldScreenshotFixture.h"
#include "app/common/constants.h"
#include "app/scenes/layer/equipLayer.h"
#include "app/scenes/layer/equipShow.h"
#include "app/scenes/layer/factory/factoryLayer.h"
#include "app/scenes/layer/factory/refreshLayer.h"
#include "app/scenes/layer/factory/strongLayer.h"

namespace {

// The pages are laid over the equipment tab, and their replies are passed straight to the handlers
// instead of travelling through a server. No pixel is compared; a test fails by itself only when
// the tab did not open, and the picture is left for the eye.
class WorkshopScreenshot : public worldshot::TabScreenshotFixture<equipLayer, TAG_EQUIP> {
 protected:
  // Supplies the character whose worn pieces the equipment page underneath shows.
  void records() override { defaultCharacter(); }
};

TEST_F(WorkshopScreenshot, TheHub) {
  ASSERT_NE(page, nullptr);
  auto hub = engine::make<factoryLayer>();
  page->addChild(hub.get(), ZORDER_UI);
  // Half a second passes before the picture is taken, so that it shows the page after it has
  // opened.
  app->step(0.5);
  saveScreenshot("workshop_hub.png");
}

TEST_F(WorkshopScreenshot, TheEnhancementPageOfTheBoots) {
  ASSERT_NE(page, nullptr);
  const Value boots = record(
      "{ItemID=1043,short='踏雪靴',typename='靴子',level=8,main={name='身法',value=24},ext1={name='闪避',"
      "value=6},ext2={name='身法',value=4},ext3={name='速度',value=5},ext4={name='韧性',value=2},exp=30,"
      "score=260,particle={value=3,max_value=8}}");
  // The detail record and the silver are stored before the page is built, so they are already
  // there when its constructor runs.
  playerData::getInstance().detailEquipInfo(boots);
  playerData::getInstance().propData.set("silver", Value(5000));
  auto strong = engine::make<strongLayer>(equipShow::pageRequest(FLAG_EQUIP_UPGRADE, boots));
  page->addChild(strong.get(), ZORDER_UI);
  // The query's answer brings the value after the upgrade, 29 against the present 24, and the
  // price. The 4500 asked lie below the 5000 silver set above, so the picture shows an upgrade the
  // player can afford.
  strong->onUpgradeQuery(record(
      "{ItemID=1043,main={name='身法',value=29},bill={name='强化石',count=2},money={name='银两',count=4500}}"));
  app->step(0.5);
  saveScreenshot("enhancement.png");
}

TEST_F(WorkshopScreenshot, TheEnhancementSuccess) {
  ASSERT_NE(page, nullptr);
  const Value boots = record(
      "{ItemID=1043,short='踏雪靴',typename='靴子',level=9,main={name='身法',value=29},ext1={name='闪避',"
      "value=6},ext2={name='身法',value=4},ext3={name='速度',value=5},ext4={name='韧性',value=2},exp=0,"
      "ext5={value=25},score=280,particle={value=3,max_value=8}}");
  playerData::getInstance().detailEquipInfo(boots);
  auto strong = engine::make<strongLayer>(equipShow::pageRequest(FLAG_EQUIP_UPGRADE, boots));
  page->addChild(strong.get(), ZORDER_UI);
  // The reply to a successful upgrade is an ordinary detail record with success set to 1, so the
  // record the page was built from is reused with that one field added.
  Value success = boots;
  success.set("success", Value(1));
  strong->onEquipDetail(success);
  app->step(0.5);
  saveScreenshot("enhancement_success.png");
}

TEST_F(WorkshopScreenshot, TheReRollPageWithAProposal) {
  ASSERT_NE(page, nullptr);
  const Value boots = record(
      "{ItemID=1043,short='踏雪靴',typename='靴子',level=8,main={name='身法',value=24},ext1={name='闪避',"
      "value=6},ext2={name='身法',value=4},ext3={name='速度',value=5},ext4={name='韧性',value=2},exp=30,"
      "score=260,particle={value=3,max_value=8}}");
  playerData::getInstance().detailEquipInfo(boots);
  playerData::getInstance().propData.set("silver", Value(12500));
  playerData::getInstance().propData.set("gold", Value(20));
  // The bag gets six of one item, so the page has a stock to show beside the silver and gold.
  playerData::getInstance().setItemList(record("{item2109={ItemID=2109,SortIdx=200209,ImageIdx=109,Count=6}}"));
  auto reroll = engine::make<refreshLayer>(equipShow::pageRequest(FLAG_EQUIP_REFRESH, boots));
  page->addChild(reroll.get(), ZORDER_UI);
  // In the proposal ext1 to ext4 are plain numbers, not records as in the item. The values 3, -1,
  // 0 and 4 put a rise, a fall and no change into one picture, and the particle value goes from 3
  // to 5 of 8.
  reroll->onEquipRefresh(record("{itemid=1043,ext1=3,ext2=-1,ext3=0,ext4=4,particle={value=5,max_value=8}}"));
  app->step(0.5);
  saveScreenshot("reroll.png");
}

}  // namespace
