/*
 * Drives particle systems frame by frame and compares how many particles live, where they are and
 * what is drawn with numbers worked out by hand. Systems added to the scene are advanced through
 * the Director by the fixture's run and frame, while unattached ones are stepped by calling update
 * directly. Particle files come from JSON text, either written to a temporary resource folder and
 * loaded by name or handed straight to the parser. The fixed seed and the stub sprite resolver,
 * both set before each test body, keep the results repeatable.
 */
#include "engine/scene/ParticleSystem.h"

#include <gtest/gtest.h>

#include "../res/ResourceFolder.h"
#include "RunningSceneFixture.h"
#include "engine/render/NullRenderer.h"

namespace {

using namespace engine;

// The folder is a member, so its search path is in place before SetUp runs and is taken away only
// after TearDown.
class ParticleSystemTest : public enginetest::RunningSceneFixture {
 protected:
  void SetUp() override {
    // The base set-up has to come first: it clears the sprite resolver, and would wipe out the one
    // installed below.
    RunningSceneFixture::SetUp();
    ParticleSystem::setDefaultSeed(7);
    Sprite::setResolver([](Sprite& s, const std::string&) {
      s.setTexture(std::make_shared<Texture>(32, 32));
      return true;
    });
  }
  void writeFile(const std::string& name, const std::string& text) { res.writeText(name, text); }
  engine::fixtures::ResourceFolder res;
};

TEST_F(ParticleSystemTest, FileSystemEmitsAtItsRateThenFinishesAndRemovesItself) {
  // At 10 a second and 0.5 s of life, the number alive levels off at 10 * 0.5 = 5, far below the
  // limit of 100, so the limit plays no part.
  writeFile("particle/burst.plist", R"({"duration": 1, "totalParticles": 100, "emissionRate": 10, "life": 0.5,
                                        "speed": 20, "angleVar": 360, "texture": "common/fire.png"})");
  Ref<ParticleSystem> burst = ParticleSystem::create("particle/burst.plist");
  ASSERT_TRUE(burst->isActive());
  EXPECT_EQ(burst->getTotalParticles(), 100);
  EXPECT_FLOAT_EQ(burst->getEmissionRate(), 10);
  burst->setAutoRemoveOnFinish(true);
  scene->addChild(burst.get());
  WeakRef<ParticleSystem> weak(burst);
  // Giving up this reference leaves the scene as the owner, so the weak reference goes null once
  // the system removes itself.
  burst.reset();

  run(0.5);
  EXPECT_EQ(weak.get()->getParticleCount(), 5);  // born at 0.1 s, 0.2 s, ... 0.5 s
  run(0.25);
  EXPECT_EQ(weak.get()->getParticleCount(), 5);  // as many die as are born
  // This reaches 1.25 s: emission stopped at 1 s, but particles born near the end live until about
  // 1.5 s, so the system must still be there.
  run(0.5);
  ASSERT_NE(weak.get(), nullptr);
  EXPECT_FALSE(weak.get()->isActive());  // one second of emission is over
  run(0.5);
  EXPECT_EQ(weak.get(), nullptr);  // empty and finished: it took itself away
  EXPECT_EQ(scene->getChildrenCount(), 0u);
}

TEST_F(ParticleSystemTest, HowTimeIsCutIntoFramesDoesNotChangeWhatIsEmitted) {
  // The life of 10 s outlasts the test and the limit of 1000 is never reached, so the count alive
  // equals the count emitted: 37 * 2 = 74.
  auto make = [] {
    Ref<ParticleSystem> p = ParticleSystem::createWithTotalParticles(1000);
    p->setEmissionRate(37);
    p->setLife(10);
    p->setDuration(2);
    return p;
  };
  Ref<ParticleSystem> smooth = make(), jerky = make();
  for (int i = 0; i < 240; ++i) smooth->update(1.0 / 120);
  // The first four steps add up to 2 s, the whole duration. The last step lies past it and must
  // emit nothing.
  for (double dt : {0.7, 0.05, 0.9, 0.35, 1.0}) jerky->update(dt);
  EXPECT_EQ(smooth->getParticleCount(), 74);
  EXPECT_EQ(jerky->getParticleCount(), 74);
}

TEST_F(ParticleSystemTest, BorderSparkConfiguredInCodeDrawsAdditiveQuads) {
  // The item cell's spark: a sun-style emitter set up property by property.
  Ref<ParticleSystem> spark = ParticleSystem::createSun(100);
  spark->setGravity(Vec2(0, 0));
  spark->setTexture("common/fire.png");
  spark->setPosition(3, 3);
  spark->setPosVar(Vec2(0, 0));
  spark->setSpeed(50);
  spark->setSpeedVar(10);
  spark->setStartSize(20);
  spark->setRadialAccel(-300);
  spark->setStartColor(Color4F{0.59f, 0.31f, 0.12f, 1});
  scene->addChild(spark.get());
  // Three seconds let the population build up before it is counted.
  run(3);
  EXPECT_TRUE(spark->isActive());  // runs for ever
  int alive = spark->getParticleCount();
  EXPECT_GT(alive, 50);
  EXPECT_LE(alive, 100);

  NullRenderer renderer;
  Director::instance().drawScene(renderer);
  // Nothing else in the scene draws, so there is one quad for each living particle.
  ASSERT_EQ(renderer.frameQuads().size(), static_cast<std::size_t>(alive));
  for (const Quad& q : renderer.frameQuads()) {
    EXPECT_EQ(q.blend, BlendMode::Additive);
    EXPECT_NE(q.texture, nullptr);
  }

  // The same seed gives the same particles.
  Ref<ParticleSystem> a = ParticleSystem::createSun(20), b = ParticleSystem::createSun(20);
  // Both seeds are set before the first update, so the two systems draw the same random numbers
  // from the start.
  a->setRandomSeed(42);
  b->setRandomSeed(42);
  for (int i = 0; i < 30; ++i) {
    a->update(1.0 / 60);
    b->update(1.0 / 60);
  }
  ASSERT_EQ(a->getParticleCount(), b->getParticleCount());
  auto pa = a->particlePositions(), pb = b->particlePositions();
  for (std::size_t i = 0; i < pa.size(); ++i) EXPECT_EQ(pa[i], pb[i]);
}

TEST_F(ParticleSystemTest, FreeParticlesStayBehindGroupedOnesFollow) {
  // At 100 a second the first particle is due after 0.01 s, so one frame of 0.02 s is enough. The
  // limit of 1 keeps out a second, and the life of 100 s keeps the first alive.
  auto still = [](ParticleSystem::PositionType type) {
    Ref<ParticleSystem> p = ParticleSystem::createWithTotalParticles(1);
    p->setEmissionRate(100);
    p->setLife(100);
    p->setPositionType(type);
    p->setPosition(100, 100);
    return p;
  };
  Ref<ParticleSystem> free = still(ParticleSystem::PositionType::Free);
  Ref<ParticleSystem> grouped = still(ParticleSystem::PositionType::Grouped);
  scene->addChild(free.get());
  scene->addChild(grouped.get());
  frame(0.02);
  free->setPosition(200, 100);
  grouped->setPosition(200, 100);
  ASSERT_EQ(free->particlePositions().size(), 1u);
  // Positions are relative to the emitter: a particle left at x = 100 while the emitter moved to
  // 200 reads 100 - 200 = -100.
  EXPECT_EQ(free->particlePositions()[0], Vec2(-100, 0));
  EXPECT_EQ(grouped->particlePositions()[0], Vec2(0, 0));
}

TEST_F(ParticleSystemTest, RadiusModeTurnsAboutTheEmitter) {
  Ref<ParticleSystem> ring = ParticleSystem::createWithTotalParticles(1);
  // The settings are copied out, changed and handed back as a whole; changing the copy alone does
  // nothing to the system.
  ParticleSystem::Config c = ring->getConfig();
  c.mode = ParticleSystem::Mode::Radius;
  c.positionType = ParticleSystem::PositionType::Grouped;
  c.emissionRate = 100;
  c.life = 100;
  c.angle = 0;
  c.startRadius = 10;
  c.endRadius = ParticleSystem::kSameAsStart;
  c.rotatePerSecond = 90;
  ring->setConfig(c);
  ring->update(0.01);  // born at angle 0
  // 90 degrees a second for one second takes the particle from (10, 0) to (0, 10), and the equal
  // end radius keeps it 10 away.
  ring->update(1);     // a quarter turn
  ASSERT_EQ(ring->getParticleCount(), 1);
  Vec2 p = ring->particlePositions()[0];
  EXPECT_NEAR(p.x, 0, 1e-3);
  EXPECT_NEAR(p.y, 10, 1e-3);
}

TEST_F(ParticleSystemTest, UnusableFilesGiveAnInactiveEmptySystem) {
  // A failed load still returns an object, which can be added to a scene and updated without
  // emitting.
  Ref<ParticleSystem> missing = ParticleSystem::create("particle/none.plist");
  EXPECT_FALSE(missing->isActive());
  EXPECT_TRUE(logged("can't find particle file particle/none.plist"));
  scene->addChild(missing.get());
  run(1);
  EXPECT_EQ(missing->getParticleCount(), 0);

  // Each text breaks one rule: syntax, top-level type, value type, count too large, negative life,
  // colour without a fourth part, unknown mode, number beyond a float's range, string for a flag,
  // and a path that climbs out of its folder.
  const char* bad[] = {
      "not json",
      "[1, 2]",
      R"({"totalParticles": "many"})",
      R"({"totalParticles": 1000000000})",
      R"({"life": -1})",
      R"({"startColor": [1, 1, 1]})",
      R"({"mode": "spiral"})",
      R"({"gravity": [0, 1e300]})",
      R"({"additive": "yes"})",
      R"({"texture": "../secret.png"})",
  };
  for (const char* text : bad) {
    // A fresh string each time, so a message from the previous text cannot pass for this one.
    std::string error;
    EXPECT_FALSE(ParticleSystem::parseConfig(text, &error)) << text;
    EXPECT_FALSE(error.empty()) << text;
  }
  writeFile("particle/broken.plist", R"({"totalParticles": -3})");
  // Empties the lines left by the missing file, so the match below can only come from this load.
  logLines.clear();
  EXPECT_FALSE(ParticleSystem::create("particle/broken.plist")->isActive());
  EXPECT_TRUE(logged("refused particle file particle/broken.plist"));
}

TEST_F(ParticleSystemTest, EveryShippedParticleFileLoads) {
  for (const char* name : {"level2", "level3", "level4", "level5", "level6", "level7", "guide_click", "luckPlist",
                           "expPlist", "openchestPlist", "successPlist", "stonePlist"}) {
    Ref<ParticleSystem> p = ParticleSystem::create(std::string("particle/") + name + ".plist");
    EXPECT_TRUE(p->isActive()) << name;
    EXPECT_GT(p->getTotalParticles(), 0) << name;
  }
  // The fixture keeps lines of level Warn and above, so an empty list means that no file loaded
  // with a warning.
  EXPECT_TRUE(logLines.empty());
}

}  // namespace
