// The hall as the player sees it on the main scene, drawn through the real window backend headless
// over a live connection to a scripted area server: the header of a level-9 character, the arena open,
// the trials and the exploration still locked, lanterns in both columns and a few red points. The
// picture is written out so that it can be looked at.
#include <gtest/gtest.h>

#include "../WorldScreenshotFixture.h"
#include "app/common/cmd.h"
#include "app/scenes/layer/hallLayer.h"
#include "engine/ui/Button.h"

namespace {

class HallScreenshot : public worldshot::WorldScreenshotFixture {};

TEST_F(HallScreenshot, TheHeaderTheBuildingsAndTheLanterns) {
  mainScene* main = enterMain();
  ASSERT_NE(main, nullptr);
  auto* hall = dynamic_cast<hallScene*>(main->prelayer.get());
  ASSERT_NE(hall, nullptr);

  // What the server's first messages would leave in the player data.
  playerData& pd = playerData::getInstance();
  pd.setPropData(*parsePayloadRecord(
      "{short='青云',level=9,score=3560,silver=12500,gold=100,viplevel=3,Head_Image=4,familyid=8}"));
  for (const char* name :
       {"homepage_shop", "homepage_fight", "homepage_regist", "seven_gift", "homepage_act"})
    pd.saveRedpoint(*parsePayloadRecord(std::string("{name='") + name + "',enable=1}"));
  for (int kind : {1, 2, 3, 12, 13, 14}) pd.lanternList[kind] = 1;
  hall->refreshCovers();
  hall->onUpdatePlayerdata();
  hall->onRefreshRedpoint();
  hall->onRefreshLantern();
  for (int i = 0; i < 15; ++i) app->step(0.1);  // the fade in is over
  const engine::Image picture = engine::Screenshot::renderDirector(renderer(), {1280, 720});
  saveScreenshot("hall.png");

  // The pictures are drawn, not placeholders: the lanterns' red bodies at their places, the arena's
  // roof red and uncovered, the trials under their dark veil, the bottom menu still in view.
  for (auto [x, y] : {std::pair{1210.f, 430.f}, {1210.f, 344.f}, {65.f, 430.f}, {65.f, 344.f}}) {
    const engine::Color4B c = atDesign(picture, x + 20, y);
    EXPECT_GT(c.r, 140) << x << "," << y;
    EXPECT_LT(c.g, 90) << x << "," << y;
  }
  const engine::Color4B veiled = atDesign(picture, 930, 180);
  const engine::Color4B open = atDesign(picture, 350, 415);
  EXPECT_LT(veiled.r + veiled.g + veiled.b, open.r + open.g + open.b);
  const engine::Color4B menu = atDesign(picture, 160, 20);
  EXPECT_GT(menu.r, menu.b);
  EXPECT_LT(menu.r, 120);
}

}  // namespace
