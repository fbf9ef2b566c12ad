/*
 * Fills one cell layout from parsed item records and reads the outcome back from its nodes: frame,
 * icon, stars, lock, count and the two particle effects. Several tests fill the same cell
 * repeatedly, so they also check that a fill clears what the one before it left. The item/N.png
 * frames come from the sprite sheets, which SetUp loads before it creates the cell. The quality
 * fraction is tested on records alone, without drawing them.
 */
#include "app/ui/itemCell.h"

#include <gtest/gtest.h>

#include "EffectsFixture.h"
#include "app/common/ParseScriptData.h"
#include "app/ui/itemParticle.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/res/SpriteFrameCache.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"

namespace {

class ItemCellTest : public EffectsFixture {
 protected:
  void SetUp() override {
    EffectsFixture::SetUp();
    ASSERT_TRUE(itemCell::loadSheets());
    cell = engine::LayoutLoader::createNode("game_scene/common/itemCell.csb");
    scene->addChild(cell.get());
  }
  // A record that does not parse is reported as a failure, and the test goes on with a default
  // Value.
  Value item(const std::string& body) {
    std::optional<Value> v = parsePayloadRecord(body);
    EXPECT_TRUE(v) << body;
    return v.value_or(Value());
  }
  // Null when the tag is missing or its node is of another class; the sheets test asserts that
  // neither is so for the frame and the icon.
  engine::Button* frame() {
    return dynamic_cast<engine::Button*>(engine::findByTag(cell.get(), itemCell::FRAME));
  }
  engine::ImageView* icon() {
    return dynamic_cast<engine::ImageView*>(engine::findByTag(cell.get(), itemCell::ICON));
  }
  int starsShown() {
    int n = 0;
    // The node is used without a null check, so the layout must hold every star tag. Each visible
    // star adds 1.
    for (int tag : itemCell::STARS) n += engine::findByTag(cell.get(), tag)->isVisible();
    return n;
  }
  bool shown(int tag) { return engine::findByTag(cell.get(), tag)->isVisible(); }
  std::string count() { return textOf(engine::findByTag(cell.get(), itemCell::COUNT)); }
  // Null while the effect is off; the effects are direct children of the cell.
  engine::Node* glow() { return cell->getChildByTag(ITEM_PARTICLE_GLOW_TAG); }
  engine::Node* spark() { return cell->getChildByTag(ITEM_PARTICLE_SPARK_TAG); }

  engine::Ref<engine::Node> cell;
};

TEST_F(ItemCellTest, TheSheetsHoldTheFramesAndIconsTheCellsUse) {
  // Numbers 1 to 8 are the frames: bordercolor=5 shows item/5.png, and an empty slot takes
  // item/8.png.
  for (int n = 1; n <= 8; ++n)
    EXPECT_TRUE(engine::SpriteFrameCache::shared().hasFrame("item/" + std::to_string(n) + ".png")) << n;
  for (int n : {11, 21, 31, 41, 51, 61, 71, 81, 101, 109, 122})
    EXPECT_TRUE(engine::SpriteFrameCache::shared().hasFrame("item/" + std::to_string(n) + ".png")) << n;
  ASSERT_NE(frame(), nullptr);
  ASSERT_NE(icon(), nullptr);
  for (int tag : {itemCell::COUNT, itemCell::LOCK, itemCell::STARS[0], itemCell::STARS[4]})
    EXPECT_NE(engine::findByTag(cell.get(), tag), nullptr) << tag;
}

TEST_F(ItemCellTest, EquipmentShowsItsStarsItsEffectAndItsLock) {
  struct Case {
    std::string body;
    int stars;
    bool glow, spark, lock;
    int particles;
  };
  // The levels fit step = level / 6 and stars = level % 6, with the glow from step 2 and the spark
  // from step 5. Level 35 is step 5 with 5 stars and has both; level 14 is step 2 with 2 stars and
  // only glows; level 6 is step 1 with neither. Half quality gives 20 particles and full quality
  // 35. A max_value of 0 and a value above the maximum both count as full.
  const Case cases[] = {
      {"{ItemID=9001,ImageIdx=11,bordercolor=5,type=2,level=35,Lock=1,particle={value=50,max_value=100}}", 5,
       true, true, true, 20},
      {"{ItemID=9002,ImageIdx=21,bordercolor=2,type=3,level=6,Lock=0}", 0, false, false, false, 0},
      {"{ItemID=9003,ImageIdx=31,bordercolor=3,type=4,level=14,particle={value=3,max_value=0}}", 2, true,
       false, false, 35},
      {"{ItemID=9004,ImageIdx=41,bordercolor=4,type=5,level=47,particle={value=900,max_value=100}}", 5, true,
       true, false, 35},
      {"{ItemID=9005,ImageIdx=51,bordercolor=1,type=6}", 0, false, false, false, 0},
  };
  // All records go through one cell, so the glow and spark of 9004 must be gone once 9005, which
  // has no level, is drawn.
  for (const Case& c : cases) {
    itemCell::fill(cell.get(), item(c.body));
    EXPECT_EQ(starsShown(), c.stars) << c.body;
    EXPECT_EQ(glow() != nullptr, c.glow) << c.body;
    EXPECT_EQ(spark() != nullptr, c.spark) << c.body;
    EXPECT_EQ(shown(itemCell::LOCK), c.lock) << c.body;
    EXPECT_FALSE(shown(itemCell::COUNT)) << c.body;
    if (c.glow) {
      EXPECT_EQ(dynamic_cast<engine::ParticleSystem*>(glow())->getTotalParticles(), c.particles);
    }
  }
  // The last record's images and name.
  EXPECT_EQ(frame()->getName(), "9005");
  EXPECT_EQ(frame()->getNormalImage(), "item/1.png");
  EXPECT_EQ(frame()->getPressedImage(), "item/1.png");
  EXPECT_EQ(icon()->getImageName(), "item/51.png");
}

TEST_F(ItemCellTest, AStackShowsItsCountAndNoEffect) {
  // This item is here to leave a glow and a spark behind; without them, the null checks after the
  // stack is drawn would prove nothing.
  itemCell::fill(cell.get(), item("{ItemID=1,ImageIdx=11,bordercolor=6,type=2,level=40}"));
  ASSERT_NE(spark(), nullptr);
  itemCell::fill(cell.get(), item("{ItemID=77,ImageIdx=101,bordercolor=2,SortIdx=200201,Count=12,Lock=1}"));
  EXPECT_EQ(count(), "x12");
  EXPECT_TRUE(shown(itemCell::COUNT));
  EXPECT_EQ(starsShown(), 0);
  EXPECT_EQ(glow(), nullptr);
  EXPECT_EQ(spark(), nullptr);
  EXPECT_TRUE(shown(itemCell::LOCK));
  // A single piece shows no "x1", and the lock of the record before goes because this one has no
  // Lock.
  itemCell::fill(cell.get(), item("{ItemID=78,ImageIdx=111,bordercolor=2,Count=1}"));
  EXPECT_EQ(count(), "");
  EXPECT_FALSE(shown(itemCell::LOCK));
}

TEST_F(ItemCellTest, ARewardWithALevelGetsTheFullEffect) {
  // A reward may have both a count and an effect. Level 30 is step 5, the lowest with a spark, and
  // the missing particle field counts as full quality, hence 35 particles.
  itemCell::fillReward(cell.get(), item("{ItemID=5,ImageIdx=12,bordercolor=5,Count=2,level=30}"));
  EXPECT_EQ(count(), "x2");
  ASSERT_NE(glow(), nullptr);
  EXPECT_EQ(dynamic_cast<engine::ParticleSystem*>(glow())->getTotalParticles(), 35);
  EXPECT_NE(spark(), nullptr);
  // Without a level there is no step, so the effect of the first reward must be taken off again.
  itemCell::fillReward(cell.get(), item("{ItemID=6,ImageIdx=122,bordercolor=6,Count=1000}"));
  EXPECT_EQ(glow(), nullptr);
  EXPECT_EQ(spark(), nullptr);
}

TEST_F(ItemCellTest, AnEmptySlot) {
  itemCell::fill(cell.get(), item("{ItemID=1,ImageIdx=11,bordercolor=6,type=2,level=41,Lock=1}"));
  itemCell::fillEmpty(cell.get());
  // The frame's name carries the item id, and "0" stands for no item.
  EXPECT_EQ(frame()->getName(), "0");
  EXPECT_EQ(frame()->getNormalImage(), "item/8.png");
  EXPECT_EQ(icon()->getImageName(), "common/empty_bk.png");
  EXPECT_EQ(icon()->getTextureType(), engine::TextureResType::LOCAL);
  EXPECT_EQ(starsShown(), 0);
  EXPECT_FALSE(shown(itemCell::LOCK));
  EXPECT_EQ(glow(), nullptr);
  EXPECT_EQ(spark(), nullptr);
}

TEST_F(ItemCellTest, TheQualityFraction) {
  struct Case {
    std::string body;
    double fraction;
  };
  // The fraction is value / max_value held to 0..1, so 150 of 100 gives 1 and -5 gives 0. Numbers
  // written as strings are read: '30' of '60' is 0.5. Whatever gives no usable ratio counts as
  // full: a maximum of zero or less, text that is no number, a missing field, or a particle that
  // is no table.
  const Case cases[] = {
      {"{particle={value=25,max_value=100}}", 0.25},
      {"{particle={value=0,max_value=100}}", 0},
      {"{particle={value=100,max_value=100}}", 1},
      {"{particle={value=150,max_value=100}}", 1},
      {"{particle={value=-5,max_value=100}}", 0},
      {"{particle={value=5,max_value=0}}", 1},
      {"{particle={value=0,max_value=0}}", 1},
      {"{particle={value=5,max_value=-10}}", 1},
      {"{particle={value='30',max_value='60'}}", 0.5},
      {"{particle={value='many',max_value=60}}", 1},
      {"{particle={value=5}}", 1},
      {"{particle=3}", 1},
      {"{}", 1},
  };
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(itemCell::qualityFraction(item(c.body)), c.fraction) << c.body;
}

}  // namespace
