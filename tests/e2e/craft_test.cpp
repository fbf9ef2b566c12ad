// The workshop's crafts end to end: the real client against the devserver program, from the hall's
// workshop through the hub into the stone combining and the drug making, and the hub's level gate.
#include <gtest/gtest.h>

#include "DevServerFixture.h"
#include "app/scenes/layer/factory/composeLayer.h"
#include "app/scenes/layer/factory/factoryLayer.h"
#include "app/scenes/layer/factory/refineLayer.h"
#include "app/scenes/layer/popups/detailLayer.h"
#include "engine/scene/ParticleSystem.h"

namespace {

using devplay::DevServer;
using devplay::topOf;

// Fixture that reaches the workshop the way a player does, by a tap on the hall's building. It
// keeps the main scene as well as the hub, because the item popup of the drug test is looked for
// there and not under the crafting page.
class CraftPlay : public DevServer {
 protected:
  // The hub, opened on the hall by its workshop building.
  factoryLayer* intoTheWorkshop(const std::string& overlay = "") {
    // Stored before the null check, so after a failed entry `main` is null too. Each test asserts
    // the returned hub before it uses either pointer.
    main = intoTheQuietWorld(overlay);
    if (!main) return nullptr;
    auto* hall = dynamic_cast<hallScene*>(main->prelayer.get());
    if (!hall) return nullptr;
    app().tapNode(engine::findByTag(hall->getLayout(), hallScene::TAG_FACTORY));
    step(0);
    return topOf<factoryLayer>(hall);
  }
  static std::string text(engine::Node* root, int tag) {
    auto* t = engine::findByTag<engine::Text>(root, tag);
    return t ? t->getString() : "<none>";
  }
  mainScene* main = nullptr;
};

TEST_F(CraftPlay, CombiningOneStoneRaisesItsCountAndPlaysTheEffect) {
  factoryLayer* hub = intoTheWorkshop();
  ASSERT_NE(hub, nullptr);
  app().tapNode(engine::findByTag(hub->getLayout(), factoryLayer::TAG_COMPOSE));
  // The opening of the page brings the first list and the combining the second, hence the wait for
  // more than 0 here and more than 1 below.
  ASSERT_TRUE(until([&] { return readCount(CMD_ITEM_UNION_LIST) > 0; }));
  composeLayer* page = topOf<composeLayer>(hub);
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(text(page->cell(1), composeLayer::TAG_COUNT), "x12");
  EXPECT_EQ(text(page->cell(2), composeLayer::TAG_COUNT), "x8");
  EXPECT_EQ(text(page->cell(8), composeLayer::TAG_COUNT), "x0");
  // Taken before the tap, so the cost is checked as a difference and the scenario's starting
  // silver doesn't matter.
  const long long silver = playerData::getInstance().propData["silver"].asInt64(0);
  app().tapNode(engine::findByTag(page->getLayout(), composeLayer::TAG_ONE));
  ASSERT_TRUE(until([&] { return readCount(CMD_ITEM_UNION_LIST) > 1; }));
  // One combining turns two stones of cell 1 into one of cell 2: 12 - 2 = 10 and 8 + 1 = 9, for 10
  // silver.
  EXPECT_EQ(text(page->cell(1), composeLayer::TAG_COUNT), "x10");
  EXPECT_EQ(text(page->cell(2), composeLayer::TAG_COUNT), "x9");
  EXPECT_EQ(playerData::getInstance().propData["silver"].asInt64(0), silver - 10);
  engine::Node* panel = engine::findByTag(page->cell(2), composeLayer::TAG_PANEL);
  EXPECT_EQ(childrenOf<engine::ParticleSystem>(panel).size(), 1u);
}

TEST_F(CraftPlay, MakingADrugRunsTheFlamesAndLowersTheHeldAmounts) {
  factoryLayer* hub = intoTheWorkshop();
  ASSERT_NE(hub, nullptr);
  // The hub refuses drug making below level 12, so a scenario with a lower level fails here and
  // not in the wait for the formula.
  ASSERT_EQ(playerData::getInstance().propData["level"].asInt(0), 15);
  app().tapNode(engine::findByTag(hub->getLayout(), factoryLayer::TAG_REFINE));
  ASSERT_TRUE(until([&] { return readCount(CMD_MAKE_DRUG_FORMULA) > 0; }));
  refineLayer* page = topOf<refineLayer>(hub);
  ASSERT_NE(page, nullptr);
  ASSERT_EQ(page->getEntries().size(), 2u);
  // Both nodes are read again after the make, so the page must update the amounts in place and not
  // rebuild these cells.
  engine::Node* salve = engine::findByTag(page->getLayout(), refineLayer::TAG_INGREDIENTS[0]);
  engine::Node* herb = engine::findByTag(page->getLayout(), refineLayer::TAG_INGREDIENTS[1]);
  EXPECT_EQ(text(salve, refineLayer::TAG_HELD), "12");
  EXPECT_EQ(text(herb, refineLayer::TAG_HELD), "2");
  EXPECT_FALSE(engine::findByTag(page->getLayout(), refineLayer::TAG_INGREDIENTS[2])->isVisible());
  app().tapNode(engine::findByTag(page->getLayout(), refineLayer::TAG_MAKE));
  ASSERT_TRUE(until([&] { return readCount(CMD_MAKE_DRUG) > 0; }));
  EXPECT_EQ(page->flames().size(), 2u);
  // The formula is asked again: the amounts the make left.
  ASSERT_TRUE(until([&] { return readCount(CMD_MAKE_DRUG_FORMULA) > 1; }));
  // One make uses two of the first ingredient and one of the second: 12 - 2 = 10 and 2 - 1 = 1.
  EXPECT_EQ(text(salve, refineLayer::TAG_HELD), "10");
  EXPECT_EQ(text(herb, refineLayer::TAG_HELD), "1");
  // The product's cell opens the template item popup on the main scene.
  app().tapNode(engine::findByTag(engine::findByTag(page->getLayout(), refineLayer::TAG_PRODUCT), itemCell::FRAME));
  ASSERT_TRUE(until([&] { return readCount(CMD_ITEM_DETAIL_EXT) > 0; }));
  EXPECT_EQ(childrenOf<detailLayer>(main).size(), 1u);
}

TEST_F(CraftPlay, AtLevel11TheHubShowsTheTipInsteadOfDrugMaking) {
  factoryLayer* hub = intoTheWorkshop("craftLevel11.scenario");
  ASSERT_NE(hub, nullptr);
  ASSERT_EQ(playerData::getInstance().propData["level"].asInt(0), 11);
  app().tapNode(engine::findByTag(hub->getLayout(), factoryLayer::TAG_REFINE));
  step(0);
  EXPECT_EQ(topOf<refineLayer>(hub), nullptr);
  // The whole list is compared, so a second tip would fail the test as well.
  EXPECT_EQ(tips(), std::vector<std::string>{"12级开放炼制!"});
}

}  // namespace
