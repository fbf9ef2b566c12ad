// The stone combining and drug making pages as the player sees them on the main scene, drawn through
// the real window backend headless, over the equipment page with the default character.
#include <gtest/gtest.h>

#include "../WorldScreenshotFixture.h"
#include "app/common/constants.h"
#include "app/scenes/layer/equipLayer.h"
#include "app/scenes/layer/factory/composeLayer.h"
#include "app/scenes/layer/factory/refineLayer.h"

namespace {

class CraftScreenshot : public worldshot::TabScreenshotFixture<equipLayer, TAG_EQUIP> {
 protected:
  void records() override { defaultCharacter(); }
};

TEST_F(CraftScreenshot, TheStoneCombiningWithStepThreeSelected) {
  ASSERT_NE(page, nullptr);
  auto compose = engine::make<composeLayer>();
  page->addChild(compose.get(), ZORDER_UI);
  compose->onUnionList(record("{item1=12,item2=8,item3=5,item4=3,item5=1,item6=0,item7=0,item8=0}"));
  compose->onSelect(3);
  app->step(0.5);
  saveScreenshot("compose.png");
}

TEST_F(CraftScreenshot, TheDrugMakingWithThreeIngredientsOneShort) {
  ASSERT_NE(page, nullptr);
  auto refine = engine::make<refineLayer>();
  page->addChild(refine.get(), ZORDER_UI);
  refine->onDrugList(record(
      "{item1={name='大还丹',desc='金创药三、回气丹二、百草丹三，炼成大还丹一枚。',value=2},"
      "item2={name='回气丹',desc='金创药二、百草丹一，炼成回气丹一枚。',value=1}}"));
  refine->onDrugFormula(record(
      "{item1={ItemID=2201,bordercolor=1,ImageIdx=111,short='金创药',count=3,bagcount=12},"
      "item2={ItemID=2202,bordercolor=2,ImageIdx=112,short='回气丹',count=2,bagcount=3},"
      "item3={ItemID=2203,bordercolor=3,ImageIdx=113,short='百草丹',count=3,bagcount=2},"
      "target={ItemID=2204,bordercolor=4,ImageIdx=122,short='大还丹'}}"));
  refine->onMakeDrug(record("{success=1}"));
  for (int i = 0; i < 4; ++i) app->step(0.1);
  saveScreenshot("refine.png");
}

}  // namespace
