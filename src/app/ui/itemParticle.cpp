/*
 * Turns a cell's level and quality fraction into child particle systems and keeps them right over
 * repeated calls. The cell itself holds the state: itemParticle looks both children up by tag,
 * removes or rebuilds them, and addGlow and addSpark hang new ones under the same tags. The glow
 * is rebuilt on each visible call, so a changed fraction takes effect, while a running spark may
 * be kept.
 */
#include "app/ui/itemParticle.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <typeinfo>
#include <utility>

#include "app/common/constants.h"
#include "app/data/playerData.h"
#include "engine/core/Logger.h"
#include "engine/scene/Actions.h"
#include "engine/scene/ParticleSystem.h"

namespace {

constexpr int kMaxLevel = 47;
constexpr int kGlowStep = 2;
constexpr int kSparkStep = 5;

engine::Color4F sparkColour(int step) {
  const Color4F c = step >= 7 ? COLOR_RED_4F : step == 6 ? COLOR_YELLOW_4F : COLOR_ORANGE_4F;
  return engine::Color4F{c.r, c.g, c.b, c.a};
}

void addGlow(engine::Node* cell, int step, int count) {
  engine::Ref<engine::ParticleSystem> glow =
      engine::ParticleSystem::create("particle/level" + std::to_string(step) + ".plist");
  // A glow file that cannot be used gives no glow (the loader said why); the cell carries none.
  if (!glow->isActive()) return;
  glow->setDuration(engine::ParticleSystem::kDurationInfinity);
  glow->setTotalParticles(count);
  glow->setPosition(56, 56);
  cell->addChild(glow.get(), ZORDER_UI, ITEM_PARTICLE_GLOW_TAG);
}

void addSpark(engine::Node* cell, int step) {
  engine::Ref<engine::ParticleSystem> spark = engine::ParticleSystem::createSun(100);
  spark->setGravity({0, 0});
  spark->setTexture("common/fire.png");
  spark->setPosition(3, 3);
  spark->setPosVar({0, 0});
  spark->setSpeed(50);
  spark->setSpeedVar(10);
  spark->setStartSize(20);
  spark->setRadialAccel(-300);
  spark->setStartColor(sparkColour(step));
  using engine::MoveTo;
  using engine::Vec2;
  // The last move ends where setPosition put the emitter, so the laps join without a jump; four
  // sides of half a second make a lap of two seconds.
  spark->runAction(engine::RepeatForever::create(
      engine::Sequence::create(MoveTo::create(0.5, Vec2(106, 3)), MoveTo::create(0.5, Vec2(106, 106)),
                               MoveTo::create(0.5, Vec2(3, 106)), MoveTo::create(0.5, Vec2(3, 3)))));
  cell->addChild(spark.get(), 10, ITEM_PARTICLE_SPARK_TAG);
}

}  // namespace

int itemParticleCount(double percent) {
  // Tested before the clamp, which would let NaN through, and converting NaN to int is undefined.
  if (std::isnan(percent)) percent = 1;
  percent = std::clamp(percent, 0.0, 1.0);
  // Rounded up: 0.51 gives 20.3 and so 21 particles.
  return static_cast<int>(std::ceil(30 * percent + 5));
}

void itemParticle(engine::Node* node, int level, bool isVisible, double percent,
                  std::optional<bool> isFreshEmitter) {
  // The null test must come first, since the second half dereferences node. typeid compares the
  // exact dynamic type, so an object of a class derived from engine::Node is turned away too.
  if (!node || typeid(std::as_const(*node)) != typeid(engine::Node)) {
    ENGINE_LOG_INFO("itemParticle: not Node Widget");
    return;
  }
  engine::Node* glow = node->getChildByTag(ITEM_PARTICLE_GLOW_TAG);
  engine::Node* spark = node->getChildByTag(ITEM_PARTICLE_SPARK_TAG);
  if (!isVisible) {
    if (glow) glow->removeFromParent();
    if (spark) spark->removeFromParent();
    return;
  }

  // Levels beyond the last step keep the last step's look: there are glow files for steps 2 to 7 only.
  const int step = playerData::getEquipStep(std::clamp(level, 0, kMaxLevel)).step;
  const int count = itemParticleCount(percent);

  // Removed before the step is looked at, so a step below 2 or an unusable file leaves no old glow
  // behind.
  if (glow) glow->removeFromParent();
  if (step >= kGlowStep) addGlow(node, step, count);

  if (!spark) {
    if (step >= kSparkStep) addSpark(node, step);
  } else if (isFreshEmitter.value_or(true)) {
    spark->removeFromParent();
    if (step >= kSparkStep) addSpark(node, step);
  }
}
