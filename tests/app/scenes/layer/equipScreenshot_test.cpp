// The equipment page and the own-item popup as the player sees them on the main scene, drawn through
// the real window backend headless: the page of tab 72 with the default character's worn pieces, and
// the popup in worn and in bag mode. The pictures are written out so that they can be looked at.
#include <gtest/gtest.h>

#include "../WorldScreenshotFixture.h"
#include "app/common/constants.h"
#include "app/common/screenFactory.h"
#include "app/scenes/layer/equipLayer.h"
#include "app/scenes/layer/equipPlayer.h"
#include "app/scenes/layer/equipShow.h"
#include "app/ui/itemCell.h"

namespace {

class EquipScreenshot : public worldshot::TabScreenshotFixture<equipLayer, TAG_EQUIP> {
 protected:
  void records() override {
    defaultCharacter();
    playerData& pd = playerData::getInstance();
    pd.setItemList(record(
        "{item2002={ItemID=2002,SortIdx=100061,ImageIdx=61,bordercolor=4,Count=1,Lock=1,type=7,level=14,"
        "particle={value=70,max_value=100},short='碧玉指环',typename='戒指',main={name='内劲',value=30},"
        "ext1={name='内力',value=40},ext2={name='定力',value=6},ext3={name='暴击',value=4},"
        "ext4={name='命中',value=3},exp=45,score=480,long='碧玉雕成的指环，隐有灵气流转。',price=3000}}"));
  }
};

TEST_F(EquipScreenshot, ThePageWithTheWornPieces) {
  ASSERT_NE(page, nullptr);
  app->step(0.5);
  const engine::Image picture = engine::Screenshot::renderDirector(renderer(), {1280, 720});
  saveScreenshot("equip_page.png");
  // The empty ring slot shows the bronze frame, the weapon's glow sits on its cell.
  EXPECT_EQ(page->slotCell("Ring")->getChildByTag(88), nullptr);
  EXPECT_NE(page->slotCell("Weapon")->getChildByTag(88), nullptr);
  const engine::Color4B panel = atDesign(picture, 640, 650);
  EXPECT_LT(panel.b, 120);
}

TEST_F(EquipScreenshot, TheWornPopupOfTheBoots) {
  ASSERT_NE(page, nullptr);
  playerData::getInstance().detailEquipInfo(record(
      "{ItemID=1043,short='踏雪靴',typename='靴子',level=8,main={name='身法',value=24},ext1={name='闪避',"
      "value=6},"
      "ext2={name='身法',value=4},ext3={name='速度',value=5},ext4={name='韧性',value=2},exp=30,score=260,"
      "long='轻便的皮靴，踏雪无痕。',price=1200}"));
  equipShow* shown = equipShow::open(page, FLAG_EQUIP, Value(1043));
  ASSERT_NE(shown->getLayout(), nullptr);
  app->step(0.5);
  saveScreenshot("equip_popup_worn.png");
}

TEST_F(EquipScreenshot, TheBagPopupOfALockedRing) {
  ASSERT_NE(page, nullptr);
  equipShow* shown = equipShow::open(page, FLAG_PACKAGE, Value(2002));
  ASSERT_NE(shown->getLayout(), nullptr);
  app->step(0.5);
  saveScreenshot("equip_popup_bag.png");
}

TEST_F(EquipScreenshot, TheTemplatePopupOfAHelmet) {
  ASSERT_NE(page, nullptr);
  // As the main scene opens it for an equipment detail of a reward icon.
  engine::Node* shown = openScreen(
      "equipDetail", main,
      record("{ItemID=5001,ImageIdx=31,bordercolor=4,type=4,level=14,exp=0,particle={value=60,max_value=100},"
          "short='玄铁盔',typename='头盔',main={name='防御',value=88},ext1={name='气血',value=150},"
          "ext2={name='筋骨',value=7},ext3={name='闪避',value=4},ext4={name='韧性',value=3},score=520,"
          "long='玄铁打造的头盔，沉重而坚固。',Count=1}"));
  ASSERT_NE(dynamic_cast<equipDetail*>(shown), nullptr);
  app->step(0.5);
  saveScreenshot("equip_template.png");
}

}  // namespace
