// The world boss with the real program: the hall's lantern opens the event, each attack takes the
// boss's life down by what the world counts, the log says so and the ranking puts the player in place.
#include "DevServerFixture.h"
#include "app/scenes/layer/hallLayer.h"
#include "app/scenes/layer/worldLayer.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Text.h"

namespace devplay {
namespace {

TEST_F(DevServer, EachAttackOnTheWorldBossTakesItsLifeDownAndTheRankingFollows) {
  startDefault("worldboss.scenario");
  mainScene* main = intoTheWorld();
  ASSERT_NE(main, nullptr);
  ASSERT_TRUE(until([&] { return readCount(CMD_CHAR_ATTRIB) > 0; }));
  step(1.1);  // past the cover kept while the tutorial may start
  auto* hall = dynamic_cast<hallScene*>(main->prelayer.get());
  ASSERT_NE(hall, nullptr);
  ASSERT_TRUE(until([&] { return hall->lanternOf(3) && hall->lanternOf(3)->isVisible(); }, 100));

  app().tapNode(hall->lanternOf(3));
  ASSERT_TRUE(until([&] { return topOf<worldLayer>(hall) != nullptr; }, 100));
  worldLayer* boss = topOf<worldLayer>(hall);
  ASSERT_TRUE(until([&] { return readCount(CMD_WORLD_BOSS_MSG) > 0; }, 100));
  step(0);
  ASSERT_EQ(boss->eventState(), 1);
  auto text = [&](int tag) { return engine::findByTag<engine::Text>(boss->getLayout(), tag)->getString(); };
  auto bar = [&] { return engine::findByTag<engine::LoadingBar>(boss->getLayout(), worldLayer::TAG_BOSS_BAR)->getPercent(); };
  auto log = [&] { return engine::findByTag<engine::ListView>(boss->getLayout(), worldLayer::TAG_LOG)->getItems().size(); };
  EXPECT_EQ(text(worldLayer::TAG_BOSS_LIFE), "100%");
  EXPECT_EQ(text(worldLayer::TAG_PLACE_NAMES[0]), "1.赵敏");
  const std::size_t lines = log();

  // Two attacks: the world takes 1234 a hit off the 100000.
  for (int hit = 1; hit <= 2; ++hit) {
    const std::size_t ranks = readCount(CMD_WORLD_BOSS_RANK);
    app().tapNode(engine::findByTag(boss->getLayout(), worldLayer::TAG_ATTACK));
    ASSERT_TRUE(until([&] { return readCount(CMD_WORLD_BOSS_RANK) > ranks; }, 100)) << hit;
    step(0);
  }
  EXPECT_FLOAT_EQ(bar(), 97.532f);
  EXPECT_EQ(text(worldLayer::TAG_BOSS_LIFE), "97%");
  EXPECT_EQ(log(), lines + 2);
  EXPECT_EQ(text(worldLayer::TAG_PLACE_NAMES[1]), "2.test");
  EXPECT_EQ(text(worldLayer::TAG_PLACE_DAMAGES[1]), "2468 (2.47%)");
  EXPECT_EQ(text(worldLayer::TAG_OWN_DAMAGE), "你对Boss的伤害 2468 (2.47%)");
}

}  // namespace
}  // namespace devplay
