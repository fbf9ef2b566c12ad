// The trial gates end to end on the default play: the hall's trials building, a gate's stage list as
// the world serves it, a sweep reported over the list, the used-up gate's limit tip and a challenge
// that turns the page to the fight view.
#include <gtest/gtest.h>

#include <algorithm>

#include "DevServerFixture.h"
#include "app/scenes/layer/climb/climbDemoLayer.h"
#include "app/scenes/layer/climb/climbLayer.h"
#include "engine/ui/CheckBox.h"

namespace {

using devplay::DevServer;

class Trials : public DevServer {
 protected:
  // Taps a stage's fight button with the list at its top, so the button is on the screen.
  void tapFight(climbDemoLayer* list, std::size_t row) {
    auto* l = list->widget<engine::ListView>(climbDemoLayer::TAG_LIST);
    l->stopAutoScroll();
    l->jumpToTop();
    step(0);
    app().tapNode(list->getRows().at(row).fight);
    step(0);
  }
  // Opens a gate of the trial hall and waits for its list.
  climbDemoLayer* openGate(climbLayer* trials, int button) {
    const std::size_t lists = readCount(CMD_TOLLGATE_LIST_EXT);
    app().tapNode(engine::findByTag(trials->getLayout(), button));
    if (!until([&] { return readCount(CMD_TOLLGATE_LIST_EXT) > lists && trials->getList() != nullptr; }))
      return nullptr;
    step(0.2);  // the list has scrolled to its end
    return trials->getList();
  }
  static std::string text(engine::Node* root, int tag) {
    auto* t = engine::findByTag<engine::Text>(root, tag);
    return t ? t->getString() : "<none>";
  }
};

TEST_F(Trials, ASweepIsReportedTheUsedUpGateRefusesAndAChallengeOpensTheFightView) {
  mainScene* main = intoTheQuietWorld();
  ASSERT_NE(main, nullptr);
  auto* hall = dynamic_cast<hallScene*>(main->prelayer.get());
  ASSERT_NE(hall, nullptr);
  const std::size_t gates = readCount(CMD_TOLLGATE_GATE);
  app().tapNode(engine::findByTag(hall->getLayout(), hallScene::TAG_EXERCISE));
  ASSERT_TRUE(until([&] { return readCount(CMD_TOLLGATE_GATE) > gates; }));
  climbLayer* trials = devplay::topOf<climbLayer>(hall);
  ASSERT_NE(trials, nullptr);
  EXPECT_EQ(text(trials->getLayout(), climbLayer::GATES[0].counter), "1/5");
  EXPECT_EQ(text(trials->getLayout(), climbLayer::GATES[1].counter), "5/5");
  EXPECT_EQ(text(trials->getLayout(), climbLayer::GATES[2].counter), "0/3");

  // The first gate: four stages, the first two cleared; the switch on, stage 1 is swept.
  climbDemoLayer* list = openGate(trials, climbLayer::GATES[0].button);
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->getRows().size(), 4u);
  EXPECT_EQ(text(list->getLayout(), climbDemoLayer::TAG_TITLE), "木人巷");
  EXPECT_EQ(text(list->getRows()[0].row, climbDemoLayer::TAG_NAME), "木人初阵");
  auto* box = list->widget<engine::CheckBox>(climbDemoLayer::TAG_SWEEP_SWITCH);
  ASSERT_NE(box, nullptr);
  if (!box->isSelected()) app().tapNode(box);
  step(0);
  ASSERT_EQ(list->getRows()[0].mode, climbDemoLayer::fightMode::sweep);
  ASSERT_EQ(list->getRows()[2].mode, climbDemoLayer::fightMode::challenge);
  const std::size_t reports = readCount(CMD_QUICK_FIGHT_REPORT);
  tapFight(list, 0);
  ASSERT_TRUE(until([&] { return readCount(CMD_QUICK_FIGHT_REPORT) > reports; }));
  step(0);
  profitLayer* report = devplay::topOf<profitLayer>(list);
  ASSERT_NE(report, nullptr);
  EXPECT_EQ(text(list->getLayout(), climbDemoLayer::TAG_COUNTER), "2/5");
  EXPECT_EQ(list->getRows().size(), 4u) << "the later list only rewrites the counter";
  report->close();
  step(0);

  // The second gate is used up: the list closed, its stages give the limit tip and send nothing.
  list->close();
  step(0);
  ASSERT_EQ(trials->getList(), nullptr);
  list = openGate(trials, climbLayer::GATES[1].button);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(text(list->getLayout(), climbDemoLayer::TAG_COUNTER), "5/5");
  const std::size_t fights = readCount(CMD_MSG_FIGHT);
  tapFight(list, 0);
  const std::vector<std::string> shown = tips();
  EXPECT_NE(std::find(shown.begin(), shown.end(), climbDemoLayer::LIMIT_TIP), shown.end());

  // Back on the first gate, stage 3 (not cleared) is challenged: the fight view becomes the page and
  // the world tells the fight in its log.
  list->close();
  step(0);
  list = openGate(trials, climbLayer::GATES[0].button);
  ASSERT_NE(list, nullptr);
  EXPECT_TRUE(box = list->widget<engine::CheckBox>(climbDemoLayer::TAG_SWEEP_SWITCH));
  EXPECT_TRUE(box->isSelected()) << "the switch stays on for the run";
  ASSERT_EQ(list->getRows()[2].mode, climbDemoLayer::fightMode::challenge);
  tapFight(list, 2);
  auto* view = dynamic_cast<fightLayer*>(main->prelayer.get());
  ASSERT_NE(view, nullptr);
  ASSERT_TRUE(until([&] { return readCount(CMD_MSG_FIGHT) > fights; }));
  EXPECT_EQ(devplay::topOf<climbLayer>(main), nullptr);
}

}  // namespace
