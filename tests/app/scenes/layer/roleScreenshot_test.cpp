// The role creation form, the sect choice, the notice board and the settings dialog as the player
// sees them, drawn through the real window backend headless. The pictures are written out so that
// they can be looked at; the checks make sure that the parts are where the layouts put them.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

#include "app/common/ParseScriptData.h"
#include "app/common/cmd.h"
#include "app/common/net.h"
#include "app/data/playerData.h"
#include "app/scenes/initScene.h"
#include "app/scenes/layer/createRoleLayer.h"
#include "app/scenes/layer/selectFamilyLayer.h"
#include "app/scenes/layer/setLayer.h"
#include "app/scenes/layer/upgradeLog.h"
#include "engine/render/RenderFixture.h"
#include "engine/res/ImageResolver.h"
#include "engine/scene/Director.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "engine/ui/TextField.h"

namespace {

using engine::Color4B;

class RoleScreenshotTest : public engine::test::RenderFixture {
 protected:
  void SetUp() override {
    RenderFixture::SetUp();
    useImageResolver();
    playerData::resetForTesting();
    scene = engine::Scene::create();
    scene->addChild(engine::LayerColor::create(Color4B{38, 52, 64, 255}).get());
    app->director().runWithScene(scene.get());
    app->step(0);
  }
  void TearDown() override {
    scene.reset();
    app->step(0);
    net::getInstance().resetForTesting();
    RenderFixture::TearDown();
  }
  engine::Image shoot(const std::string& name) {
    saveScreenshot(name);
    return engine::Screenshot::renderDirector(renderer(), {1280, 720});
  }
  static bool goldish(Color4B c) { return c.r > 180 && c.g > 130 && c.b < 150; }

  engine::Ref<engine::Scene> scene;
};

TEST_F(RoleScreenshotTest, RoleCreation) {
  auto form = engine::make<createRoleLayer>();
  scene->addChild(form.get());
  form->selectGender(2);
  form->editBox->setString("青山");
  app->step(0.1);
  const engine::Image shot = shoot("createRole.png");
  // The selection ring sits around the female badge (slot at 560, 390 of a 900 by 560 form).
  const float left = 640 - 450, bottom = 360 - 280;
  auto ringAround = [&](float x, float y) {
    int gold = 0;
    for (int a = 0; a < 16; ++a) {
      const double r = (a + 0.5) * 3.14159265 / 8;
      gold += goldish(
          atDesign(shot, x + 55 * static_cast<float>(std::cos(r)), y + 55 * static_cast<float>(std::sin(r))));
    }
    return gold >= 12;
  };
  EXPECT_TRUE(ringAround(left + 560, bottom + 390));
  EXPECT_FALSE(ringAround(left + 360, bottom + 390));
}

TEST_F(RoleScreenshotTest, SectChoice) {
  std::string reply = "{";
  const char* codes[] = {"emei",    "wudu",   "wuyue",   "gumu",    "tangmen", "quanzhen",
                         "shaolin", "wudang", "longmen", "gaibang", "riyue",   "xiaoyao"};
  for (int i = 0; i < 12; ++i) {
    reply += "Family" + std::to_string(i + 1) + "={Desc='本门武学源远流长，门下弟子行走江湖，以侠义为先。第" +
             std::to_string(i + 1) + "门。',short='" + codes[i] + "'},";
  }
  reply += "}";
  auto layer = engine::make<selectFamilyLayer>(*ParseScriptData(reply));
  scene->addChild(layer.get());
  layer->showPage(7);
  app->step(0.5);
  const engine::Image shot = shoot("selectFamily.png");
  // The highlight frame of the eighth book is lit (books along the bottom, 90 apart from 95).
  const float left = 640 - 590, bottom = 360 - 330;
  const float x = left + 95 + 90 * 7;
  bool lit = false;
  for (int dy = -60; dy <= 60 && !lit; ++dy) lit = goldish(atDesign(shot, x - 45, bottom + 82 + dy));
  EXPECT_TRUE(lit);
}

TEST_F(RoleScreenshotTest, NoticeBoardAndSettings) {
  auto board = engine::make<upgradeLog>(*ParseScriptData(
      "{context1='[color=FFD700]新服开启[/color]\\n登录即送金锭100\\n连续七天登录，领取神兵一把',"
      "context2='更新内容：\\n1. 新增门派任务'}"));
  scene->addChild(board.get());
  app->step(0.2);
  shoot("upgradeLayer.png");
  board->removeFromParent();

  playerData::getInstance().setList.music = true;
  scene->addChild(engine::make<setLayer>(false).get());
  app->step(0.1);
  shoot("setNode.png");
}

// The form where the world-entry scene puts it: on the dialogue view, over its first page.
TEST_F(RoleScreenshotTest, RoleCreationOnTheWorldEntryScene) {
  auto entry = engine::make<initScene>();
  app->director().replaceScene(entry.get());
  app->step(0);
  const std::string page = "{npcimg=1,msg='[color=FFFFFF]少侠，报上名来。[/color]'}";
  entry->onMessage(incomingMessage(CMD_DIALOG_LIST, page));
  auto form = engine::make<createRoleLayer>();
  entry->getDialogView()->addChild(form.get());
  app->step(0.1);
  shoot("createRole_on_initScene.png");
  EXPECT_TRUE(entry->getDialogView()->isVisible());
}

}  // namespace
