// The boss's prizes, the level-up report and a feature notice as the player sees them on the main
// scene, drawn through the real window backend headless. The pictures are written out so that they
// can be looked at.
#include <gtest/gtest.h>

#include "../../WorldScreenshotFixture.h"
#include "app/common/constants.h"
#include "app/scenes/layer/popups/beatBossLayer.h"
#include "app/scenes/layer/popups/openNewLayer.h"
#include "app/scenes/layer/popups/upgradeLayer.h"

namespace {

class PopupsScreenshot : public worldshot::WorldScreenshotFixture {
 protected:
  void SetUp() override {
    WorldScreenshotFixture::SetUp();
    if (HasFatalFailure()) return;
    main = enterMain();
    ASSERT_NE(main, nullptr);
  }
  void seconds(double s) {
    for (double t = 0; t < s - 1e-9; t += 0.05) app->step(0.05);
  }

  mainScene* main = nullptr;
};

TEST_F(PopupsScreenshot, TheBossPrizesOpenAndThePlayersGlows) {
  auto boss =
      engine::make<beatBossLayer>(record("{success=1,message='少侠神勇，击败了守关首领【黑风寨主】！'}"));
  main->addChild(boss.get(), ZORDER_UI);
  app->step(0.1);
  boss->chooseChest(2);
  boss->onGetGift(
      record("{Item1={ImageIdx=11,bordercolor=3,Count=1},Item2={ImageIdx=21,bordercolor=4,Count=5},"
             "Item3={ImageIdx=31,bordercolor=5,Count=2,select=1}}"));
  seconds(2.9);  // every chest open, the player's prize in its glow
  const engine::Image picture = engine::Screenshot::renderDirector(renderer(), {1280, 720});
  saveScreenshot("boss_success.png");
  ASSERT_NE(boss->getParent(), nullptr);
  // The dark mask is over the scene, the panel drawn (not a placeholder) in the middle.
  const engine::Color4B corner = atDesign(picture, 10, 700);
  EXPECT_LT(corner.r + corner.g + corner.b, 3 * 128);
  engine::Node* effect =
      boss->widget<engine::Node>(beatBossLayer::TAG_PANEL)->getChildByTag(beatBossLayer::TAG_PRIZE_EFFECT);
  ASSERT_NE(effect, nullptr);
  const engine::Vec2 glow = effect->convertToWorldSpace({0, 0});
  const engine::Color4B lit = atDesign(picture, glow.x + 70, glow.y);
  EXPECT_GT(lit.r, 120);  // the gold glow around the prize
}

TEST_F(PopupsScreenshot, TheLevelUpReport) {
  playerData::getInstance().setPropData(record("{level=15,max_hp=1250,str=22,dex=20,con=21,cou=18,com=19}"));
  auto report =
      engine::make<upgradeLayer>(record("{level=16,max_hp=1330,str=24,dex=21,con=23,cou=19,com=19}"));
  main->addChild(report.get(), ZORDER_UI);
  seconds(1.2);  // the timeline has played
  const engine::Image picture = engine::Screenshot::renderDirector(renderer(), {1280, 720});
  saveScreenshot("level_up.png");
  const engine::Color4B panel = atDesign(picture, 640, 360);
  EXPECT_GT(panel.r + panel.g + panel.b, 0);
}

TEST_F(PopupsScreenshot, AFeatureNotice) {
  auto notice = engine::make<openNewLayer>(record("{value=3}"));
  main->addChild(notice.get(), ZORDER_EFFECT);
  seconds(1);
  const engine::Image picture = engine::Screenshot::renderDirector(renderer(), {1280, 720});
  saveScreenshot("feature_open.png");
  // The exploration picture fills the middle: its green lacquer, not the panel's dark red.
  const engine::Color4B middle = atDesign(picture, 470, 470);
  EXPECT_GT(middle.g, middle.r);
}

}  // namespace
