// The skills page on a live main scene over the scripted area server: construction, the first
// selection, the touches on the cards (move, turn, turn back), the arrows and their step, the upgrade
// and its exact body, the skill messages, and the readers of the list's keys and the icon names.
#include "app/scenes/layer/skillLayer.h"

#include <gtest/gtest.h>

#include "../MainFixture.h"
#include "app/common/guideManager.h"
#include "app/scenes/layer/hallLayer.h"
#include "app/ui/helpLayer.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Text.h"

namespace {

using screentest::Msg;

// A skill record; `upgrade` is its can_upgrade, `cost` its need_silver.
std::string skill(const std::string& name, int upgrade, int cost = 1000, const std::string& more = "") {
  return "{long='" + name + "',level=3,exp=10,max_exp=90,sktype='剑法',image='skill_sword',desc='说明'," +
         "perform='绝',can_upgrade=" + std::to_string(upgrade) + ",need_silver=" + std::to_string(cost) +
         ",select=1" + more + "}";
}

// A list reply of skills named 甲, 乙, 丙, ... with these can_upgrade values.
std::string listOf(const std::vector<int>& upgrades) {
  static const char* names[] = {"甲", "乙", "丙", "丁", "戊", "己", "庚", "辛"};
  std::string body = "{";
  for (std::size_t i = 0; i < upgrades.size(); ++i) {
    if (i) body += ",";
    body +=
        "item" + std::to_string(i + 1) + "=" + skill(names[i], upgrades[i], 1000 * static_cast<int>(i + 1));
  }
  return body + "}";
}

class SkillPage : public maintest::MainFixture {
 protected:
  void SetUp() override {
    MainFixture::SetUp();
    ASSERT_NE(enterMain(), nullptr);
  }
  skillLayer* openPage() {
    tapTab(mainScene::TAG_SKILL);
    skills = dynamic_cast<skillLayer*>(main->currentPage());
    return skills;
  }
  skillLayer* openWithList(const std::string& reply) {
    if (!openPage()) return nullptr;
    sent();
    deliver(CMD_SKILL_LIST, reply);
    return skills;
  }
  bool shown(int tag) const {
    engine::Node* n = engine::findByTag(skills->getLayout(), tag);
    return n && n->isVisible();
  }
  bool cardShows(std::size_t card, int tag) const {
    engine::Node* n = engine::findByTag(skills->card(card), tag);
    return n && n->isVisible();
  }
  void touchCard(std::size_t index) {
    app().tapNode(skills->card(index));
    step(0);
  }
  void pressUpgrade() { tap(skills->getLayout(), skillLayer::TAG_UPGRADE); }
  std::vector<std::size_t> highlighted() const {
    std::vector<std::size_t> on;
    for (std::size_t i = 0; i < skills->cardCount(); ++i)
      if (cardShows(i, skillLayer::TAG_HIGHLIGHT)) on.push_back(i);
    return on;
  }

  skillLayer* skills = nullptr;
};

TEST_F(SkillPage, ConstructionEmptiesTheListAsksForItAndStartsTheSecondGuide) {
  playerData::getInstance().skillList.push_back(*parsePayloadRecord(skill("旧", 1)));
  ASSERT_NE(openPage(), nullptr);
  EXPECT_TRUE(playerData::getInstance().skillList.empty());
  EXPECT_EQ(sent(), (std::vector<Msg>{{CMD_SKILL_LIST, "{}"}}));
  EXPECT_EQ(guideManager::getInstance().requested(), 2);
  EXPECT_NE(std::find(guideLog.begin(), guideLog.end(), "layer skillLayer"), guideLog.end());
  // Before the reply: the layout as loaded, without the template and without the controls.
  EXPECT_EQ(engine::findByTag(skills->getLayout(), skillLayer::TAG_CARD), nullptr);
  ASSERT_NE(skills->cardTemplate(), nullptr);
  for (int tag : {skillLayer::TAG_UPGRADE, skillLayer::TAG_COST, skillLayer::TAG_ACTIVATE,
                  skillLayer::TAG_LEFT, skillLayer::TAG_RIGHT})
    EXPECT_FALSE(shown(tag)) << tag;

  deliver(CMD_SKILL_LIST, listOf({0, 0}));
  ASSERT_EQ(skills->cardCount(), 2u);
  EXPECT_EQ(playerData::getInstance().skillList.size(), 2u);
  // The only nodes with the card tag are the cards, each a copy with every face widget.
  EXPECT_EQ(engine::findByTag(skills->getLayout(), skillLayer::TAG_CARD), skills->card(0));
  for (std::size_t i = 0; i < 2; ++i) {
    EXPECT_EQ(skills->card(i)->getTag(), skillLayer::TAG_CARD);
    EXPECT_TRUE(cardShows(i, skillLayer::TAG_FRONT));
    EXPECT_FALSE(cardShows(i, skillLayer::TAG_BACK));
  }
  EXPECT_EQ(text(skills->card(1), skillLayer::TAG_NAME), "乙");
  EXPECT_EQ(text(skills->card(1), skillLayer::TAG_BACK_NAME), "乙");
  EXPECT_EQ(text(skills->card(1), skillLayer::TAG_LEVEL), "3");
  EXPECT_EQ(text(skills->card(1), skillLayer::TAG_PROFICIENCY), "10/90");
  EXPECT_EQ(text(skills->card(1), skillLayer::TAG_TYPE), "剑法");
  EXPECT_EQ(text(skills->card(1), skillLayer::TAG_DESC), "      说明");
  EXPECT_EQ(text(skills->card(1), skillLayer::TAG_PERFORM), "绝");
}

TEST_F(SkillPage, TheFirstUpgradableSkillIsSelectedOrElseTheFirst) {
  struct Case {
    std::vector<int> upgrades;
    long selected;
    const char* cost;  // nullptr: button and label hidden
  };
  const Case cases[] = {
      {{0, 0, 1}, 2, "升级消耗:3000银两"},    {{0, 0, 0}, 0, nullptr}, {{1, 0, 1}, 0, "升级消耗:1000银两"},
      {{0, 1, 1, 1}, 1, "升级消耗:2000银两"}, {{2, 0}, 0, nullptr},  // only 1 is on
  };
  for (const Case& c : cases) {
    ASSERT_NE(openWithList(listOf(c.upgrades)), nullptr);
    EXPECT_EQ(skills->selected(), c.selected) << c.upgrades.size();
    EXPECT_EQ(highlighted(), std::vector<std::size_t>{static_cast<std::size_t>(c.selected)});
    EXPECT_EQ(shown(skillLayer::TAG_UPGRADE), c.cost != nullptr);
    EXPECT_EQ(shown(skillLayer::TAG_COST), c.cost != nullptr);
    if (c.cost) {
      EXPECT_EQ(text(skills->getLayout(), skillLayer::TAG_COST), c.cost);
    }
    for (std::size_t i = 0; i < c.upgrades.size(); ++i) {
      EXPECT_EQ(cardShows(i, skillLayer::TAG_FRONT_MARKER), c.upgrades[i] == 1);
      EXPECT_EQ(cardShows(i, skillLayer::TAG_BACK_MARKER), c.upgrades[i] == 1);
    }
    tapTab(TAG_HALL);
  }
}

TEST_F(SkillPage, ATouchMovesTheSelectionAndATouchOnTheSelectedCardTurnsItAndBack) {
  ASSERT_NE(openWithList(listOf({0, 0, 1})), nullptr);
  guideLog.clear();
  // Another card: the highlight moves, nothing turns.
  touchCard(0);
  EXPECT_EQ(skills->selected(), 0);
  EXPECT_EQ(highlighted(), std::vector<std::size_t>{0});
  EXPECT_FALSE(skills->cardTurning(0));
  EXPECT_FALSE(shown(skillLayer::TAG_UPGRADE));
  // The selected card: it turns, the back shows from half way.
  touchCard(0);
  EXPECT_TRUE(skills->cardTurning(0));
  step(0.1);
  EXPECT_TRUE(cardShows(0, skillLayer::TAG_FRONT));
  touchCard(0);  // no second turn while it turns
  step(0.15);
  EXPECT_FALSE(cardShows(0, skillLayer::TAG_FRONT));
  EXPECT_TRUE(cardShows(0, skillLayer::TAG_BACK));
  step(0.25);
  EXPECT_FALSE(skills->cardTurning(0));
  EXPECT_TRUE(cardShows(0, skillLayer::TAG_BACK));
  // Turned half a circle: the card's turning node is mirrored, the back reads the right way.
  engine::Node* turner = engine::findByName(skills->card(0), skillLayer::TURNER);
  ASSERT_NE(turner, nullptr);
  EXPECT_NEAR(turner->getScaleX(), -1, 1e-3);
  EXPECT_EQ(engine::findByTag(skills->card(0), skillLayer::TAG_BACK)->getScaleX(), -1);
  // Once more: back to the front.
  touchCard(0);
  step(0.25);
  step(0.25);
  EXPECT_TRUE(cardShows(0, skillLayer::TAG_FRONT));
  EXPECT_FALSE(cardShows(0, skillLayer::TAG_BACK));
  EXPECT_NEAR(turner->getScaleX(), 1, 1e-3);
  // The card's width in the row never changed.
  EXPECT_EQ(skills->card(0)->getScaleX(), 1);
  // Every touch is reported with the card's tag.
  EXPECT_EQ(std::count(guideLog.begin(), guideLog.end(), "touch 1491"), 4);
}

TEST_F(SkillPage, TheHighlightPulsesOnlyOnTheSelectedCard) {
  ASSERT_NE(openWithList(listOf({1, 0})), nullptr);
  engine::Node* glow = engine::findByTag(skills->card(0), skillLayer::TAG_HIGHLIGHT);
  step(0.6);
  EXPECT_NEAR(glow->getScale(), skillLayer::PULSE_SCALE, 0.01);
  step(0.6);
  EXPECT_NEAR(glow->getScale(), 1, 0.01);
  touchCard(1);
  EXPECT_EQ(glow->getActionByTag(skillLayer::ACTION_PULSE), nullptr);
  EXPECT_FALSE(glow->isVisible());
  EXPECT_NE(
      engine::findByTag(skills->card(1), skillLayer::TAG_HIGHLIGHT)->getActionByTag(skillLayer::ACTION_PULSE),
      nullptr);
}

TEST_F(SkillPage, ArrowsShowWithMoreThanFourSkillsAndStepAQuarterOfTheRange) {
  ASSERT_NE(openWithList(listOf({0, 0, 0, 0})), nullptr);
  EXPECT_FALSE(shown(skillLayer::TAG_LEFT));
  EXPECT_FALSE(shown(skillLayer::TAG_RIGHT));
  tapTab(TAG_HALL);
  ASSERT_NE(openWithList(listOf({0, 0, 0, 0, 0, 0, 0, 0})), nullptr);
  EXPECT_TRUE(shown(skillLayer::TAG_LEFT));
  EXPECT_TRUE(shown(skillLayer::TAG_RIGHT));
  engine::ListView* list = skills->getList();
  const float range = -list->minOffset().x;
  ASSERT_GT(range, 0);
  tap(skills->getLayout(), skillLayer::TAG_RIGHT);
  step(0.3);
  EXPECT_NEAR(list->getInnerContainerPosition().x, -0.25f * range, 0.5);
  tap(skills->getLayout(), skillLayer::TAG_RIGHT);
  step(0.3);
  EXPECT_NEAR(list->getInnerContainerPosition().x, -0.5f * range, 0.5);
  tap(skills->getLayout(), skillLayer::TAG_LEFT);
  step(0.3);
  EXPECT_NEAR(list->getInnerContainerPosition().x, -0.25f * range, 0.5);
}

TEST_F(SkillPage, TheUpgradeSendsTheSelectedNameOncePerAnswer) {
  ASSERT_NE(openWithList(listOf({0, 0, 1})), nullptr);
  pressUpgrade();
  pressUpgrade();  // the first press is not answered yet
  EXPECT_EQ(sent(), (std::vector<Msg>{{CMD_SKILL_UPG, "{long=丙}"}}));
  // The answer: the main scene merges the change, the page redraws; the level rose, the cost with it.
  deliver(CMD_SKILL_CHG, "{long='丙',level=4,need_silver=3600}");
  EXPECT_EQ(text(skills->card(2), skillLayer::TAG_LEVEL), "4");
  EXPECT_EQ(text(skills->getLayout(), skillLayer::TAG_COST), "升级消耗:3600银两");
  pressUpgrade();
  EXPECT_EQ(sent(), (std::vector<Msg>{{CMD_SKILL_UPG, "{long=丙}"}}));
  // No answer: the press counts again after a second.
  step(1.1);
  pressUpgrade();
  EXPECT_EQ(sent(), (std::vector<Msg>{{CMD_SKILL_UPG, "{long=丙}"}}));
}

TEST_F(SkillPage, ANameThatWouldNotReadBackBareGoesQuoted) {
  ASSERT_NE(openWithList("{item1=" + skill("太极 剑法", 1) + ",item2=" + skill("a,b}", 1) + "}"), nullptr);
  pressUpgrade();
  deliver(CMD_SKILL_CHG, "{long='太极 剑法'}");
  touchCard(1);
  pressUpgrade();
  EXPECT_EQ(sent(),
            (std::vector<Msg>{{CMD_SKILL_UPG, "{long='太极 剑法'}"}, {CMD_SKILL_UPG, "{long='a,b}'}"}}));
}

TEST_F(SkillPage, AChangeThatEndsTheUpgradeHidesTheButtonAndTheCost) {
  ASSERT_NE(openWithList(listOf({0, 0, 1})), nullptr);
  ASSERT_TRUE(shown(skillLayer::TAG_UPGRADE));
  deliver(CMD_SKILL_CHG, "{long='丙',can_upgrade=0}");
  EXPECT_FALSE(shown(skillLayer::TAG_UPGRADE));
  EXPECT_FALSE(shown(skillLayer::TAG_COST));
  EXPECT_FALSE(cardShows(2, skillLayer::TAG_FRONT_MARKER));
  EXPECT_EQ(skills->selected(), 2);  // the selection stays
}

TEST_F(SkillPage, TheSpecialMoveTheActivateButtonAndTheIcon) {
  ASSERT_NE(openWithList("{item1=" + skill("甲", 0, 0, ",perform=''") +
                         ",item2={long='乙',select=0,image='../x'}," +
                         "item3=" + skill("丙", 0, 0, ",select=0,image='skill_fist'") + "}"),
            nullptr);
  // "" and a missing perform alike: neither the move nor its caption.
  for (std::size_t i : {0u, 1u}) {
    EXPECT_FALSE(cardShows(i, skillLayer::TAG_PERFORM)) << i;
    EXPECT_FALSE(cardShows(i, skillLayer::TAG_PERFORM_CAPTION)) << i;
  }
  EXPECT_TRUE(cardShows(2, skillLayer::TAG_PERFORM));
  // The icon only for a plain name.
  EXPECT_TRUE(cardShows(2, skillLayer::TAG_ICON));
  EXPECT_FALSE(cardShows(1, skillLayer::TAG_ICON));
  EXPECT_FALSE(shown(skillLayer::TAG_ACTIVATE));  // select 1
  touchCard(1);
  EXPECT_TRUE(shown(skillLayer::TAG_ACTIVATE));  // select 0
  guideLog.clear();
  tap(skills->getLayout(), skillLayer::TAG_ACTIVATE);
  EXPECT_EQ(sent(), std::vector<Msg>{});
  EXPECT_EQ(guideLog, std::vector<std::string>{"touch 4394"});
}

TEST_F(SkillPage, ADeletedSkillRebuildsTheCardsAndTheSelectionStaysInBounds) {
  ASSERT_NE(openWithList(listOf({1, 1, 1})), nullptr);
  touchCard(2);
  ASSERT_EQ(skills->selected(), 2);
  // The selected last skill goes: the selection falls on the card now last, and the upgrade sends
  // the name that card shows.
  deliver(CMD_SKILL_DEL, "{long='丙'}");
  ASSERT_EQ(skills->cardCount(), 2u);
  EXPECT_EQ(skills->selected(), 1);
  EXPECT_EQ(highlighted(), std::vector<std::size_t>{1});
  EXPECT_EQ(text(skills->card(1), skillLayer::TAG_NAME), "乙");
  pressUpgrade();
  EXPECT_EQ(sent(), (std::vector<Msg>{{CMD_SKILL_UPG, "{long=乙}"}}));
  deliver(CMD_SKILL_CHG, "{long='乙'}");
  // Another skill goes: the selection stays on its skill.
  deliver(CMD_SKILL_DEL, "{long='甲'}");
  ASSERT_EQ(skills->cardCount(), 1u);
  EXPECT_EQ(skills->selected(), 0);
  EXPECT_EQ(text(skills->card(0), skillLayer::TAG_NAME), "乙");
  // The last one goes: nothing to upgrade, nothing shown for it.
  deliver(CMD_SKILL_DEL, "{long='乙'}");
  EXPECT_EQ(skills->cardCount(), 0u);
  EXPECT_EQ(skills->selected(), -1);
  EXPECT_FALSE(shown(skillLayer::TAG_UPGRADE));
  pressUpgrade();
  EXPECT_EQ(sent(), std::vector<Msg>{});
}

TEST_F(SkillPage, AFurtherListRebuildsTheCardsAndKeepsTheSelectionByName) {
  ASSERT_NE(openWithList(listOf({0, 0, 0})), nullptr);
  touchCard(1);
  deliver(CMD_SKILL_LIST, "{item1=" + skill("乙", 0) + ",item2=" + skill("新", 1) + "}");
  ASSERT_EQ(skills->cardCount(), 2u);
  EXPECT_EQ(skills->selected(), 0);
  EXPECT_EQ(highlighted(), std::vector<std::size_t>{0});
  EXPECT_EQ(text(skills->card(1), skillLayer::TAG_NAME), "新");
  EXPECT_EQ(skills->getList()->count(), 2u);
}

TEST_F(SkillPage, AfterTheListIsCleanedTheCardsStayAndTheUpgradeSendsNothing) {
  ASSERT_NE(openWithList(listOf({1})), nullptr);
  deliver(CMD_CLEAN_SKILLS, "{}");
  EXPECT_TRUE(playerData::getInstance().skillList.empty());
  EXPECT_EQ(skills->cardCount(), 1u);
  EXPECT_FALSE(shown(skillLayer::TAG_UPGRADE));
  pressUpgrade();
  EXPECT_EQ(sent(), std::vector<Msg>{});
  // An added skill lands in the new list; a skill beyond the cards is skipped by the draw.
  deliver(CMD_SKILL_ADD, skill("新", 0));
  EXPECT_EQ(text(skills->card(0), skillLayer::TAG_NAME), "新");
  deliver(CMD_SKILL_ADD, skill("又", 0));
  EXPECT_EQ(skills->cardCount(), 1u);
}

TEST_F(SkillPage, ExitReturnsToTheHallAndHelpOpensTheSkillPage) {
  ASSERT_NE(openWithList(listOf({0})), nullptr);
  tap(skills->getLayout(), TAG_HELP);
  ASSERT_EQ(childrenOf<helpLayer>(main).size(), 1u);
  childrenOf<helpLayer>(main).front()->removeFromParent();
  tap(skills->getLayout(), TAG_EXIT);
  EXPECT_EQ(dynamic_cast<skillLayer*>(main->currentPage()), nullptr);
  EXPECT_NE(dynamic_cast<hallScene*>(main->currentPage()), nullptr);
}

TEST(SkillKeys, TheListIsReadFromOneUpToTheFirstGap) {
  struct Case {
    const char* reply;
    std::vector<std::string> names;
  };
  const Case cases[] = {
      {"{item2={long='b'},item1={long='a'}}", {"a", "b"}},
      {"{skil1={long='a'},abcd2={long='b'}}", {"a", "b"}},  // any four characters
      {"{item1={long='a'},item3={long='c'}}", {"a"}},       // up to the gap
      {"{item2={long='b'}}", {}},
      {"{item1={long='a'},item12={long='l'}}", {"a"}},
      {"{item123={long='x'},item0={long='z'},it1={long='y'},item1x={long='w'},item-1={long='v'}}", {}},
      {"{item1={long='a'},abcd1={long='second'},item2={long='b'}}", {"a", "b"}},  // first of a number
      {"{item1={long='a'},item2=5,item3={long='c'}}", {"a"}},                     // no record: a gap
      {"{n=1,item1={long='a'}}", {"a"}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> names;
    for (const Value& s : skillLayer::skillsOf(*parsePayloadRecord(c.reply)))
      names.push_back(s["long"].asString());
    EXPECT_EQ(names, c.names) << c.reply;
  }
  std::string ninetyNine = "{";
  for (int i = 1; i <= 100; ++i) ninetyNine += "item" + std::to_string(i) + "={long='s'},";
  ninetyNine.back() = '}';
  EXPECT_EQ(skillLayer::skillsOf(*parsePayloadRecord(ninetyNine)).size(), 99u);
}

TEST(SkillKeys, TheIconIsAPlainNameInTheCommonFolder) {
  struct Case {
    const char* skill;
    std::optional<std::string> path;
  };
  const Case cases[] = {
      {"{image='skill_sword'}", "common/skill_sword.png"},
      {"{image='a.b-c'}", "common/a.b-c.png"},
      {"{image='../logo'}", std::nullopt},
      {"{image='x/y'}", std::nullopt},
      {"{image='.hidden'}", std::nullopt},
      {"{image=''}", std::nullopt},
      {"{image=7}", std::nullopt},
      {"{}", std::nullopt},
  };
  for (const Case& c : cases)
    EXPECT_EQ(skillLayer::iconPath(*parsePayloadRecord(c.skill)), c.path) << c.skill;
}

}  // namespace
