// A row of item cells at every enhancement step, and the label effects over a scene, drawn through the
// real window backend headless. The pictures are written out so that they can be looked at.
#include <gtest/gtest.h>

#include "app/common/ParseScriptData.h"
#include "app/data/playerData.h"
#include "app/ui/damageEffect.h"
#include "app/ui/itemCell.h"
#include "app/ui/itemParticle.h"
#include "app/ui/labelScore.h"
#include "app/ui/performEffect.h"
#include "app/ui/textRoll.h"
#include "app/ui/vipEffect.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/render/RenderFixture.h"
#include "engine/res/ImageResolver.h"
#include "engine/res/SpriteFrameCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Text.h"

namespace {

using engine::Color4B;

class ItemCellScreenshotTest : public engine::test::RenderFixture {
 protected:
  void SetUp() override {
    RenderFixture::SetUp();
    useImageResolver();
    engine::SpriteFrameCache::shared().removeSpriteFrames();
    ASSERT_TRUE(itemCell::loadSheets());
    engine::ParticleSystem::setDefaultSeed(11);
    playerData::resetForTesting();
    scene = engine::Scene::create();
    scene->addChild(engine::LayerColor::create(Color4B{58, 44, 34, 255}).get());
    app->director().runWithScene(scene.get());
    app->step(0);
  }
  void TearDown() override {
    scene.reset();
    app->step(0);
    engine::SpriteFrameCache::shared().removeSpriteFrames();
    RenderFixture::TearDown();
  }
  engine::Node* addCell(float x, float y) {
    engine::Ref<engine::Node> cell = engine::LayoutLoader::createNode("game_scene/common/itemCell.csb");
    cell->setPosition(x, y);
    scene->addChild(cell.get());
    return cell.get();
  }
  void run(double seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60); ++i) app->step(1.0 / 60);
  }
  engine::Ref<engine::Scene> scene;
};

TEST_F(ItemCellScreenshotTest, ARowOfCellsAtEveryStep) {
  // Steps 0 to 7 (levels 5, 11, 14, 20, 27, 33, 40, 47), the five-star count in between.
  const char* records[] = {
      "{ItemID=1,ImageIdx=21,bordercolor=1,type=3,level=5}",
      "{ItemID=2,ImageIdx=31,bordercolor=2,type=4,level=11,Lock=1}",
      "{ItemID=3,ImageIdx=12,bordercolor=2,type=2,level=14,particle={value=40,max_value=100}}",
      "{ItemID=4,ImageIdx=41,bordercolor=3,type=5,level=20}",
      "{ItemID=5,ImageIdx=61,bordercolor=4,type=7,level=27}",
      "{ItemID=6,ImageIdx=11,bordercolor=5,type=2,level=33}",
      "{ItemID=7,ImageIdx=22,bordercolor=6,type=3,level=40}",
      "{ItemID=8,ImageIdx=14,bordercolor=7,type=2,level=47,Lock=1}",
  };
  std::vector<engine::Node*> cells;
  for (int i = 0; i < 8; ++i) {
    engine::Node* cell = addCell(40 + i * 150.0f, 420);
    std::optional<Value> item = parsePayloadRecord(records[i]);
    ASSERT_TRUE(item);
    itemCell::fill(cell, *item);
    cells.push_back(cell);
  }
  // A second row: materials with counts, a reward, an empty slot.
  const char* stacks[] = {
      "{ItemID=20,ImageIdx=101,bordercolor=1,Count=99}", "{ItemID=21,ImageIdx=105,bordercolor=5,Count=3}",
      "{ItemID=22,ImageIdx=109,bordercolor=3,Count=12,Lock=1}",
      "{ItemID=23,ImageIdx=111,bordercolor=2,Count=1}", "{ItemID=24,ImageIdx=122,bordercolor=6,Count=2000}"};
  for (int i = 0; i < 5; ++i) {
    engine::Node* cell = addCell(40 + i * 150.0f, 200);
    itemCell::fill(cell, *parsePayloadRecord(stacks[i]));
  }
  itemCell::fillReward(addCell(790, 200),
                       *parsePayloadRecord("{ItemID=30,ImageIdx=81,bordercolor=6,Count=1,level=36}"));
  itemCell::fillEmpty(addCell(940, 200));
  for (int i = 0; i < 8; ++i) {
    auto label = engine::Text::create(std::string("阶 ") + std::to_string(i), "font/huakang.ttf", 24);
    label->setPosition(engine::Vec2(95 + i * 150.0f, 390));
    scene->addChild(label.get());
  }
  run(1.2);
  saveScreenshot("item_cells.png");
  const engine::Image picture = engine::Screenshot::renderDirector(renderer(), {1280, 720});

  // Steps 0 and 1 carry nothing; 2 to 4 a glow; 5 to 7 a glow and the spark.
  for (int i = 0; i < 8; ++i) {
    EXPECT_EQ(cells[i]->getChildByTag(ITEM_PARTICLE_GLOW_TAG) != nullptr, i >= 2) << i;
    EXPECT_EQ(cells[i]->getChildByTag(ITEM_PARTICLE_SPARK_TAG) != nullptr, i >= 5) << i;
  }
  // The frame rim of a step-0 cell (white quality) and of the red step-7 cell, left edge middle.
  const Color4B grey = atDesign(picture, 40 + 6, 420 + 55);
  EXPECT_GT(grey.r, 150);
  EXPECT_NEAR(grey.r, grey.g, 30);
  const Color4B red = atDesign(picture, 40 + 7 * 150 + 6, 420 + 55);
  EXPECT_GT(red.r, 150);
  EXPECT_LT(red.g, red.r - 60);
  // The glow lights the inside of its cell: the same cell without it is darker.
  auto light = [](const engine::Image& image, float left) {
    long sum = 0;
    for (float y = 420 + 12; y < 420 + 98; y += 2)
      for (float x = left + 12; x < left + 98; x += 2) {
        const Color4B c = atDesign(image, x, y);
        sum += c.r + c.g + c.b;
      }
    return sum;
  };
  const float third = 40 + 3 * 150;
  itemParticle(cells[3], 0, false);
  const engine::Image without = engine::Screenshot::renderDirector(renderer(), {1280, 720});
  EXPECT_GT(light(picture, third), light(without, third) * 11 / 10);
}

TEST_F(ItemCellScreenshotTest, TheLabelEffectsOverAScene) {
  auto banner = engine::make<labelScore>(12000, 12600);
  scene->addChild(banner.get(), 2);
  auto skill = engine::make<performEffect>("降龙十八掌");
  scene->addChild(skill.get(), 2);
  auto bottom =
      engine::make<textRoll>("【系统】恭喜大侠获得七阶神兵", 200, 1, 28, engine::Color3B{255, 220, 120});
  scene->addChild(bottom.get(), 2);
  run(1.0);
  saveScreenshot("label_effects.png");
  const engine::Image picture = engine::Screenshot::renderDirector(renderer(), {1280, 720});
  // The counter is half way, drawn green on the banner.
  EXPECT_NE(banner->getLabel()->getString().find("(+"), std::string::npos);
  EXPECT_NE(picture.width, 0);
}

TEST_F(ItemCellScreenshotTest, TheFlashesMidway) {
  auto vip = engine::make<vipEffect>();
  vip->setPosition(640, 360 + 220);  // where the main scene puts it
  scene->addChild(vip.get(), 2);
  for (const char* name : {"playerdamage", "npcdamage"}) {
    auto hit = engine::make<damageEffect>(name);
    hit->setPosition(name[0] == 'p' ? 400.0f : 880.0f, 250);
    scene->addChild(hit.get(), 2);
  }
  run(0.25);
  saveScreenshot("flashes.png");
  const engine::Image picture = engine::Screenshot::renderDirector(renderer(), {1280, 720});
  // The ribbon's red middle under the title, a bright burst where each hit lands.
  const Color4B ribbon = atDesign(picture, 640 - 150, 580);
  EXPECT_GT(ribbon.r, 150);
  EXPECT_LT(ribbon.g, 90);
  for (float x : {400.0f, 880.0f}) {
    const Color4B burst = atDesign(picture, x, 250);
    EXPECT_GT(burst.r + burst.g + burst.b, 400) << x;
  }
}

}  // namespace
