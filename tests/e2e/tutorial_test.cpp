// The tutorial played on the local server's tutorial play with the real client from a fresh writable
// folder: each step's mask is followed by tapping its target, as a new player would.
#include <gtest/gtest.h>

#include <fstream>

#include "DevServerFixture.h"
#include "app/common/guideManager.h"
#include "app/common/guideSteps.h"
#include "app/common/guideText.h"
#include "app/common/maskLayer.h"
#include "engine/core/Files.h"
#include "engine/scene/RenderTexture.h"

namespace {

using devplay::topOf;
using progress = guideManager::progress;

class Tutorial : public devplay::DevServer {
 protected:
  static guideManager& guide() { return guideManager::getInstance(); }

  // The tutorial play, with the lines beginning with one of `dropped` taken out and `extra` added.
  std::string tutorialPlay(const std::vector<std::string>& dropped = {}, const std::string& extra = "") {
    std::ifstream in(std::string(DEVSERVER_SOURCE_DIR) + "/tutorial.scenario");
    std::string scenario, line;
    while (std::getline(in, line)) {
      bool keep = true;
      for (const std::string& d : dropped) keep = keep && line.rfind(d, 0) != 0;
      if (keep) scenario += line + "\n";
    }
    scenario += extra;
    const std::string path = folder + "/tutorial.scenario";
    std::ofstream(path) << scenario;
    return path;
  }

  // Into the main scene of the play from a fresh installation (no progress file), the offline report
  // closed; the fight guide starts a second after the first record.
  mainScene* intoTheTutorial(const std::string& play, std::optional<progress> before = std::nullopt) {
    guideOn();
    if (before) guide().saveStep(*before);
    startWith(play);
    mainScene* main = intoTheWorld();
    if (!main) return nullptr;
    if (!until([&] { return readCount(CMD_CHAR_ATTRIB) > 0; })) return nullptr;
    step(1.1);
    closeOfflineReport(main);
    return main;
  }

  // The guide's mask on the current scene once it points at `tag` (bounded wait).
  maskLayer* maskOn(int tag, int frames = 120) {
    maskLayer* found = nullptr;
    until(
        [&] {
          found = nullptr;
          if (engine::Scene* scene = current())
            for (const auto& c : scene->getChildren())
              if (auto* m = dynamic_cast<maskLayer*>(c.get()); m && m->getTarget() && m->getTarget()->getTag() == tag)
                found = m;
          return found != nullptr;
        },
        frames);
    return found;
  }

  // Step `index` shows its mask on `tag`; its target is tapped and the guide goes on to the next step.
  void follow(int index, int tag) {
    SCOPED_TRACE("step " + std::to_string(index) + ", tag " + std::to_string(tag));
    ASSERT_EQ(guide().currentStepIndex, index);
    maskLayer* mask = maskOn(tag);
    ASSERT_NE(mask, nullptr) << "no mask on " << tag;
    const bool last = index == guide().maxStep;
    const engine::Rect box = mask->getTarget()->getWorldBoundingBoxWithChildren();
    // A target out of reach (the first row's boss button with the list scrolled to its end) holds no
    // touch back: the player taps one of the same tag that can be seen.
    engine::Node* target = mask->takesTouchAt({2, 2}) ? mask->getTarget() : visibleWithTag(tag);
    ASSERT_NE(target, nullptr);
    ASSERT_TRUE(app().tapNode(target));
    ASSERT_TRUE(until([&] { return guide().currentStepIndex != index; }, 40))
        << lastEvents() << " target at " << box.origin.x << "," << box.origin.y << " " << box.size.width << "x"
        << box.size.height;
    EXPECT_EQ(guide().currentStepIndex, last ? 0 : index + 1);
  }

  // A widget with `tag` on the current scene whose middle can be touched.
  engine::Node* visibleWithTag(int tag) {
    engine::Node* found = nullptr;
    std::function<void(engine::Node*)> visit = [&](engine::Node* n) {
      for (const auto& c : n->getChildren()) {
        auto* w = dynamic_cast<engine::Widget*>(c.get());
        if (!found && w && w->getTag() == tag) {
          const engine::Vec2 middle = w->getWorldBoundingBox().center();
          if (middle.y > 0 && middle.y < 720 && w->hitTest(middle)) found = w;
        }
        visit(c.get());
      }
    };
    visit(current());
    return found;
  }

  // The last few events the screens reported, for a step that did not go on.
  std::string lastEvents() const {
    std::string text;
    for (std::size_t i = guideLog.size() > 6 ? guideLog.size() - 6 : 0; i < guideLog.size(); ++i)
      text += guideLog[i] + "; ";
    return text;
  }

  static engine::Node* exitOf(engine::Node* screen) { return screen ? engine::findByTag(screen, TAG_EXIT) : nullptr; }
};

// F1 to F17 (and on to F21 once the re-roll page is part of the world), tapping each mask's target.
TEST_F(Tutorial, TheFightGuideLeadsFromTheFightTabToTheWorkshop) {
  mainScene* main = intoTheTutorial(tutorialPlay());
  ASSERT_NE(main, nullptr);
  ASSERT_TRUE(guide().isEnable());
  EXPECT_EQ(guide().loadStep(), (progress{1, 0, 0, 0}));
  // F1: the welcome over the hall, the hole over the fight tab.
  maskLayer* first = maskOn(TAG_FIGHT);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(first->getBubble(), nullptr);
  EXPECT_EQ(static_cast<guideText*>(first->getBubble())->getMessage(), guideTextOf(1));
  ASSERT_NO_FATAL_FAILURE(follow(1, TAG_FIGHT));
  ASSERT_NO_FATAL_FAILURE(follow(2, 10363));   // the checkpoint map
  ASSERT_NO_FATAL_FAILURE(follow(3, 6633));    // quick fight, in the chooser
  ASSERT_NO_FATAL_FAILURE(follow(4, 9013));    // its confirmation
  ASSERT_NO_FATAL_FAILURE(follow(5, 9014));    // the level-up popup (level 4)
  EXPECT_EQ(playerData::getInstance().propData["level"].asInt(), 4);
  ASSERT_NO_FATAL_FAILURE(follow(6, 9015));    // the quick fight's report
  ASSERT_NO_FATAL_FAILURE(follow(7, 3329));    // a boss button
  ASSERT_NO_FATAL_FAILURE(follow(8, 447));     // the middle chest of the won boss fight
  EXPECT_EQ(guide().loadStep(), (progress{1, 0, 0, 1}));
  // F9 comes five seconds after the chest.
  ASSERT_NE(maskOn(TAG_EQUIP, 200), nullptr);
  ASSERT_NO_FATAL_FAILURE(follow(9, TAG_EQUIP));
  ASSERT_NO_FATAL_FAILURE(follow(10, 4183));   // the boots' cell
  ASSERT_NO_FATAL_FAILURE(follow(11, 9217));   // enhance, in the boots' popup
  // F12 ends on the result of the enhancement, not on the touch.
  guideLog.clear();
  ASSERT_NO_FATAL_FAILURE(follow(12, 1124));
  EXPECT_NE(std::find(guideLog.begin(), guideLog.end(), "layer strongSuccess"), guideLog.end()) << lastEvents();
  ASSERT_NO_FATAL_FAILURE(follow(13, 1380));   // the result's OK
  // F14: the enhancement page's own exit, not the equipment page's under it.
  maskLayer* leave = maskOn(TAG_EXIT);
  ASSERT_NE(leave, nullptr);
  engine::Node* strongRoot = engine::findByTag(current(), TAG_STRONG_ROOT);
  ASSERT_NE(strongRoot, nullptr);
  EXPECT_EQ(leave->getTarget(), exitOf(strongRoot));
  ASSERT_NO_FATAL_FAILURE(follow(14, TAG_EXIT));
  ASSERT_NO_FATAL_FAILURE(follow(15, 70));     // home
  ASSERT_NO_FATAL_FAILURE(follow(16, 9165));   // the workshop
  ASSERT_NO_FATAL_FAILURE(follow(17, 9245));   // re-roll
  if (!engine::findByTag(current(), TAG_REFRESH_ROOT)) {
    GTEST_SKIP() << "the re-roll page is not part of the build: steps 18 to 21 are left";
  }
  ASSERT_NO_FATAL_FAILURE(follow(18, 4183));
  ASSERT_NO_FATAL_FAILURE(follow(19, 1739));
  ASSERT_NO_FATAL_FAILURE(follow(20, 1727));
  maskLayer* done = maskOn(TAG_EXIT);
  ASSERT_NE(done, nullptr);
  EXPECT_EQ(done->getTarget(), exitOf(engine::findByTag(current(), TAG_REFRESH_ROOT)));
  ASSERT_TRUE(app().tapNode(done->getTarget()));
  ASSERT_TRUE(until([&] { return !guide().isEnable(); }, 40));
  EXPECT_EQ(guide().loadStep(), (progress{1, 0, 0, 1}));
}

// The skill guide when the skills page first opens, then the shop guide when the shop first opens:
// K1, K2, S1 to S4 and the hint of text 14 over the recharge screen.
TEST_F(Tutorial, TheSkillAndShopGuidesRunOnceWhenTheirPagesFirstOpen) {
  mainScene* main = intoTheTutorial(tutorialPlay(), progress{1, 0, 0, 1});
  ASSERT_NE(main, nullptr);
  EXPECT_FALSE(guide().isEnable());
  app().tapNode(main->tabButton(73));
  ASSERT_TRUE(until([&] { return guide().isEnable(); }, 60));
  EXPECT_EQ(guide().loadStep(), (progress{1, 1, 0, 1}));
  maskLayer* upgrade = maskOn(902);
  ASSERT_NE(upgrade, nullptr);
  EXPECT_EQ(upgrade->getOverlay()->getContent().size(), 2u);  // the button's hole and a skill card's
  ASSERT_NO_FATAL_FAILURE(follow(1, 902));
  ASSERT_NO_FATAL_FAILURE(follow(2, 1491));
  EXPECT_FALSE(guide().isEnable());

  // Home, then the shop from the hall.
  app().tapNode(main->tabButton(70));
  step(0);
  ASSERT_TRUE(until([&] { return dynamic_cast<hallScene*>(main->currentPage()) != nullptr; }, 60));
  auto* hall = dynamic_cast<hallScene*>(main->currentPage());
  app().tapNode(engine::findByTag(hall, hallScene::TAG_SHOP));
  ASSERT_TRUE(until([&] { return guide().isEnable(); }, 60));
  EXPECT_EQ(guide().loadStep(), (progress{1, 1, 1, 1}));
  ASSERT_NO_FATAL_FAILURE(follow(1, 914));     // the money exchange
  const std::size_t exchanges = readCount(CMD_SHOP_EXCHANGE_MONEY);
  ASSERT_NO_FATAL_FAILURE(follow(2, 9139));    // exchange once, for free
  EXPECT_TRUE(until([&] { return readCount(CMD_SHOP_EXCHANGE_MONEY) > exchanges; }, 60));
  ASSERT_NO_FATAL_FAILURE(follow(3, 70));      // home
  maskLayer* recharge = maskOn(hallScene::TAG_RECHARGE);
  ASSERT_NE(recharge, nullptr);
  EXPECT_EQ(static_cast<guideText*>(recharge->getBubble())->getMessage(), guideTextOf(13));
  ASSERT_TRUE(app().tapNode(recharge->getTarget()));
  ASSERT_TRUE(until([&] { return !guide().isEnable(); }, 40));
  // The hint of text 14 lies over whatever the recharge building opened, until the next touch ends.
  guideText* hint = nullptr;
  for (const auto& c : current()->getChildren())
    for (const auto& g : c->getChildren())
      if (auto* t = dynamic_cast<guideText*>(g.get())) hint = t;
  ASSERT_NE(hint, nullptr);
  EXPECT_EQ(hint->getMessage(), guideTextOf(14));
  app().touchAt({100, 100});
  step(0);
  hint = nullptr;
  for (const auto& c : current()->getChildren())
    for (const auto& g : c->getChildren())
      if (auto* t = dynamic_cast<guideText*>(g.get())) hint = t;
  EXPECT_EQ(hint, nullptr);
}

// A boss fight lost at step 8: the result without chests builds no mask, the tabs take touches again
// and step 8 keeps waiting for a won fight.
TEST_F(Tutorial, ALostBossFightLeavesTheTabsUsableAndTheBossStepWaiting) {
  mainScene* main = intoTheTutorial(
      tutorialPlay({"reply CMD_SET_FIGHT_KIND boss=1 CMD_TOLLGATE_STATUS"},
                   "reply CMD_SET_FIGHT_KIND boss=1 CMD_TOLLGATE_STATUS {success=0}\n"));
  ASSERT_NE(main, nullptr);
  for (auto [index, tag] : std::vector<std::pair<int, int>>{{1, TAG_FIGHT}, {2, 10363}, {3, 6633}, {4, 9013},
                                                            {5, 9014}, {6, 9015}, {7, 3329}})
    ASSERT_NO_FATAL_FAILURE(follow(index, tag));
  ASSERT_TRUE(until([&] { return topOf<beatBossLayer>(main) != nullptr; }, 100));
  EXPECT_FALSE(topOf<beatBossLayer>(main)->isVictory());
  for (int i = 0; i < 70; ++i) step(0.1);  // past the highlight's five seconds
  EXPECT_EQ(guide().currentStepIndex, 8);
  for (int tab : {70, 71, 72, 73, 74}) {
    if (engine::Widget* b = main->tabButton(tab)) {
      EXPECT_TRUE(b->isTouchEnabled()) << tab;
    }
  }
  EXPECT_EQ(maskOn(447, 5), nullptr);
}

}  // namespace
