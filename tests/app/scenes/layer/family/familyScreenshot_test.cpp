// The sect screens as the player sees them on the main scene, drawn through the real window backend
// headless: the sect screen with its worship marker, the prestige window with the twelve sects, and
// the worship window with its three offerings.
#include <gtest/gtest.h>

#include "../../WorldScreenshotFixture.h"
#include "app/data/playerData.h"
#include "app/scenes/layer/family/familyLayer.h"
#include "app/scenes/layer/family/familyPay.h"
#include "app/scenes/layer/family/familyPrestige.h"

namespace {

// Opens the sect windows by hand and passes them parsed records directly, so the pictures need no
// taps and no scripted replies.
class FamilyScreenshot : public worldshot::WorldScreenshotFixture {
 protected:
  // The local reference ends on return and the scene's child list keeps the screen alive, so the
  // pointer holds only while the screen stays attached.
  familyLayer* openFamily(mainScene* main) {
    auto family = engine::make<familyLayer>();
    main->addChild(family.get(), 1);
    return family.get();
  }
  // Runs three frames of 0.1 s, 0.3 s in all; call it after the last change to the screen and
  // before the picture is taken.
  void settle() {
    for (int i = 0; i < 3; ++i) app->step(0.1);
  }
};

TEST_F(FamilyScreenshot, TheSectScreen) {
  defaultCharacter();
  mainScene* main = enterMain();
  ASSERT_NE(main, nullptr);
  // Stored before the screen is made, and no red point message follows, so the marker can only
  // come from the player data.
  playerData::getInstance().saveRedpoint(record("{name='family_regist',enable=1}"));
  familyLayer* family = openFamily(main);
  settle();
  saveScreenshot("family.png");
  EXPECT_TRUE(engine::findByTag(family->getLayout(), familyLayer::TAG_REDPOINT)->isVisible());
}

TEST_F(FamilyScreenshot, TheTwelveSects) {
  defaultCharacter();
  mainScene* main = enterMain();
  ASSERT_NE(main, nullptr);
  familyLayer* family = openFamily(main);
  auto window = engine::make<familyPrestige>(family);
  family->addChild(window.get(), 1);
  // The number in each key picks the place: item7 fills place 7.
  window->onUpdate(record(
      "{item1={idx=1,family='峨嵋派',sumScore=48210},item2={idx=2,family='五毒教',sumScore=39120},"
      "item3={idx=3,family='五岳剑派',sumScore=45500},item4={idx=4,family='古墓派',sumScore=30870},"
      "item5={idx=5,family='唐门',sumScore=36240},item6={idx=6,family='全真教',sumScore=41900},"
      "item7={idx=7,family='少林派',sumScore=52300},item8={idx=8,family='武当派',sumScore=50480},"
      "item9={idx=9,family='龙门镖局',sumScore=28760},item10={idx=10,family='丐帮',sumScore=33310},"
      "item11={idx=11,family='日月神教',sumScore=44020},item12={idx=12,family='逍遥派',sumScore=37650}}"));
  settle();
  saveScreenshot("family_prestige.png");
  // Place 12 is the highest and has a two-digit key, so a row here shows that the record was read
  // through to its end.
  EXPECT_NE(window->rowAt(12), nullptr);
}

TEST_F(FamilyScreenshot, TheWorship) {
  defaultCharacter();
  mainScene* main = enterMain();
  ASSERT_NE(main, nullptr);
  openFamily(main);
  auto pay = engine::make<familyPay>();
  // Added to the scene beside the sect screen, unlike the prestige window, which is a child of the
  // sect screen.
  main->addChild(pay.get(), 1);
  pay->onUpdate(record("{item1={idx=1,name='清香',value='1000银两'},item2={idx=2,name='供果',value='5000银两'},"
                       "item3={idx=3,name='三牲',value='20000银两'}}"));
  settle();
  saveScreenshot("family_pay.png");
  EXPECT_NE(pay->getLayout(), nullptr);
}

}  // namespace
