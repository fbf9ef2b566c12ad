// The workshop's stone combining and drug making on the stage scene over a scripted area server: the
// amounts a combine asks for, the cost line, the base stone, the effect of a combine, the count keys;
// the recipe list and its selection, the formula drawn, the make and its flames, the flame paths.
#include <gtest/gtest.h>

#include "../../ScreenFixture.h"
#include "app/common/cmd.h"
#include "app/common/constants.h"
#include "app/scenes/layer/factory/composeLayer.h"
#include "app/scenes/layer/factory/factoryLayer.h"
#include "app/scenes/layer/factory/refineLayer.h"
#include "app/ui/itemCell.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widget.h"

namespace {

using screentest::Msg;
using amount = composeLayer::amount;

// Plays the workshop's stone combining and drug making against a scripted server: each page asks
// for its data when opened, draws the reply, and on a tap sends one request and then waits for the
// answer before it sends another. The tests take requests with sent(), which also empties the log,
// and feed replies with deliver(). The combining rules and the flame paths are plain functions and
// are checked without a scene. The drug tests build on this fixture and add their own opening
// step.
class CraftScreens : public screentest::ScreenFixture {
 protected:
  void SetUp() override {
    ScreenFixture::SetUp();
    enterStage();
    connect();
    itemCell::loadSheets();
  }
  static std::string text(engine::Node* root, int tag) {
    auto* t = engine::findByTag<engine::Text>(root, tag);
    return t ? t->getString() : "<none>";
  }
  // False for a hidden node and also for one that does not exist, so a false result alone does not
  // prove that the tag is right.
  static bool visible(engine::Node* root, int tag) {
    engine::Node* n = engine::findByTag(root, tag);
    return n && n->isVisible();
  }
  static std::size_t effectsOn(engine::Node* node) {
    return childrenOf<engine::ParticleSystem>(node).size();
  }
  // The combining page with its first counts: `base` stones of step 1.
  composeLayer* compose(int base) {
    // Consumes the opening request, so a test that starts here sees only its own messages. Steps 2
    // and 3 begin with 3 and 0 stones.
    composeLayer* page = open<composeLayer>();
    EXPECT_EQ(sent(), (std::vector<Msg>{{CMD_ITEM_UNION_LIST, "{}"}}));
    deliver(CMD_ITEM_UNION_LIST, "{item1=" + std::to_string(base) + ",item2=3,item3=0}");
    return page;
  }
};

TEST(ComposeRules, TheAmountsOfTheThreeButtons) {
  struct row {
    long long held;
    long long one, ten, all;  // 0: "not enough"
  };
  // Two stones make one of the next step, so all is half of what is held, rounded down: 25 gives
  // 12 and 5 gives 2. The ten button needs the full 20 stones and never offers less; 5 held
  // therefore gives 0, and exactly 20 gives 10.
  for (const row& r : {row{5, 1, 0, 2}, row{1, 0, 0, 0}, row{25, 1, 10, 12}, row{0, 0, 0, 0}, row{20, 1, 10, 10}}) {
    EXPECT_EQ(composeAmount(amount::one, r.held), r.one) << r.held;
    EXPECT_EQ(composeAmount(amount::ten, r.held), r.ten) << r.held;
    EXPECT_EQ(composeAmount(amount::all, r.held), r.all) << r.held;
  }
}

TEST(ComposeRules, OnlyItemAndOneDigitFrom1To8AreCountKeys) {
  // The whole key has to match, case included: item12 must not pass as step 1 with something
  // behind it, and a number is no key even when it lies in the range.
  const std::pair<Value, int> keys[] = {{Value("item1"), 1}, {Value("item8"), 8},  {Value("item0"), 0},
                                        {Value("item9"), 0}, {Value("item12"), 0}, {Value("item"), 0},
                                        {Value("Item3"), 0}, {Value("itemx"), 0},  {Value("xtem3"), 0},
                                        {Value(3), 0}};
  for (const auto& [key, step] : keys) EXPECT_EQ(composeStepOf(key), step) << key.asString();
}

TEST(ComposeRules, StonePicturesAndCostLines) {
  EXPECT_EQ(composeStonePicture(1), "item/2201.png");
  // The picture numbers skip 2202: step 1 is 2201, but step 2 is already 2203 and step 8 is 2209,
  // so from step 2 on it is 2201 plus the step.
  EXPECT_EQ(composeStonePicture(2), "item/2203.png");
  EXPECT_EQ(composeStonePicture(8), "item/2209.png");
  // Two stones are used at each step, and both lines fit a price of 10 times the step less one: 10
  // for step 2 and 70 for step 8. The caller passes the name of the stone that is used up, not of
  // the one produced.
  EXPECT_EQ(composeCostText(2, "强化石"), "合成消耗: 银两*10、强化石*2");
  EXPECT_EQ(composeCostText(8, "六阶强化石"), "合成消耗: 银两*70、六阶强化石*2");
}

TEST_F(CraftScreens, CombiningSendsWhatTheHeldStonesAllowAndOnlyOncePerAnswer) {
  composeLayer* page = open<composeLayer>();
  EXPECT_EQ(guideLog.front(), "layer composeLayer");
  EXPECT_EQ(sent(), (std::vector<Msg>{{CMD_ITEM_UNION_LIST, "{}"}}));
  // Before the first counts the buttons wait hidden.
  EXPECT_FALSE(visible(page->getLayout(), composeLayer::TAG_ONE));
  deliver(CMD_ITEM_UNION_LIST, "{item1=5,item2=3}");
  EXPECT_TRUE(visible(page->getLayout(), composeLayer::TAG_ALL));
  EXPECT_EQ(text(page->cell(1), composeLayer::TAG_COUNT), "x5");
  // The label shows the count; the page reads the count it keeps.
  engine::findByTag<engine::Text>(page->cell(1), composeLayer::TAG_COUNT)->setString("x99");
  tap(page->getLayout(), composeLayer::TAG_TEN);
  EXPECT_EQ(tips(), std::vector<std::string>{"强化石不够"});
  EXPECT_EQ(sent(), std::vector<Msg>{});
  // Step 2 is selected from the start, so the request names item 2 and takes its stones from step
  // 1: 5 held make 2.
  tap(page->getLayout(), composeLayer::TAG_ALL);
  tap(page->getLayout(), composeLayer::TAG_ONE);  // still waiting for the answer of the first
  EXPECT_EQ(sent(), (std::vector<Msg>{{CMD_ITEM_UNION, "{item =2,count =2}"}}));
  // New counts end the wait. One stone is now too few for a combine, so the next tap again sends
  // nothing, this time for lack of stones.
  deliver(CMD_ITEM_UNION_LIST, "{item1=1,item2=5}");
  tap(page->getLayout(), composeLayer::TAG_ONE);
  EXPECT_EQ(sent(), std::vector<Msg>{});
  // Step 3 takes the five stones of step 2.
  tap(page->cell(3), composeLayer::TAG_PANEL);
  // The amount follows the selected target: for step 3 it is the stones of step 2 that count, not
  // the single one left of step 1.
  tap(page->getLayout(), composeLayer::TAG_ONE);
  EXPECT_EQ(sent(), (std::vector<Msg>{{CMD_ITEM_UNION, "{item =3,count =1}"}}));
}

TEST_F(CraftScreens, SelectingAStepMovesTheMarkAndTheCostButNeverToTheBaseStone) {
  composeLayer* page = compose(25);
  // The selected cell is told from the others by its panel picture, looked up afresh on each call.
  auto background = [&](int step) {
    return engine::findByTag<engine::ImageView>(page->cell(step), composeLayer::TAG_PANEL)->getImageName();
  };
  EXPECT_EQ(page->getSelected(), 2);
  EXPECT_EQ(background(2), "button/com_itemPress.png");
  EXPECT_EQ(text(page->getLayout(), composeLayer::TAG_COST), "合成消耗: 银两*10、强化石*2");
  EXPECT_FALSE(visible(page->cell(4), composeLayer::TAG_MARK));
  // There is no step below the first to combine from, so the tap gives a tip and leaves both
  // selection and cost as they were.
  tap(page->cell(1), composeLayer::TAG_PANEL);
  EXPECT_EQ(tips(), std::vector<std::string>{"强化石不能合成"});
  EXPECT_EQ(page->getSelected(), 2);
  EXPECT_EQ(text(page->getLayout(), composeLayer::TAG_COST), "合成消耗: 银两*10、强化石*2");
  tap(page->cell(8), composeLayer::TAG_PANEL);
  EXPECT_EQ(page->getSelected(), 8);
  // The old cell has to get its normal picture back, otherwise two cells would look selected.
  EXPECT_EQ(background(2), "item/5.png");
  EXPECT_EQ(background(8), "button/com_itemPress.png");
  EXPECT_EQ(text(page->getLayout(), composeLayer::TAG_COST), "合成消耗: 银两*70、六阶强化石*2");
}

TEST_F(CraftScreens, TheEffectPlaysWhenTheSelectedStepGained) {
  composeLayer* page = open<composeLayer>();
  // Step 2 is the selected step on opening, so its panel is where the effect has to appear.
  engine::Node* panel = engine::findByTag(page->cell(2), composeLayer::TAG_PANEL);
  deliver(CMD_ITEM_UNION_LIST, "{item1=12,item2=3}");
  EXPECT_EQ(effectsOn(panel), 0u);  // the first counts are no combine
  // Neither item9 nor items is a count key. The 40 must not be taken for a gain, and the counts of
  // steps 1 and 2 are unchanged.
  deliver(CMD_ITEM_UNION_LIST, "{item1=12,item2=3,item9=40,items=2}");
  EXPECT_EQ(effectsOn(panel), 0u);  // nothing rose
  // Step 1 falls from 12 to 10 and step 2 rises from 3 to 4, as one combine would do. The rise of
  // the selected step triggers the effect; the fall of step 1 does not matter.
  deliver(CMD_ITEM_UNION_LIST, "{item1=10,item2=4}");
  EXPECT_EQ(effectsOn(panel), 1u);
  EXPECT_EQ(text(page->cell(2), composeLayer::TAG_COUNT), "x4");
  EXPECT_EQ(page->held(1), 10);
}

// ---- drug making

constexpr const char* TWO_RECIPES =
    "{item1={name='回气丹',desc='金创药二、百草丹一',value=11},item2={name='大还丹',desc='三味',value=12},"
    "item4={name='断档',value=14}}";
// The first ingredient is plentiful, 12 held for 2 needed; the second is one short, 2 held for 3.
// This gives both colours of the held amount in one formula.
constexpr const char* TWO_INGREDIENTS =
    "{item1={ItemID=2201,bordercolor=1,ImageIdx=111,short='金创药',count=2,bagcount=12},"
    "item2={ItemID=2203,bordercolor=3,ImageIdx=113,short='百草丹',count=3,bagcount=2},"
    "target={ItemID=2202,bordercolor=2,ImageIdx=112,short='回气丹'}}";

// Starts on the inherited fixture, with the server already connected, and adds the opening of the
// drug page and a check of a recipe's highlight.
class RefineScreens : public CraftScreens {
 protected:
  // Delivering the recipes selects the first one, which sends a formula request at once. That
  // request is left in the log: a test that does not check it has to call sent() first to drop it.
  refineLayer* refine() {
    refineLayer* page = open<refineLayer>();
    EXPECT_EQ(sent(), (std::vector<Msg>{{CMD_MAKE_DRUG_LIST, "{}"}}));
    deliver(CMD_MAKE_DRUG_LIST, TWO_RECIPES);
    return page;
  }
  static bool lit(refineLayer* page, std::size_t entry) {
    return visible(page->getEntries()[entry], refineLayer::TAG_HIGHLIGHT);
  }
};

TEST_F(RefineScreens, TheListSelectsItsFirstRecipeAndKeepsTheSelectionAcrossLists) {
  refineLayer* page = refine();
  EXPECT_EQ(guideLog.front(), "layer refineLayer");
  // The entries up to the first gap; the first asks its formula without a touch.
  ASSERT_EQ(page->getEntries().size(), 2u);
  // Item 3 is missing, so the list ends after item 2 and item 4 is not shown, although it has a
  // name and a value.
  EXPECT_EQ(text(page->getEntries()[1], refineLayer::TAG_NAME), "大还丹");
  EXPECT_EQ(sent(), (std::vector<Msg>{{CMD_MAKE_DRUG_FORMULA, "{value=11}"}}));
  EXPECT_TRUE(lit(page, 0));
  EXPECT_FALSE(lit(page, 1));
  // The recipe is already selected and its formula already asked for, so this tap must not repeat
  // the request.
  tap(page->getEntries()[0], refineLayer::TAG_TOUCH);
  EXPECT_EQ(sent(), std::vector<Msg>{});
  tap(page->getEntries()[1], refineLayer::TAG_TOUCH);
  EXPECT_EQ(sent(), (std::vector<Msg>{{CMD_MAKE_DRUG_FORMULA, "{value=12}"}}));
  EXPECT_FALSE(lit(page, 0));
  EXPECT_TRUE(lit(page, 1));
  // A second list: new entries from the same template, the selection and its highlight kept.
  deliver(CMD_MAKE_DRUG_LIST, TWO_RECIPES);
  // The selection is kept by recipe value (12) and not by entry, because the entries themselves
  // are new. No formula is asked again, as the selected recipe did not change.
  EXPECT_EQ(sent(), std::vector<Msg>{});
  ASSERT_EQ(page->getEntries().size(), 2u);
  EXPECT_EQ(page->getSelected().asInt(), 12);
  EXPECT_FALSE(lit(page, 0));
  EXPECT_TRUE(lit(page, 1));
  // The entry is fetched again from the page; pointers to entries of the first list must not be
  // kept across a delivery.
  tap(page->getEntries()[0], refineLayer::TAG_TOUCH);
  EXPECT_EQ(sent(), (std::vector<Msg>{{CMD_MAKE_DRUG_FORMULA, "{value=11}"}}));
  EXPECT_FALSE(lit(page, 1));
}

TEST_F(RefineScreens, TheFormulaDrawsItsIngredientsAndProductAndTheCellsAskForTheirItem) {
  refineLayer* page = refine();
  sent();
  deliver(CMD_MAKE_DRUG_FORMULA, TWO_INGREDIENTS);
  // The tags 294 and 307 are the boxes of ingredients 1 and 2. The box 298 is not needed for two
  // ingredients and has to be hidden.
  engine::Node* first = engine::findByTag(page->getLayout(), 294);
  engine::Node* second = engine::findByTag(page->getLayout(), 307);
  EXPECT_EQ(page->getShownIngredients(), 2);
  EXPECT_FALSE(visible(page->getLayout(), 298));
  EXPECT_EQ(text(second, refineLayer::TAG_ITEM_NAME), "百草丹");
  EXPECT_EQ(text(second, refineLayer::TAG_NEEDED), "/3");
  EXPECT_EQ(text(second, refineLayer::TAG_HELD), "2");
  // The held amount is red when it falls short of the needed one (2 of 3) and white when it is
  // enough (12 of 2).
  EXPECT_EQ(engine::findByTag<engine::Text>(second, refineLayer::TAG_HELD)->getTextColor(),
            (engine::Color4B{255, 0, 0, 255}));
  EXPECT_EQ(engine::findByTag<engine::Text>(first, refineLayer::TAG_HELD)->getTextColor(),
            (engine::Color4B{255, 255, 255, 255}));
  EXPECT_EQ(text(page->getLayout(), refineLayer::TAG_PRODUCT_NAME), "回气丹");
  auto* frame = engine::findByTag<engine::Button>(second, itemCell::FRAME);
  // The frame picture follows the bordercolor of the item, which is 3 for this one.
  EXPECT_EQ(frame->getNormalImage(), "item/3.png");
  // The detail request names the item with a count of 1, whatever the formula needs; this
  // ingredient needs 3.
  tap(second, itemCell::FRAME);
  tap(engine::findByTag(page->getLayout(), refineLayer::TAG_PRODUCT), itemCell::FRAME);
  EXPECT_EQ(sent(), (std::vector<Msg>{{CMD_ITEM_DETAIL, "{ItemID=2203,count=1}"},
                                      {CMD_ITEM_DETAIL, "{ItemID=2202,count=1}"}}));
  // A formula without a product hides the product rather than show the last one.
  deliver(CMD_MAKE_DRUG_FORMULA, "{item1={ItemID=2201,count=1,bagcount=1}}");
  EXPECT_FALSE(visible(page->getLayout(), refineLayer::TAG_PRODUCT));
  EXPECT_FALSE(visible(page->getLayout(), refineLayer::TAG_PRODUCT_NAME));
  EXPECT_FALSE(visible(page->getLayout(), 307));
  // The pointer is still valid, as the box is hidden and not removed, but its cell must no longer
  // ask for the old item.
  tap(second, itemCell::FRAME);
  EXPECT_EQ(sent(), std::vector<Msg>{});
}

TEST_F(RefineScreens, AMadeDrugRunsOneFlamePerIngredientAndAsksTheAmountsAgain) {
  refineLayer* page = refine();
  sent();
  deliver(CMD_MAKE_DRUG_FORMULA, TWO_INGREDIENTS);
  tap(page->getLayout(), refineLayer::TAG_MAKE);
  tap(page->getLayout(), refineLayer::TAG_MAKE);  // waits for the answer
  EXPECT_EQ(sent(), (std::vector<Msg>{{CMD_MAKE_DRUG, "{value=11}"}}));
  // A failed make is an answer too: it ends the wait, so the button works again below, but it
  // starts no flames and asks for no new amounts.
  deliver(CMD_MAKE_DRUG, "{success=0}");
  EXPECT_TRUE(page->flames().empty());
  EXPECT_EQ(sent(), std::vector<Msg>{});
  tap(page->getLayout(), refineLayer::TAG_MAKE);
  EXPECT_EQ(sent(), (std::vector<Msg>{{CMD_MAKE_DRUG, "{value=11}"}}));
  deliver(CMD_MAKE_DRUG, "{success=1}");
  // Making the drug used up ingredients, so the page asks for the formula of the same recipe again
  // to refresh the held amounts.
  EXPECT_EQ(sent(), (std::vector<Msg>{{CMD_MAKE_DRUG_FORMULA, "{value=11}"}}));
  std::vector<engine::Node*> flames = page->flames();
  ASSERT_EQ(flames.size(), 2u);
  // Paths 1 and 2, from the left and the right ingredient towards the middle (the frames that
  // brought the answer have moved them on a little).
  const float middle = page->getPaths()[0].moves[1].to.x;
  EXPECT_LE(flames[0]->getPosition().x, middle);
  EXPECT_GE(flames[0]->getPosition().x, page->getPaths()[0].start.x);
  EXPECT_GE(flames[1]->getPosition().x, middle);
  EXPECT_LE(flames[1]->getPosition().x, page->getPaths()[1].start.x);
  EXPECT_EQ(flames[0]->getLocalZOrder(), refineLayer::FLAME_Z);
  // At the end of the longest path the flames are gone and the product shows the stone effect.
  engine::Node* product = engine::findByTag(page->getLayout(), refineLayer::TAG_PRODUCT);
  double longest = 0;
  // The duration is added up from the paths of the page itself, so the test stays right if the
  // times change.
  for (const flamePath& p : page->getPaths()) {
    double total = 0;
    for (const auto& m : p.moves) total += m.seconds;
    longest = std::max(longest, total);
  }
  // Small steps let each move of a path run in turn; the extra 0.2 s leaves time for the product's
  // effect to start after the last move.
  for (double t = 0; t < longest + 0.2; t += 0.05) step(0.05);
  EXPECT_TRUE(page->flames().empty());
  EXPECT_GE(effectsOn(product), 1u);
}

TEST_F(RefineScreens, AnEmptyListShowsTheNoteAndMakeSendsNothing) {
  refineLayer* page = open<refineLayer>();
  // Drops the request for the recipe list, so that the check after the tap sees only what the make
  // button sent.
  sent();
  deliver(CMD_MAKE_DRUG_LIST, "{}");
  EXPECT_TRUE(visible(page->getLayout(), refineLayer::TAG_EMPTY_NOTE));
  EXPECT_FALSE(visible(page->getLayout(), refineLayer::TAG_LIST));
  // With no recipe the selection is nil, and there is no value that a make request could carry.
  tap(page->getLayout(), refineLayer::TAG_MAKE);
  EXPECT_EQ(sent(), std::vector<Msg>{});
  EXPECT_TRUE(page->getSelected().isNil());
}

TEST(RefineRules, TheFlamePathsFromTheThreeBoxes) {
  // A (10, 100) 20 x 30; B (20, 90) 200 x 20; C (110, 110) 20 x 100.
  const std::array<flamePath, 3> paths =
      refineFlamePaths(engine::Rect(10, 100, 20, 30), engine::Rect(20, 90, 200, 20), engine::Rect(110, 110, 20, 100));
  // The middle is the centre of B: 20 + 200/2 = 120 and 90 + 20/2 = 100. The end lies straight
  // above it at y = 300, which is the top edge of C (110 + 100 = 210) plus 90.
  const engine::Vec2 middle(120, 100), end(120, 110 + 100 + 10 + 80);
  struct expected {
    engine::Vec2 start;
    std::vector<flamePath::move> moves;
  };
  // The side paths first move to the point where they start, which is a pause of 0.06 s. The third
  // starts in the middle and so stands still for 0.26 s, the pause and the inward move together.
  // All three therefore turn upwards at the same time and finish after 0.62 s.
  const expected table[] = {
      {{20, 100}, {{{20, 100}, 0.06}, {middle, 0.2}, {end, 0.36}}},
      {{220, 100}, {{{220, 100}, 0.06}, {middle, 0.2}, {end, 0.36}}},
      {{120, 100}, {{middle, 0.26}, {end, 0.36}}},
  };
  for (std::size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i + 1);
    EXPECT_EQ(paths[i].start, table[i].start);
    ASSERT_EQ(paths[i].moves.size(), table[i].moves.size());
    for (std::size_t m = 0; m < table[i].moves.size(); ++m) {
      EXPECT_EQ(paths[i].moves[m].to, table[i].moves[m].to);
      // The times are sums and products of decimal fractions, which have no exact binary form, so
      // they are compared with a small tolerance.
      EXPECT_NEAR(paths[i].moves[m].seconds, table[i].moves[m].seconds, 1e-9);
    }
  }
}

TEST_F(CraftScreens, TheHubOpensCombiningAndDrugMakingFromLevel12) {
  factoryLayer* hub = open<factoryLayer>();
  tap(hub->getLayout(), factoryLayer::TAG_COMPOSE);
  ASSERT_EQ(childrenOf<composeLayer>(hub).size(), 1u);
  // The first page is taken off the hub before the next button is tapped, so that it does not lie
  // over it.
  childrenOf<composeLayer>(hub)[0]->removeFromParent();
  // The level is set just before the tap and is exactly the lowest one the test name allows for
  // drug making.
  playerData::getInstance().propData.set("level", Value(12));
  tap(hub->getLayout(), factoryLayer::TAG_REFINE);
  EXPECT_EQ(childrenOf<refineLayer>(hub).size(), 1u);
  // One opening request from each page, in the order of the taps, shows that neither page was
  // opened twice.
  EXPECT_EQ(sent(), (std::vector<Msg>{{CMD_ITEM_UNION_LIST, "{}"}, {CMD_MAKE_DRUG_LIST, "{}"}}));
}

}  // namespace
