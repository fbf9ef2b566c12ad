// The bag page and the material popup as the player sees them on the main scene, drawn through the
// real window backend headless: the materials and the equipment tab of tab 74 with the default
// character's bag, and the popup of the drug. The pictures are written out so that they can be
// looked at.
#include <gtest/gtest.h>

#include "../WorldScreenshotFixture.h"
#include "app/common/constants.h"
#include "app/scenes/layer/materialShow.h"
#include "app/scenes/layer/packageLayer.h"
#include "app/ui/itemCell.h"

namespace {

// The fixture brings up the bag page under its tab. Each test then moves the page to one state,
// steps the app, saves a picture and checks a few facts about the cells or children. The whole bag
// comes from records(), so the cell numbers in the tests follow from the records there.
class BagScreenshot : public worldshot::TabScreenshotFixture<packageLayer, TAG_PACKAGE> {
 protected:
  // Sixteen items in two groups: the four with type, level and particle fill the equipment tab,
  // the other twelve the materials tab. Adding or dropping a record shifts the cell numbers that
  // the tests expect.
  void records() override {
    defaultCharacter();
    playerData& pd = playerData::getInstance();
    pd.setItemList(record(
        "{"
        "item2001={ItemID=2001,SortIdx=100051,ImageIdx=51,bordercolor=2,Count=1,Lock=0,type=6,level=2,"
        "particle={value=30,max_value=100}},"
        "item2002={ItemID=2002,SortIdx=100061,ImageIdx=61,bordercolor=4,Count=1,Lock=0,type=7,level=14,"
        "particle={value=70,max_value=100}},"
        "item2003={ItemID=2003,SortIdx=100012,ImageIdx=12,bordercolor=2,Count=1,Lock=1,type=2,level=0,"
        "particle={value=20,max_value=100}},"
        "item1043={ItemID=1043,SortIdx=100081,ImageIdx=81,bordercolor=3,Count=1,Lock=0,type=9,level=8,"
        "particle={value=3,max_value=8}},"
        "item2101={ItemID=2101,SortIdx=200201,ImageIdx=101,bordercolor=2,Count=12,Lock=0},"
        "item2102={ItemID=2102,SortIdx=200202,ImageIdx=102,bordercolor=2,Count=8,Lock=0},"
        "item2103={ItemID=2103,SortIdx=200203,ImageIdx=103,bordercolor=3,Count=5,Lock=0},"
        "item2104={ItemID=2104,SortIdx=200204,ImageIdx=104,bordercolor=4,Count=3,Lock=0},"
        "item2105={ItemID=2105,SortIdx=200205,ImageIdx=105,bordercolor=5,Count=1,Lock=1},"
        "item2109={ItemID=2109,SortIdx=200209,ImageIdx=109,bordercolor=3,Count=6,Lock=0},"
        "item2110={ItemID=2110,SortIdx=200209,ImageIdx=109,bordercolor=3,Count=20,Lock=0},"
        "item2201={ItemID=2201,SortIdx=300001,ImageIdx=111,bordercolor=1,Count=12,Lock=0,CanUse=1,short='"
        "金创药',long='行走江湖必备的伤药，服用后恢复气血。',price=50},"
        "item2202={ItemID=2202,SortIdx=300002,ImageIdx=112,bordercolor=2,Count=3,Lock=0},"
        "item2203={ItemID=2203,SortIdx=300003,ImageIdx=113,bordercolor=3,Count=2,Lock=0},"
        "item2301={ItemID=2301,SortIdx=300101,ImageIdx=121,bordercolor=4,Count=1,Lock=0},"
        "item2401={ItemID=2401,SortIdx=400001,ImageIdx=131,bordercolor=2,Count=4,Lock=0}"
        "}"));
    pd.saveRedpoint(record("{name='bag_equip',enable=1}"));
  }
};

TEST_F(BagScreenshot, TheMaterialsTab) {
  ASSERT_NE(page, nullptr);
  app->step(0.5);
  saveScreenshot("bag_materials.png");
  // Cells count from 1: the twelve materials take cells 1 to 12, so 13 is the first that has to
  // stay hidden.
  EXPECT_TRUE(page->cell(12)->isVisible());
  EXPECT_FALSE(page->cell(13)->isVisible());
}

TEST_F(BagScreenshot, TheDrugsPopup) {
  ASSERT_NE(page, nullptr);
  // Cell 8 is item2201, because the seven records item2101 to item2110 sort before it. It alone in
  // the bag carries CanUse, texts and a price.
  app->tapNode(engine::findByTag(page->cell(8), itemCell::FRAME));
  app->step(0.5);
  // The popup becomes a child of the page. Stopping here keeps a picture of the bare page from
  // being saved as the popup's.
  ASSERT_EQ(page->getChildren().size() > 1, true);
  saveScreenshot("bag_material_popup.png");
}

TEST_F(BagScreenshot, TheEquipmentTab) {
  ASSERT_NE(page, nullptr);
  app->tapNode(engine::findByTag(page->getLayout(), packageLayer::TAG_EQUIPMENT));
  app->step(0.5);
  saveScreenshot("bag_equipment.png");
  EXPECT_EQ(page->shownTab(), packageLayer::EQUIPMENT);
  // Cell 5 held a material before the tap, so its being hidden shows that the longer tab left
  // nothing behind.
  EXPECT_TRUE(page->cell(4)->isVisible());
  EXPECT_FALSE(page->cell(5)->isVisible());
}

}  // namespace
