// Exploration and quests with the real program: from the hall's world map into the town, where the
// fight view is the page and the exploration's report follows; and the quests tab of the default play
// with its two quests, a reward's detail and the purchase of more quests paid in gold.
#include "DevServerFixture.h"
#include "app/data/playerData.h"
#include "app/scenes/layer/fight/fightLayer.h"
#include "app/scenes/layer/foundLayer.h"
#include "app/scenes/layer/hallLayer.h"
#include "app/scenes/layer/popups/detailLayer.h"
#include "app/scenes/layer/profitLayer.h"
#include "app/scenes/layer/taskLayer.h"
#include "app/ui/itemCell.h"
#include "app/ui/warnTip.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace devplay {
namespace {

class Exploration : public DevServer {
 protected:
  // The hall's exploration building opens the world map on the hall; nullptr unless the server's two
  // cities came.
  foundLayer* openWorldMap(hallScene* hall) {
    app().tapNode(engine::findByTag(hall->getLayout(), hallScene::TAG_FOUND));
    step(0);
    foundLayer* map = topOf<foundLayer>(hall);
    if (!map || !until([&] { return map->cityButton("扬州") && map->cityButton("洛阳"); }, 100))
      return nullptr;
    return map;
  }
  // The exploration's report after `before` reports: it comes, in its own mode.
  bool ventureReportFollows(mainScene* main, std::size_t before) {
    if (!until([&] { return readCount(CMD_OFFLINE_VENTURE) > before; }, 400)) return false;
    step(0);
    profitLayer* report = topOf<profitLayer>(main);
    return report && report->mode == profitLayer::MODE_VENTURE;
  }
};

TEST_F(Exploration, TheHallsWorldMapTakesThePlayerIntoTownAndTheExplorationReportFollows) {
  startDefault("explore.scenario");
  mainScene* main = intoTheWorldPastTheCover();
  ASSERT_NE(main, nullptr);
  hallScene* hall = hallOf(main);
  ASSERT_NE(hall, nullptr);

  // The exploration building opens the map on the hall; the server places an open and a closed city.
  foundLayer* map = openWorldMap(hall);
  ASSERT_NE(map, nullptr);
  EXPECT_FALSE(map->cityButton("洛阳")->isEnabled());

  // Into the town: the fight view is the page, the town's map opens on it.
  const std::size_t ventures = readCount(CMD_OFFLINE_VENTURE);
  app().tapNode(map->cityButton("扬州"));
  step(0);
  EXPECT_EQ(main->pretag, TAG_FIGHT);
  auto* view = dynamic_cast<fightLayer*>(main->prelayer.get());
  ASSERT_NE(view, nullptr);
  ASSERT_TRUE(until([&] { return view->isMapSceneOpen(); }, 200));
  EXPECT_EQ(view->getTitle()->getString(), "扬州");

  // A little later the exploration's gains come as the report in its own mode.
  EXPECT_TRUE(ventureReportFollows(main, ventures));
}

// The default play has the world map too: its town leads to the fight view of the round, and the
// exploration's report follows there as well.
TEST_F(Exploration, TheDefaultPlaysWorldMapLeadsToTheFightViewAndTheReport) {
  mainScene* main = intoTheQuietWorld();
  ASSERT_NE(main, nullptr);
  hallScene* hall = hallOf(main);
  ASSERT_NE(hall, nullptr);
  foundLayer* map = openWorldMap(hall);
  ASSERT_NE(map, nullptr);
  const std::size_t ventures = readCount(CMD_OFFLINE_VENTURE);
  app().tapNode(map->cityButton("扬州"));
  step(0);
  EXPECT_EQ(main->pretag, TAG_FIGHT);
  ASSERT_NE(dynamic_cast<fightLayer*>(main->prelayer.get()), nullptr);
  EXPECT_TRUE(ventureReportFollows(main, ventures));
}

TEST_F(DevServer, TheQuestsTabShowsTheTwoQuestsARewardsDetailAndBuysMoreForGold) {
  mainScene* main = intoTheQuietWorld();
  ASSERT_NE(main, nullptr);
  main->openTab(mainScene::TAG_TASK);
  step(0);
  auto* tasks = dynamic_cast<taskLayer*>(main->prelayer.get());
  ASSERT_NE(tasks, nullptr);
  ASSERT_TRUE(until([&] { return tasks->rowCount() == 2; }, 100));
  auto text = [&](int tag) { return engine::findByTag<engine::Text>(tasks->getLayout(), tag)->getString(); };
  EXPECT_EQ(text(taskLayer::TAG_COUNT), "8");
  EXPECT_EQ(text(679), "击败城外山贼");

  // The second quest's helmet: the server's template answers, and the main scene shows its detail.
  app().tapNode(engine::findByTag(tasks->row(2), taskLayer::TAG_ROW_BUTTON));
  step(0);
  ASSERT_EQ(tasks->selected(), 2);
  const std::size_t details = readCount(CMD_ITEM_DETAIL_EXT);
  app().tapNode(engine::findByTag(tasks->rewardCell(1), itemCell::FRAME));
  ASSERT_TRUE(until([&] { return readCount(CMD_ITEM_DETAIL_EXT) > details; }, 100));
  step(0);
  detailLayer* detail = topOf<detailLayer>(main);
  ASSERT_NE(detail, nullptr);
  detail->removeFromParent();

  // Ten more quests for five gold ingots, after the question.
  const long long gold = playerData::getInstance().propData["gold"].asInt64(0);
  ASSERT_GE(gold, 5);
  app().tapNode(engine::findByTag(tasks->getLayout(), taskLayer::TAG_BUY));
  step(0);
  ASSERT_NE(warnTip::getInstance(), nullptr);
  app().tapNode(engine::findByTag(warnTip::getInstance()->getLayout(), warnTip::TAG_YES));
  ASSERT_TRUE(until([&] { return readCount(CMD_QUEST_BUY) > 0; }, 100));
  step(0);
  EXPECT_EQ(text(taskLayer::TAG_COUNT), "18");
  EXPECT_EQ(playerData::getInstance().propData["gold"].asInt64(0), gold - 5);
}

}  // namespace
}  // namespace devplay
