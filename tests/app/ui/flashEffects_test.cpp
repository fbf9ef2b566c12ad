/*
 * Checks the short-lived effects on frames stepped by hand: a hit flash that calls clean() on its
 * owner and leaves the tree, a skill name that stays, and a VIP flash that removes itself. The
 * timed tests attach an effect, step time with run() and read getParent() to see whether it is
 * still there. They keep a reference of their own, so that an effect can be read after it has left
 * its parent.
 */
#include <gtest/gtest.h>

#include "EffectsFixture.h"
#include "app/ui/damageEffect.h"
#include "app/ui/performEffect.h"
#include "app/ui/vipEffect.h"
#include "engine/layout/Timeline.h"

namespace {

class FlashEffectsTest : public EffectsFixture {};

// An owner that counts how often it was told, as the world boss does.
class bossStandIn : public engine::Node, public damageEffect::owner {
 public:
  void clean() override { ++cleaned; }
  // A count and not a flag, so that a second call of clean() would show as 2.
  int cleaned = 0;
};

TEST_F(FlashEffectsTest, TheHitFlashPlaysOnceThenTellsItsOwnerAndGoes) {
  for (const char* name : {"playerdamage", "npcdamage"}) {
    auto boss = engine::make<bossStandIn>();
    scene->addChild(boss.get());
    auto flash = engine::make<damageEffect>(name, boss.get());
    boss->addChild(flash.get());
    engine::Timeline* timeline = engine::Timeline::of(flash->getLayout());
    ASSERT_NE(timeline, nullptr) << name;
    EXPECT_GT(timeline->trackCount(), 0u) << name << ": the layout has its animation";
    EXPECT_TRUE(timeline->isPlaying());
    EXPECT_FALSE(timeline->isLooping());

    // 0.45 s is 27 frames and the next 0.1 s adds 6, so the end must fall between frame 27 and
    // frame 33 (0.55 s).
    run(0.45);
    EXPECT_EQ(boss->cleaned, 0) << name;
    EXPECT_EQ(flash->getParent(), boss.get());
    run(0.1);
    EXPECT_EQ(boss->cleaned, 1) << name;
    EXPECT_EQ(flash->getParent(), nullptr) << name;
    boss->removeFromParent();
  }
}

TEST_F(FlashEffectsTest, AHitFlashWithoutOwnerOrWhoseOwnerWentEndsQuietly) {
  auto alone = engine::make<damageEffect>("npcdamage");
  scene->addChild(alone.get());

  auto boss = engine::make<bossStandIn>();
  scene->addChild(boss.get());
  auto orphan = engine::make<damageEffect>("playerdamage", boss.get());
  scene->addChild(orphan.get());  // not a child of its owner, so it outlives it
  // This drops the scene's reference and the next line the test's own, so the flash comes to its
  // end with no owner left to tell.
  boss->removeFromParent();
  boss.reset();

  run(0.6);
  EXPECT_EQ(alone->getParent(), nullptr);
  EXPECT_EQ(orphan->getParent(), nullptr);
}

TEST_F(FlashEffectsTest, TheHalfSecondCountsFromWhenTheFlashShows) {
  auto boss = engine::make<bossStandIn>();
  auto flash = engine::make<damageEffect>("npcdamage", boss.get());
  boss->addChild(flash.get());
  run(1);  // the card is not on screen yet
  EXPECT_EQ(boss->cleaned, 0);
  scene->addChild(boss.get());
  // The 60 frames run while detached must not count: 33 frames after attaching, the owner has been
  // told once.
  run(0.55);
  EXPECT_EQ(boss->cleaned, 1);
}

TEST_F(FlashEffectsTest, TheSkillNameGoesOneCharacterPerTextNode) {
  struct Case {
    std::string name;
    std::array<std::string, 4> shown;
  };
  const Case cases[] = {
      {"降龙十八掌", {"降", "龙", "十", "八"}},
      {"独孤", {"独", "孤", "", ""}},
      {"", {"", "", "", ""}},
      // Characters of other lengths do not shift the cut.
      {"A剑3式", {"A", "剑", "3", "式"}},
      {"\xE5\x89", {"\xE5", "\x89", "", ""}},  // each byte of a broken character counts as one
  };
  // Four nodes take the first four characters, so the five-character name loses its last one. A
  // missing node cannot pass for an empty one, since textOf() then gives "<no text>".
  for (const Case& c : cases) {
    auto flash = engine::make<performEffect>(c.name);
    EXPECT_EQ(flash->getLayout()->getPosition(), engine::Vec2(250, 350));
    for (std::size_t i = 0; i < 4; ++i)
      EXPECT_EQ(textOf(engine::findByTag(flash->getLayout(), performEffect::CHAR_TAGS[i])), c.shown[i])
          << c.name << " #" << i;
  }
}

TEST_F(FlashEffectsTest, TheSkillNameStaysUntilItsOwnerRemovesIt) {
  auto flash = engine::make<performEffect>("太极剑法");
  scene->addChild(flash.get());
  run(5);
  EXPECT_EQ(flash->getParent(), scene.get());
}

TEST_F(FlashEffectsTest, TheVipFlashRemovesItselfAfterTwoAndAHalfSeconds) {
  auto flash = engine::make<vipEffect>();
  scene->addChild(flash.get(), 2);
  EXPECT_TRUE(engine::Timeline::of(flash->getLayout())->isPlaying());
  // 144 frames, then 9 more: the flash must go between 2.4 s and 2.55 s.
  run(2.4);
  EXPECT_EQ(flash->getParent(), scene.get());
  run(0.15);
  EXPECT_EQ(flash->getParent(), nullptr);
}

}  // namespace
