/*
 * Checks that the effect drawn by itemParticle on a cell follows the item's level and a fraction,
 * and that redrawing, hiding and refusing behave as expected. Each test calls the function on a
 * bare node or on another kind of node, then looks the glow and the spark up by tag. State carries
 * over from call to call through the children of the cell, so the order of calls within a test is
 * part of what is tested. The timed test moves the clock with step and run before it reads
 * positions.
 */
#include "app/ui/itemParticle.h"

#include <gtest/gtest.h>

#include "EffectsFixture.h"
#include "app/common/constants.h"
#include "engine/core/Logger.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Widget.h"

namespace {

// The cell is put into the running scene so that the spark's movement advances with the frames.
// Both finders give null for a missing child as well as for a child of another type, because
// dynamic_cast yields null in either case.
class ItemParticleTest : public EffectsFixture {
 protected:
  void SetUp() override {
    EffectsFixture::SetUp();
    cell = engine::Node::create();
    scene->addChild(cell.get());
  }
  engine::ParticleSystem* glow() {
    return dynamic_cast<engine::ParticleSystem*>(cell->getChildByTag(ITEM_PARTICLE_GLOW_TAG));
  }
  engine::ParticleSystem* spark() {
    return dynamic_cast<engine::ParticleSystem*>(cell->getChildByTag(ITEM_PARTICLE_SPARK_TAG));
  }
  // Counts direct children by tag, adding 1 for each true comparison. A lookup by tag yields a
  // single node, so a leftover second glow or spark would go unnoticed without this count.
  std::size_t count(int tag) {
    std::size_t n = 0;
    for (const auto& c : cell->getChildren()) n += c->getTag() == tag;
    return n;
  }
  engine::Ref<engine::Node> cell;
};

// The expected values fit step = level / 6 in whole numbers, capped at 7, with a glow from step 2
// and a spark from step 5. Level 29 gives 4 and so no spark; level 48 would give 8 and is held at
// 7. The particle count fits 5 + 30 * fraction rounded half up: 0.25 gives 12.5, hence 13, and
// 0.75 gives 27.5, hence 28. A NaN fraction counts as 1.
TEST_F(ItemParticleTest, TheEffectByLevelAndFraction) {
  struct Case {
    int level;
    double percent;
    int glowStep;  // 0: no glow
    int particles;
    std::optional<Color4F> spark;
  };
  const Case cases[] = {
      {0, 1, 0, 0, {}},
      {11, 1, 0, 0, {}},  // step 1
      {12, 0.5, 2, 20, {}},
      {12, 0, 2, 5, {}},
      {18, 1, 3, 35, {}},
      {29, 0.25, 4, 13, {}},
      {30, 1, 5, 35, COLOR_ORANGE_4F},
      {36, 0.75, 6, 28, COLOR_YELLOW_4F},
      {47, 1, 7, 35, COLOR_RED_4F},
      {48, 1, 7, 35, COLOR_RED_4F},  // above the last level: the last step's look
      {1000, 1, 7, 35, COLOR_RED_4F},
      {-6, 1, 0, 0, {}},
      {24, 3, 4, 35, {}},  // fractions are held to 0..1
      {24, -1, 4, 5, {}},
      {24, std::nan(""), 4, 35, {}},
  };
  for (const Case& c : cases) {
    // Hiding first empties the cell, so a case that expects no glow or no spark can't be failed by
    // the effect of the case before it.
    itemParticle(cell.get(), 47, false);
    itemParticle(cell.get(), c.level, true, c.percent);
    const std::string where = "level " + std::to_string(c.level) + " fraction " + std::to_string(c.percent);
    if (c.glowStep == 0) {
      EXPECT_EQ(glow(), nullptr) << where;
    } else {
      // ASSERT rather than EXPECT, since the lines below dereference the pointer and a null would
      // crash the whole run.
      ASSERT_NE(glow(), nullptr) << where;
      EXPECT_EQ(glow()->getTotalParticles(), c.particles) << where;
      EXPECT_EQ(glow()->getDuration(), engine::ParticleSystem::kDurationInfinity);
      EXPECT_EQ(glow()->getPosition(), engine::Vec2(56, 56));
      EXPECT_EQ(glow()->getLocalZOrder(), ZORDER_UI);
      // The glow of the step: the step's own particle file (each has its colour).
      const auto expected =
          engine::ParticleSystem::create("particle/level" + std::to_string(c.glowStep) + ".plist");
      EXPECT_EQ(glow()->getConfig().startColor, expected->getConfig().startColor) << where;
    }
    if (!c.spark) {
      EXPECT_EQ(spark(), nullptr) << where;
    } else {
      ASSERT_NE(spark(), nullptr) << where;
      const engine::Color4F want{c.spark->r, c.spark->g, c.spark->b, c.spark->a};
      EXPECT_EQ(spark()->getConfig().startColor, want) << where;
      EXPECT_EQ(spark()->getTotalParticles(), 100);
      EXPECT_EQ(spark()->getLocalZOrder(), 10);
      EXPECT_EQ(spark()->getConfig().speed, 50);
      EXPECT_EQ(spark()->getConfig().radialAccel, -300);
    }
  }
}

TEST_F(ItemParticleTest, TheSparkRunsRoundTheBorderHalfASecondASide) {
  itemParticle(cell.get(), 42, true);
  ASSERT_NE(spark(), nullptr);
  // The spark starts near (3, 3) and reaches the next corner every 0.5 s, so a round takes 2 s.
  // The fifth entry repeats the first to show that the run goes on after a full round.
  const engine::Vec2 corners[] = {{106, 3}, {106, 106}, {3, 106}, {3, 3}, {106, 3}};
  app.step(0);
  for (const engine::Vec2& corner : corners) {
    run(0.5);
    // The tolerance of 4 allows for frames that don't end exactly on the half second.
    EXPECT_NEAR(spark()->getPosition().x, corner.x, 4);
    EXPECT_NEAR(spark()->getPosition().y, corner.y, 4);
  }
}

TEST_F(ItemParticleTest, RedrawsReplaceAndFreshnessKeepsTheSpark) {
  // The same level twice: one glow, one spark.
  itemParticle(cell.get(), 30, true);
  itemParticle(cell.get(), 30, true);
  EXPECT_EQ(count(ITEM_PARTICLE_GLOW_TAG), 1u);
  EXPECT_EQ(count(ITEM_PARTICLE_SPARK_TAG), 1u);

  // Step 6 redrawn as step 3: the glow rebuilt, the spark gone...
  itemParticle(cell.get(), 36, true);
  engine::ParticleSystem* oldGlow = glow();
  itemParticle(cell.get(), 18, true);
  EXPECT_NE(glow(), oldGlow);
  EXPECT_EQ(glow()->getConfig().startColor,
            engine::ParticleSystem::create("particle/level3.plist")->getConfig().startColor);
  EXPECT_EQ(spark(), nullptr);

  // ...unless the redraw is not fresh: then the running spark is the very same.
  itemParticle(cell.get(), 36, true);
  // Kept to compare identity: the same pointer after a redraw means that the running spark was
  // left alone and its movement wasn't restarted.
  engine::ParticleSystem* running = spark();
  // Level 18 is step 3, which has no spark of its own, yet the last argument false keeps the one
  // left from step 6.
  itemParticle(cell.get(), 18, true, 1, false);
  EXPECT_EQ(spark(), running);
  itemParticle(cell.get(), 42, true, 1, false);
  EXPECT_EQ(spark(), running) << "not rebuilt for another step either";
  itemParticle(cell.get(), 42, true, 1, true);
  EXPECT_NE(spark(), running);
  EXPECT_EQ(count(ITEM_PARTICLE_SPARK_TAG), 1u);

  // A cell without a spark gets one even when the redraw is not fresh.
  itemParticle(cell.get(), 0, false);
  itemParticle(cell.get(), 30, true, 1, false);
  EXPECT_NE(spark(), nullptr);
}

TEST_F(ItemParticleTest, HidingRemovesBothAndChangesNothingOnABareCell) {
  itemParticle(cell.get(), 45, true);
  itemParticle(cell.get(), 45, false);
  EXPECT_EQ(glow(), nullptr);
  EXPECT_EQ(spark(), nullptr);
  auto other = engine::Node::create();
  // An unrelated child with its own tag must survive the hiding, so removal has to go by tag and
  // not clear all children.
  cell->addChild(other.get(), 0, 7);
  itemParticle(cell.get(), 45, false);
  EXPECT_EQ(cell->getChildren().size(), 1u);
}

TEST_F(ItemParticleTest, OnlyAPlainNodeTakesTheEffect) {
  std::vector<std::string> logged;
  // The sink writes into a local vector by reference, so it has to be taken out again before the
  // test ends.
  engine::Logger::setSink([&](engine::LogLevel, std::string_view line) { logged.emplace_back(line); });
  auto widget = engine::Widget::create();
  auto sprite = engine::Sprite::create();
  itemParticle(widget.get(), 40, true);
  itemParticle(sprite.get(), 40, true);
  itemParticle(nullptr, 40, true);
  engine::Logger::setSink({});
  EXPECT_TRUE(widget->getChildren().empty());
  EXPECT_TRUE(sprite->getChildren().empty());
  ASSERT_EQ(logged.size(), 3u);
  // The widget was passed first, so its refusal is the first line logged; each of the three
  // refused calls logs exactly one.
  EXPECT_NE(logged[0].find("itemParticle: not Node Widget"), std::string::npos);
}

TEST_F(ItemParticleTest, AGlowFileThatCannotBeReadGivesNoGlowAndNoCrash) {
  // A broken level file put in front of the real ones.
  ASSERT_TRUE(res.writeText("particle/level4.plist", "{ not json"));
  // Level 24 is step 4 and so reads the broken file, while level 30 is step 5 and reads another
  // one.
  itemParticle(cell.get(), 24, true);
  EXPECT_EQ(glow(), nullptr);
  itemParticle(cell.get(), 30, true);  // the next step's file is fine
  EXPECT_NE(glow(), nullptr);
  EXPECT_NE(spark(), nullptr);
}

}  // namespace
