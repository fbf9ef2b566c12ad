// The arena end to end on the default play: the hall's arena building, the own card and the
// opponents as the world serves them, a new batch, an opponent's player card, the ranking with a
// player of another area, and a challenge that turns the page to the fight view, free or (on a day
// whose free challenges are used up) bought with gold ingots.
#include <gtest/gtest.h>

#include "DevServerFixture.h"
#include "app/scenes/layer/pk/pkLayer.h"
#include "app/scenes/layer/pk/rankLayer.h"
#include "app/scenes/layer/playerDetail.h"

namespace {

using devplay::DevServer;
using devplay::topOf;

class Arena : public DevServer {
 protected:
  // The arena opened from the hall, its card and opponents arrived.
  pkLayer* openArena(mainScene* main) {
    auto* hall = dynamic_cast<hallScene*>(main->prelayer.get());
    if (!hall) return nullptr;
    const std::size_t opponents = readCount(CMD_RANK_OPPONENTS);
    app().tapNode(engine::findByTag(hall->getLayout(), hallScene::TAG_PK));
    if (!until([&] { return readCount(CMD_RANK_OPPONENTS) > opponents; })) return nullptr;
    step(0);
    pkLayer* arena = topOf<pkLayer>(hall);
    return arena && arena->getLayout() ? arena : nullptr;
  }
  static std::string text(engine::Node* root, int tag) {
    auto* t = root ? engine::findByTag<engine::Text>(root, tag) : nullptr;
    return t ? t->getString() : "<none>";
  }
  static engine::Node* panel(pkLayer* arena, int i) {
    return engine::findByTag(arena->getLayout(), pkLayer::TAG_PANELS[i]);
  }
};

TEST_F(Arena, OpponentsTheRankingAPlayersCardAndAFreeChallenge) {
  mainScene* main = intoTheQuietWorld();
  ASSERT_NE(main, nullptr);
  pkLayer* arena = openArena(main);
  ASSERT_NE(arena, nullptr);
  EXPECT_EQ(text(arena->getLayout(), pkLayer::TAG_RANK), "6");
  EXPECT_EQ(text(arena->getLayout(), pkLayer::TAG_FIGHTED), "3");
  EXPECT_TRUE(engine::findByTag(arena->getLayout(), pkLayer::TAG_FREE_HINT)->isVisible());
  EXPECT_EQ(text(panel(arena, 0), pkLayer::TAG_OPPONENT_NAME), "风清扬");
  EXPECT_EQ(text(panel(arena, 2), pkLayer::TAG_OPPONENT_NAME), "令狐冲");

  // A new batch.
  const std::size_t batches = readCount(CMD_RANK_OPPONENTS);
  app().tapNode(engine::findByTag(arena->getLayout(), pkLayer::TAG_NEW_BATCH));
  ASSERT_TRUE(until([&] { return readCount(CMD_RANK_OPPONENTS) > batches; }));
  step(0);
  EXPECT_EQ(text(panel(arena, 0), pkLayer::TAG_OPPONENT_NAME), "任盈盈");
  EXPECT_EQ(text(panel(arena, 1), pkLayer::TAG_OPPONENT_NAME), "岳灵珊");

  // The ranking: ten rows, the player sixth, a player of the second area with it in brackets; her
  // row opens her card over the ranking.
  const std::size_t tops = readCount(CMD_RANK_TOPLIST);
  app().tapNode(engine::findByTag(arena->getLayout(), pkLayer::TAG_RANKING));
  ASSERT_TRUE(until([&] { return readCount(CMD_RANK_TOPLIST) > tops; }));
  step(0);
  rankLayer* ranking = topOf<rankLayer>(arena);
  ASSERT_NE(ranking, nullptr);
  ASSERT_EQ(ranking->getRows().size(), 10u);
  EXPECT_EQ(text(ranking->getRows()[1].row, rankLayer::TAG_NAME), "苏小小[2区]");
  EXPECT_EQ(text(ranking->getRows()[3].row, rankLayer::TAG_NAME), "柳如烟");
  const std::size_t infos = readCount(CMD_RANK_PLAYER_INFO);
  app().tapNode(engine::findByTag(ranking->getRows()[1].row, rankLayer::TAG_BUTTON));
  ASSERT_TRUE(until([&] { return readCount(CMD_RANK_PLAYER_INFO) > infos; }));
  step(0);
  playerDetail* card = topOf<playerDetail>(ranking);
  ASSERT_NE(card, nullptr);
  EXPECT_EQ(text(card->getLayout(), playerDetail::TAG_NAME), "苏小小");
  card->removeFromParent();
  ranking->close();
  step(0);

  // The free challenge of the first opponent: the fight view becomes the page and tells the duel.
  const std::size_t lines = readCount(CMD_MSG_FIGHT);
  app().tapNode(engine::findByTag(panel(arena, 0), pkLayer::TAG_CHALLENGE));
  step(0);
  EXPECT_NE(dynamic_cast<fightLayer*>(main->prelayer.get()), nullptr);
  ASSERT_TRUE(until([&] { return readCount(CMD_MSG_FIGHT) >= lines + 2; }));
}

TEST_F(Arena, WithTheFreeChallengesUsedUpAChallengeIsBought) {
  mainScene* main = intoTheQuietWorld("arenaSpent.scenario");
  ASSERT_NE(main, nullptr);
  pkLayer* arena = openArena(main);
  ASSERT_NE(arena, nullptr);
  EXPECT_EQ(text(arena->getLayout(), pkLayer::TAG_FIGHTED), "5");
  EXPECT_FALSE(engine::findByTag(arena->getLayout(), pkLayer::TAG_FREE_HINT)->isVisible());
  // The picture opens the opponent's card over the arena.
  const std::size_t infos = readCount(CMD_RANK_PLAYER_INFO);
  app().tapNode(engine::findByTag(panel(arena, 1), pkLayer::TAG_PICTURE));
  ASSERT_TRUE(until([&] { return readCount(CMD_RANK_PLAYER_INFO) > infos; }));
  step(0);
  playerDetail* card = topOf<playerDetail>(arena);
  ASSERT_NE(card, nullptr);
  EXPECT_EQ(text(card->getLayout(), playerDetail::TAG_NAME), "柳如烟");
  card->removeFromParent();
  step(0);

  app().tapNode(engine::findByTag(panel(arena, 2), pkLayer::TAG_CHALLENGE));
  step(0);
  ASSERT_NE(warnTip::getInstance(), nullptr);
  EXPECT_EQ(text(warnTip::getInstance()->getLayout(), warnTip::TAG_TEXT), "您是否花费 10 金锭购买本次挑战?");
  const std::size_t changes = readCount(CMD_BASE_CHANGED), lines = readCount(CMD_MSG_FIGHT);
  app().tapNode(engine::findByTag(warnTip::getInstance()->getLayout(), warnTip::TAG_YES));
  step(0);
  EXPECT_NE(dynamic_cast<fightLayer*>(main->prelayer.get()), nullptr);
  ASSERT_TRUE(until([&] { return readCount(CMD_BASE_CHANGED) > changes && readCount(CMD_MSG_FIGHT) >= lines + 2; }));
  EXPECT_EQ(playerData::getInstance().propData["gold"].asInt(), 90);
}

}  // namespace
