// The quests page on a live main scene over the scripted area server: the request at construction, the
// tab built from each list reply alone (no quest, two quests, a shorter reply), the detail of the
// selected quest (targets, colours, rewards and their count), the row switching, the reward's detail
// request, the purchase behind its confirmation, the way back, and the readers of the keys.
#include "app/scenes/layer/taskLayer.h"

#include <gtest/gtest.h>

#include "../MainFixture.h"
#include "app/common/ParseScriptData.h"
#include "app/common/constants.h"
#include "app/scenes/layer/foundLayer.h"
#include "app/ui/itemCell.h"
#include "app/ui/itemParticle.h"
#include "app/ui/warnTip.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Text.h"

namespace {

using screentest::Msg;

// Two quests: the first complete, with two targets (one done, one not) and one reward of one; the
// second with one target and two rewards.
constexpr const char* TWO_QUESTS =
    "{quest_count=8,"
    "item1={name='初入江湖',finish=1,target1={name='击败山贼',finishcount=3,count=3},"
    "target2={name='收集兽皮',finishcount=2,count=3},gift1={ItemID=5002,ImageIdx=111,bordercolor=1,Count=1},"
    "npc='店小二',desc='扬州城外山贼横行。'},"
    "item2={name='行侠仗义',finish=0,target1={name='护送镖车',finishcount=0,count=1},"
    "gift1={ItemID=5002,ImageIdx=111,bordercolor=1,Count=5},gift2={ItemID=5001,ImageIdx=31,bordercolor=4,"
    "Count=1,level=14},npc='镖头',desc='护送镖车到洛阳。'}}";

// Every test here starts with the main scene entered and its fade over. The page itself is opened
// by the test through openPage or openWith, which also set the shared pointer that the readers
// below dereference, so none of them may run before one of those two has succeeded.
class TaskPage : public maintest::MainFixture {
 protected:
  void SetUp() override {
    MainFixture::SetUp();
    ASSERT_NE(enterMain(), nullptr);
    for (int i = 0; i < 12; ++i) step(0.1);  // the scene's fade, so that touches reach it
  }
  // The page is found as the main scene's current page after the tab switch, not built directly.
  // The cast yields null when another page is current, and for that reason the tests assert on the
  // result before going on.
  taskLayer* openPage() {
    main->openTab(mainScene::TAG_TASK);
    step(0);
    tasks = dynamic_cast<taskLayer*>(main->currentPage());
    return tasks;
  }
  taskLayer* openWith(const std::string& reply) {
    if (!openPage()) return nullptr;
    // Reading the sent messages also empties them. Dropping the list request made at construction
    // here lets a test later compare sent() with exactly the messages its own taps caused.
    sent();
    deliver(CMD_QUEST_LIST, reply);
    return tasks;
  }
  // A missing widget counts as not shown, so a false result does not prove that the widget exists
  // and is hidden.
  bool shown(engine::Node* root, int tag) const {
    engine::Node* n = engine::findByTag(root, tag);
    return n && n->isVisible();
  }
  bool shown(int tag) const { return shown(tasks->getLayout(), tag); }
  std::string text(engine::Node* root, int tag) const {
    auto* t = engine::findByTag<engine::Text>(root, tag);
    return t ? t->getString() : "<none>";
  }
  std::string text(int tag) const { return text(tasks->getLayout(), tag); }
  engine::Color4B colour(int tag) const {
    auto* t = engine::findByTag<engine::Text>(tasks->getLayout(), tag);
    return t ? t->getTextColor() : engine::Color4B{};
  }
  // Collects the places, counted from 1, of all rows whose highlight is visible. Comparing the
  // whole list with one place proves both that the right row is lit and that no other one still
  // is.
  std::vector<long> highlighted() const {
    std::vector<long> on;
    for (long p = 1; p <= static_cast<long>(tasks->rowCount()); ++p)
      if (shown(tasks->row(p), taskLayer::TAG_ROW_SELECTED)) on.push_back(p);
    return on;
  }
  // Reads the four reward places in order. The cells are dereferenced unchecked, so each must
  // exist even for a quest without rewards, when it is merely hidden.
  std::vector<bool> rewardsShown() const {
    std::vector<bool> out;
    for (long p = 1; p <= 4; ++p) out.push_back(tasks->rewardCell(p)->isVisible());
    return out;
  }
  // The tap goes to the cell's frame, the node inside it that carries the touch, and the
  // zero-length step then runs a frame before the test looks at the messages.
  void releaseReward(long place) {
    app().tapNode(engine::findByTag(tasks->rewardCell(place), itemCell::FRAME));
    step(0);
  }

  // This does not own the page. It dangles once the page is closed, so the tests that close it
  // watch a WeakRef and leave this pointer alone afterwards.
  taskLayer* tasks = nullptr;
};

// The palette constants have three channels while getTextColor returns four, so an opaque alpha is
// added to make the two comparable.
constexpr engine::Color4B GREEN{COLOR_GREEN_3B.r, COLOR_GREEN_3B.g, COLOR_GREEN_3B.b, 255};
constexpr engine::Color4B RED{COLOR_RED_3B.r, COLOR_RED_3B.g, COLOR_RED_3B.b, 255};

TEST_F(TaskPage, ConstructionAsksForTheListAndTheControlsWaitForIt) {
  ASSERT_NE(openPage(), nullptr);
  EXPECT_EQ(sent(), (std::vector<Msg>{{CMD_QUEST_LIST, "{}"}}));
  EXPECT_EQ(main->pretag, mainScene::TAG_TASK);
  EXPECT_FALSE(tasks->isModal());
  EXPECT_EQ(tasks->getMask(), nullptr);
  EXPECT_NE(std::find(guideLog.begin(), guideLog.end(), "layer taskLayer"), guideLog.end());
  // Only the rows carry the row's tags; before the reply the buy button asks nothing.
  EXPECT_EQ(engine::findByTag(tasks->getLayout(), taskLayer::TAG_ROW), nullptr);
  // No list reply has been delivered at this point, so this tap must not bring up the confirmation
  // that the same button opens in the purchase test.
  tap(tasks->getLayout(), taskLayer::TAG_BUY);
  EXPECT_EQ(warnTip::getInstance(), nullptr);
}

// With no quest the detail panel gives way to the hint and the explore button, and that button
// leads through the map to the fight view.
TEST_F(TaskPage, AReplyWithoutQuestsPointsToTheWorldMap) {
  ASSERT_NE(openWith("{quest_count=0}"), nullptr);
  EXPECT_EQ(tasks->rowCount(), 0u);
  EXPECT_TRUE(shown(taskLayer::TAG_HINT));
  EXPECT_TRUE(shown(taskLayer::TAG_EXPLORE));
  EXPECT_FALSE(shown(taskLayer::TAG_DETAIL));
  EXPECT_EQ(text(taskLayer::TAG_COUNT), "0");
  // The map opens on this page with the flag: a city chosen there makes the fight view the page.
  tap(tasks->getLayout(), taskLayer::TAG_EXPLORE);
  foundLayer* map = nullptr;
  // The map is looked for among the page's own children, since it opens on top of the page rather
  // than replacing it.
  for (const auto& child : tasks->getChildren())
    if (auto* m = dynamic_cast<foundLayer*>(child.get())) map = m;
  ASSERT_NE(map, nullptr);
  EXPECT_EQ(sent(), (std::vector<Msg>{{CMD_WORLD_MAP, "{}"}}));
  deliver(CMD_WORLD_MAP, "{{long='扬州',short='yangzhou',x=200,y=300,enable=1}}");
  // The weak reference has to be taken before the tap on the city, because that tap destroys the
  // page, and it turns null when that happens.
  engine::WeakRef<taskLayer> page(tasks);
  app().tapNode(map->cityButton("yangzhou"));
  step(0);
  EXPECT_EQ(page.get(), nullptr);
  EXPECT_EQ(main->pretag, TAG_FIGHT);
}

TEST_F(TaskPage, TheFirstQuestIsShownWithItsTargetsRewardsAndTexts) {
  ASSERT_NE(openWith(TWO_QUESTS), nullptr);
  ASSERT_EQ(tasks->rowCount(), 2u);
  EXPECT_TRUE(shown(taskLayer::TAG_DETAIL));
  EXPECT_FALSE(shown(taskLayer::TAG_HINT));
  EXPECT_FALSE(shown(taskLayer::TAG_EXPLORE));
  // The number comes from quest_count in the reply and not from the rows: the reply says 8 but
  // carries only two quests.
  EXPECT_EQ(text(taskLayer::TAG_COUNT), "8");
  EXPECT_EQ(text(tasks->row(1), taskLayer::TAG_ROW_NAME), "初入江湖");
  EXPECT_TRUE(shown(tasks->row(1), taskLayer::TAG_ROW_FINISHED));
  EXPECT_FALSE(shown(tasks->row(2), taskLayer::TAG_ROW_FINISHED));
  EXPECT_EQ(tasks->selected(), 1);
  EXPECT_EQ(highlighted(), std::vector<long>{1});

  // Two targets: 3 of 3 green, 2 of 3 red; the third row hidden.
  EXPECT_EQ(text(679), "击败山贼");
  // The tags of a target line do not follow each other: the name and progress pairs are 679 and
  // 681 for the first target, 680 and 761 for the second, 2183 and 2185 for the third.
  EXPECT_EQ(text(681), "3/3");
  EXPECT_EQ(colour(681), GREEN);
  EXPECT_EQ(text(680), "收集兽皮");
  EXPECT_EQ(text(761), "2/3");
  EXPECT_EQ(colour(761), RED);
  EXPECT_FALSE(shown(2183));
  EXPECT_FALSE(shown(2185));
  // One reward, its count written also for one, without a quality effect.
  EXPECT_EQ(rewardsShown(), (std::vector<bool>{true, false, false, false}));
  EXPECT_EQ(text(tasks->rewardCell(1), itemCell::COUNT), "x1");
  EXPECT_EQ(tasks->rewardCell(1)->getChildByTag(ITEM_PARTICLE_GLOW_TAG), nullptr);
  EXPECT_EQ(text(taskLayer::TAG_NPC), "店小二");
  EXPECT_EQ(text(taskLayer::TAG_DESC), "扬州城外山贼横行。");
}

// Going to the second quest and back shows that the detail is redrawn in both directions: the
// second target line and the second reward appear or vanish with the quest, with nothing left over
// from the one shown before.
TEST_F(TaskPage, SwitchingRowsMovesTheHighlightAndRedrawsTheDetail) {
  ASSERT_NE(openWith(TWO_QUESTS), nullptr);
  tap(tasks->row(2), taskLayer::TAG_ROW_BUTTON);
  EXPECT_EQ(highlighted(), std::vector<long>{2});
  EXPECT_EQ(text(679), "护送镖车");
  // The progress is 0 of 1, so the same label that was green for the first quest has to change its
  // colour.
  EXPECT_EQ(colour(681), RED);
  EXPECT_FALSE(shown(680));
  EXPECT_EQ(rewardsShown(), (std::vector<bool>{true, true, false, false}));
  EXPECT_EQ(text(tasks->rewardCell(1), itemCell::COUNT), "x5");
  // This reward has bordercolor 4 and gets the glow, while the one with bordercolor 1 in the first
  // quest has none.
  EXPECT_NE(tasks->rewardCell(2)->getChildByTag(ITEM_PARTICLE_GLOW_TAG), nullptr);
  EXPECT_EQ(text(taskLayer::TAG_NPC), "镖头");

  tap(tasks->row(1), taskLayer::TAG_ROW_BUTTON);
  EXPECT_EQ(highlighted(), std::vector<long>{1});
  EXPECT_EQ(text(679), "击败山贼");
  EXPECT_TRUE(shown(680));
  EXPECT_EQ(rewardsShown(), (std::vector<bool>{true, false, false, false}));
}

TEST_F(TaskPage, EachReplyRebuildsTheTabFromItselfAlone) {
  ASSERT_NE(openWith(TWO_QUESTS), nullptr);
  // The second row is selected first, so that finding row 1 highlighted after the next reply
  // proves that the selection was reset.
  tap(tasks->row(2), taskLayer::TAG_ROW_BUTTON);
  // A shorter reply: one row, quest 1 shown, no count written (the old one stays).
  deliver(CMD_QUEST_LIST, "{item1={name='独行',target3={name='寻人',finishcount=1,count=1}},item3={name='隔'}}");
  // The reply holds item1 and item3 but no item2, and only the first becomes a row. The gap
  // matters here, not in questsOf, which still returns positions after a gap, as the key test at
  // the end shows.
  ASSERT_EQ(tasks->rowCount(), 1u);
  EXPECT_EQ(tasks->getList()->getItems().size(), 1u);
  EXPECT_EQ(text(tasks->row(1), taskLayer::TAG_ROW_NAME), "独行");
  EXPECT_EQ(highlighted(), std::vector<long>{1});
  EXPECT_EQ(text(taskLayer::TAG_COUNT), "8");
  // The only target is target3, so it fills the third line and leaves the first hidden: the line
  // follows the digit in the key, not the order of the records.
  EXPECT_FALSE(shown(679));
  EXPECT_EQ(text(2183), "寻人");
  EXPECT_EQ(rewardsShown(), (std::vector<bool>(4, false)));
  // A missing npc clears its label, unlike a missing quest_count, which leaves the old number
  // standing.
  EXPECT_EQ(text(taskLayer::TAG_NPC), "");
  // Then none at all, and a body that does not parse changes nothing.
  deliver(CMD_QUEST_LIST, "{}");
  EXPECT_EQ(tasks->rowCount(), 0u);
  EXPECT_FALSE(shown(taskLayer::TAG_DETAIL));
  EXPECT_TRUE(shown(taskLayer::TAG_HINT));
  deliver(CMD_QUEST_LIST, "{{");
  EXPECT_TRUE(shown(taskLayer::TAG_HINT));
}

TEST_F(TaskPage, AReleasedRewardAsksForItsDetailWithItsIdAndCount) {
  ASSERT_NE(openWith(TWO_QUESTS), nullptr);
  releaseReward(1);
  EXPECT_EQ(sent(), (std::vector<Msg>{{CMD_ITEM_DETAIL, "{ItemID=5002,count=1}"}}));
  // The request must follow the selected quest: place 2 exists only in the second one, and its id
  // 5001 differs from the 5002 asked for before.
  tap(tasks->row(2), taskLayer::TAG_ROW_BUTTON);
  releaseReward(2);
  EXPECT_EQ(sent(), (std::vector<Msg>{{CMD_ITEM_DETAIL, "{ItemID=5001,count=1}"}}));
  // A reward without an id asks for nothing.
  deliver(CMD_QUEST_LIST, "{item1={name='无名',gift1={ImageIdx=111,bordercolor=1,Count=2}}}");
  // The cell has to be visible for the next check to mean something; a hidden one would send
  // nothing whether or not the id is missing.
  ASSERT_TRUE(tasks->rewardCell(1)->isVisible());
  releaseReward(1);
  EXPECT_EQ(sent(), std::vector<Msg>{});
}

// The request goes out only after the yes button; the no button ends the matter with nothing sent,
// and the buy button can be used again afterwards.
TEST_F(TaskPage, BuyingAsksFirstAndTheReplyRewritesTheCount) {
  ASSERT_NE(openWith(TWO_QUESTS), nullptr);
  tap(tasks->getLayout(), taskLayer::TAG_BUY);
  ASSERT_NE(warnTip::getInstance(), nullptr);
  EXPECT_EQ(text(warnTip::getInstance()->getLayout(), warnTip::TAG_TEXT), taskLayer::BUY_TEXT);
  tap(warnTip::getInstance()->getLayout(), warnTip::TAG_NO);
  EXPECT_EQ(sent(), std::vector<Msg>{});
  tap(tasks->getLayout(), taskLayer::TAG_BUY);
  tap(warnTip::getInstance()->getLayout(), warnTip::TAG_YES);
  EXPECT_EQ(sent(), (std::vector<Msg>{{CMD_QUEST_BUY, "{}"}}));
  deliver(CMD_QUEST_BUY, "{quest_count=18}");
  EXPECT_EQ(text(taskLayer::TAG_COUNT), "18");
  // A reply without quest_count must leave the 18 in place rather than write 0.
  deliver(CMD_QUEST_BUY, "{}");
  EXPECT_EQ(text(taskLayer::TAG_COUNT), "18");
}

TEST_F(TaskPage, TheCloseButtonGoesBackToThePreviousPage) {
  ASSERT_NE(openWith(TWO_QUESTS), nullptr);
  engine::WeakRef<taskLayer> page(tasks);
  tap(tasks->getLayout(), taskLayer::TAG_CLOSE);
  EXPECT_EQ(page.get(), nullptr);
  EXPECT_EQ(main->pretag, TAG_HALL);
}

// These readers are static and work on a parsed record alone, so this test needs no scene, no
// server and no fixture.
TEST(TaskKeys, PlacesComeFromTheirCharactersAndOutsideTheRangeAreNoPlace) {
  const Value quest = *parsePayloadRecord(
      "{target1={name='a'},target3={name='c'},target4={name='d'},target0={name='z'},xtarget2={name='x'},"
      "gift1={ItemID=1},gift4={ItemID=4},gift5={ItemID=5},gift2='no record',npc_name='某人',descx='说明'}");
  std::vector<long> targets, gifts;
  for (const auto& [place, rec] : taskLayer::targetsOf(quest)) targets.push_back(place);
  for (const auto& [place, rec] : taskLayer::giftsOf(quest)) gifts.push_back(place);
  // Targets have places 1 to 3 and gifts 1 to 4. So target0, target4 and gift5 fall outside,
  // xtarget2 fails because the key must begin with the word, and gift2 is dropped because its
  // value is a string and not a record.
  EXPECT_EQ(targets, (std::vector<long>{1, 3}));
  EXPECT_EQ(gifts, (std::vector<long>{1, 4}));

  const Value reply = *parsePayloadRecord("{quest_count=3,item2={name='b'},item1={name='a'},item12={name='l'},"
                                          "item0={name='z'},item3='no record',itemx={name='x'}}");
  std::vector<long> quests;
  for (const auto& [pos, rec] : taskLayer::questsOf(reply)) quests.push_back(pos);
  // The positions come out ascending although item2 stands before item1 in the text, and item12 is
  // read as 12, not as 1. The zero position, the string value and the key without a number are
  // left out.
  EXPECT_EQ(quests, (std::vector<long>{1, 2, 12}));

  struct Case {
    const char* target;
    const char* text;
    bool done;
  };
  // A target is done when finishcount is at least count. The text is not capped, so 5 of 3 reads
  // "5/3", and missing fields count as 0, which makes an empty record "0/0" and done.
  for (const Case& c : {Case{"{finishcount=3,count=3}", "3/3", true}, Case{"{finishcount=2,count=3}", "2/3", false},
                        Case{"{finishcount=5,count=3}", "5/3", true}, Case{"{}", "0/0", true}}) {
    const Value t = *parsePayloadRecord(c.target);
    EXPECT_EQ(taskLayer::progressText(t), c.text);
    EXPECT_EQ(taskLayer::targetDone(t), c.done) << c.target;
  }
}

}  // namespace
