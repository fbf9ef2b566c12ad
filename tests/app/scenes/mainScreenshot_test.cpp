// The main scene as the player sees it, drawn through the real window backend headless over a live
// connection to a scripted area server: the bottom menu with a red point, the experience bar and a
// notice on each line. The picture is written out so that it can be looked at.
#include <gtest/gtest.h>

#include "WorldScreenshotFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/LoadingBar.h"

namespace {

class MainScreenshot : public worldshot::WorldScreenshotFixture {};

TEST_F(MainScreenshot, TheBottomMenuTheBarAndANoticeOnEachLine) {
  playerData::getInstance().saveRedpoint(*parsePayloadRecord("{name='main_bag',enable=1}"));
  mainScene* main = enterMain();
  ASSERT_NE(main, nullptr);
  main->getExpBar()->setPercent(40);
  main->queueRoll({"[公告] 江湖三区今晚八点开启武林大会，各路英雄速来报名！", textRoll::TOP, 1});
  main->queueRoll({"欢迎少侠重出江湖，祝您游戏愉快。", textRoll::BOTTOM, 1});
  for (int i = 0; i < 30; ++i) app->step(0.1);  // the notices well on their way
  const engine::Image picture = engine::Screenshot::renderDirector(renderer(), {1280, 720});
  saveScreenshot("main_scene.png");

  // The pictures are drawn (no placeholders): the menu strip is dark red, the bag's marker red, the
  // filled part of the bar gold and the rest of it dark.
  const engine::Color4B strip = atDesign(picture, 160, 20);
  EXPECT_GT(strip.r, strip.b);
  EXPECT_LT(strip.r, 120);
  engine::Node* marker = main->redpoint["main_bag"].get();
  ASSERT_NE(marker, nullptr);
  const engine::Vec2 dot = marker->convertToWorldSpace(
      engine::Vec2(marker->getContentSize().width / 2, marker->getContentSize().height / 2));
  const engine::Color4B red = atDesign(picture, dot.x, dot.y);
  EXPECT_GT(red.r, 180);
  EXPECT_LT(red.g, 80);
  const engine::Color4B filled = atDesign(picture, 200, 86);
  const engine::Color4B empty = atDesign(picture, 1000, 86);
  EXPECT_GT(filled.r, 180);
  EXPECT_GT(filled.g, 120);
  EXPECT_LT(empty.r, 60);
}

}  // namespace
