// The confirm dialog as the player sees it: over a scene, with its mask and countdown, drawn through
// the real window backend headless. The picture is written out so that it can be looked at.
#include <gtest/gtest.h>

#include "app/common/net.h"
#include "app/data/playerData.h"
#include "app/ui/helpLayer.h"
#include "app/ui/netTipLayer.h"
#include "app/ui/tipLayer.h"
#include "app/ui/warnTip.h"
#include "engine/render/RenderFixture.h"
#include "engine/res/ImageResolver.h"
#include "engine/scene/Director.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Text.h"
#include "framework/net/SocketTCP.h"

namespace {

using engine::Color4B;
using engine::Vec2;

class WarnTipScreenshotTest : public engine::test::RenderFixture {
 protected:
  void SetUp() override {
    RenderFixture::SetUp();
    useImageResolver();
    playerData::resetForTesting();
  }
  void TearDown() override {
    scene.reset();
    app->step(0);
    net::getInstance().resetForTesting();
    RenderFixture::TearDown();
  }
  // Something that looks like a screen of the game under the dialog.
  void buildScene() {
    scene = engine::Scene::create();
    scene->addChild(engine::LayerColor::create(Color4B{46, 84, 96, 255}).get());
    auto band = engine::LayerColor::create(Color4B{180, 150, 90, 255}, 1280, 90);
    scene->addChild(band.get());
    for (int i = 0; i < 5; ++i) {
      auto tab = engine::LayerColor::create(Color4B{120, 40, 30, 255}, 200, 64);
      tab->setPosition(40 + i * 250, 13);
      scene->addChild(tab.get());
      auto label = engine::Text::create(std::string("江湖") + std::to_string(i + 1), "font/huakang.ttf", 30);
      label->setPosition(Vec2(140 + i * 250, 45));
      scene->addChild(label.get());
    }
    auto title = engine::Text::create("侠客行 · 第一章", "font/huakang.ttf", 44);
    title->setPosition(Vec2(640, 660));
    scene->addChild(title.get());
    app->director().runWithScene(scene.get());
    app->step(0);
  }
  engine::Ref<engine::Scene> scene;
};

TEST_F(WarnTipScreenshotTest, TheDialogOverAScene) {
  buildScene();
  const engine::Image before = engine::Screenshot::renderDirector(renderer(), {1280, 720});
  engine::make<warnTip>(
      std::nullopt, [] {}, [] {}, screenForm::shaded, 10);
  scene->addChild(engine::make<tipLayer>("[color=FFD700]金锭[/color]不足，请先充值").get(), 3);
  app->step(0.6);
  app->step(0.5);  // 1.1 s: the countdown shows 9, the tip has faded in
  saveScreenshot("warnTip_over_scene.png");
  const engine::Image after = engine::Screenshot::renderDirector(renderer(), {1280, 720});

  // The mask halves what lies beneath.
  const Color4B under = atDesign(before, 20, 300), masked = atDesign(after, 20, 300);
  EXPECT_NEAR(masked.g, under.g / 2, 6);
  EXPECT_NEAR(masked.b, under.b / 2, 6);
  // The panel's dark red body in the middle, its gold rim at the edge (panel 620 wide, centred).
  const Color4B body = atDesign(after, 400, 300);
  EXPECT_GT(body.r, body.g + 20);
  const Color4B rim = atDesign(after, 330 + 2, 360);
  EXPECT_GT(rim.r, 150);
  EXPECT_GT(rim.g, 110);
  // The countdown number is drawn.
  warnTip* dialog = warnTip::getInstance();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->getCountdown(), 9);
}

// The other pieces over the same scene: a tip alone, the wait overlay, a help page.
TEST_F(WarnTipScreenshotTest, TheTipTheOverlayAndAHelpPage) {
  buildScene();
  scene->addChild(engine::make<tipLayer>("获得[color=FFD700]金锭[/color]x100").get(), 3);
  app->step(0.6);
  const engine::Image tip = engine::Screenshot::renderDirector(renderer(), {1280, 720});
  saveScreenshot("tip_over_scene.png");
  // Gold where the coloured word is: some pixel of the tip's row is clearly yellow.
  bool gold = false;
  for (int x = 540; x < 740 && !gold; ++x) {
    const Color4B c = atDesign(tip, static_cast<float>(x), 460);
    gold = c.r > 200 && c.g > 170 && c.b < 90;
  }
  EXPECT_TRUE(gold);

  auto socket = SocketTCP::create(app->director().getScheduler(), "127.0.0.1", 1);
  netTipLayer::show(socket, scene.get(), netTipLayer::WAIT_TEXT);
  app->step(0.2);
  saveScreenshot("overlay_over_scene.png");
  netTipLayer::removeFor(socket.get());
  app->step(0);

  scene->addChild(engine::make<helpLayer>("equip").get());
  app->step(0);
  saveScreenshot("help_over_scene.png");
}

}  // namespace
