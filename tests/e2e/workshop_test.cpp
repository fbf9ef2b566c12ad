// The workshop on the default play, the real client against the local game server: from the hall's
// workshop building to the enhancement, where the necklace succeeds at the third attempt and its star
// shows on the page and then on the equipment page; and to the re-roll, where the boots' master
// re-roll is saved and both panels then show the same values.
#include <gtest/gtest.h>

#include "DevServerFixture.h"
#include "app/scenes/layer/factory/factoryLayer.h"
#include "app/scenes/layer/factory/refreshLayer.h"
#include "app/scenes/layer/factory/strongLayer.h"

namespace {

using devplay::DevServer;
using devplay::topOf;

class Workshop : public DevServer {
 protected:
  // The hub, opened by the hall's workshop building.
  factoryLayer* openHub(mainScene* main) {
    auto* hall = dynamic_cast<hallScene*>(main->prelayer.get());
    EXPECT_NE(hall, nullptr);
    if (!hall) return nullptr;
    app().tapNode(engine::findByTag(hall->getLayout(), hallScene::TAG_FACTORY));
    step(0);
    return topOf<factoryLayer>(hall);
  }
  static int starsOf(engine::Node* cell) {
    int stars = 0;
    for (int tag : itemCell::STARS) stars += engine::findByTag(cell, tag)->isVisible() ? 1 : 0;
    return stars;
  }
  static std::string text(engine::Node* root, int tag) {
    auto* t = engine::findByTag<engine::Text>(root, tag);
    return t ? t->getString() : "<none>";
  }
  static std::vector<std::string> extras(engine::Node* panel) {
    std::vector<std::string> out;
    for (int tag : itemDetailTags::EXT_VALUES) out.push_back(text(panel, tag));
    return out;
  }
};

TEST_F(Workshop, TheNecklaceIsEnhancedAtTheThirdAttemptAndItsStarShowsOnTheEquipmentPage) {
  mainScene* main = intoTheQuietWorld();
  ASSERT_NE(main, nullptr);
  factoryLayer* hub = openHub(main);
  ASSERT_NE(hub, nullptr);
  const std::size_t details = readCount(CMD_EQUIP_DETAIL);
  app().tapNode(engine::findByTag(hub->getLayout(), factoryLayer::TAG_STRONG));
  step(0);
  strongLayer* page = topOf<strongLayer>(hub);
  ASSERT_NE(page, nullptr);
  // The helmet first, then the necklace (level 6: luck 0 of 50, 20 an attempt).
  ASSERT_TRUE(until([&] { return readCount(CMD_EQUIP_DETAIL) > details; }));
  EXPECT_EQ(page->getSelectedId().asInt(), 1021);
  app().tapNode(engine::findByTag(page->slotCell("Necklace"), itemCell::FRAME));
  ASSERT_TRUE(until([&] { return readCount(CMD_EQUIP_DETAIL) > details + 1; }));
  // The helmet's preview and the necklace's; a late one of the helmet would be passed by.
  ASSERT_TRUE(until([&] { return readCount(CMD_EQUIP_UPGRADE_QUERY) >= 2; }));
  ASSERT_EQ(page->getSelectedId().asInt(), 1031);
  EXPECT_EQ(text(page->getLayout(), strongLayer::TAG_LUCK_LABEL), "0/50");
  EXPECT_EQ(text(page->panel(strongLayer::TAG_COST), strongLayer::TAG_STONE_NEED), "×2");
  EXPECT_EQ(text(page->panel(strongLayer::TAG_COST), strongLayer::TAG_SILVER_NEED), "×3500");
  EXPECT_EQ(starsOf(page->slotCell("Necklace")), 0);

  engine::Node* enhance = engine::findByTag(page->getLayout(), strongLayer::TAG_ENHANCE);
  for (int attempt = 1; attempt <= 3; ++attempt) {
    const std::size_t before = readCount(CMD_EQUIP_DETAIL);
    app().tapNode(enhance);
    ASSERT_TRUE(until([&] { return readCount(CMD_EQUIP_DETAIL) > before; })) << attempt;
    if (attempt < 3) {
      EXPECT_EQ(text(page->getLayout(), strongLayer::TAG_LUCK_LABEL), std::to_string(20 * attempt) + "/50");
      EXPECT_EQ(topOf<strongSuccess>(page), nullptr);
    }
  }
  strongSuccess* success = topOf<strongSuccess>(page);
  ASSERT_NE(success, nullptr);
  EXPECT_EQ(text(success->getLayout(), itemDetailTags::NAME), "玉坠项链");
  EXPECT_EQ(page->getLevel(), 7);
  EXPECT_EQ(starsOf(page->slotCell("Necklace")), 1);
  EXPECT_EQ(playerData::getInstance().propData["silver"].asInt64(0), 12500 - 3 * 3500);

  // OK, the page's exit, the hub's exit: the equipment page shows the star too.
  app().tapNode(engine::findByTag(success->getLayout(), strongSuccess::TAG_OK));
  step(0);
  EXPECT_EQ(topOf<strongSuccess>(page), nullptr);
  app().tapNode(engine::findByTag(page->getLayout(), TAG_EXIT));
  step(0);
  app().tapNode(engine::findByTag(hub->getLayout(), TAG_EXIT));
  step(0);
  const std::size_t lists = readCount(CMD_EQUIP_LIST);
  app().tapNode(main->tabButton(TAG_EQUIP));
  ASSERT_TRUE(until([&] { return readCount(CMD_EQUIP_LIST) > lists; }));
  auto* equipment = dynamic_cast<equipLayer*>(main->currentPage());
  ASSERT_NE(equipment, nullptr);
  EXPECT_EQ(starsOf(equipment->slotCell("Necklace")), 1);
}

TEST_F(Workshop, TheBootsMasterReRollIsSavedAndBothPanelsThenAgree) {
  mainScene* main = intoTheQuietWorld();
  ASSERT_NE(main, nullptr);
  factoryLayer* hub = openHub(main);
  ASSERT_NE(hub, nullptr);
  const std::size_t details = readCount(CMD_EQUIP_DETAIL);
  app().tapNode(engine::findByTag(hub->getLayout(), factoryLayer::TAG_REFRESH));
  step(0);
  refreshLayer* page = topOf<refreshLayer>(hub);
  ASSERT_NE(page, nullptr);
  ASSERT_TRUE(until([&] { return readCount(CMD_EQUIP_DETAIL) > details; }));
  app().tapNode(engine::findByTag(page->slotCell("Boots"), itemCell::FRAME));
  ASSERT_TRUE(until([&] { return readCount(CMD_EQUIP_DETAIL) > details + 1; }));
  ASSERT_EQ(page->getSelectedId().asInt(), 1043);
  engine::Node* current = page->panel(refreshLayer::TAG_CURRENT);
  engine::Node* preview = page->panel(refreshLayer::TAG_PREVIEW);
  EXPECT_EQ(extras(current), (std::vector<std::string>{"6", "4", "5", "2"}));
  EXPECT_EQ(extras(preview), (std::vector<std::string>{"6(0)", "4(0)", "5(0)", "2(0)"}));
  EXPECT_EQ(text(page->panel(refreshLayer::TAG_COST), refreshLayer::TAG_STONES_HAVE), "(26)");

  // The master re-roll: the proposal against the saved values, the costs taken.
  app().tapNode(engine::findByTag(page->getLayout(), refreshLayer::TAG_MASTER));
  ASSERT_TRUE(until([&] { return readCount(CMD_EQUIP_REFRESH) > 0; }));
  ASSERT_TRUE(page->hasProposal());
  EXPECT_EQ(extras(current), (std::vector<std::string>{"6", "4", "5", "2"}));
  std::vector<std::string> proposed;
  for (const std::string& shown : extras(preview)) {
    ASSERT_NE(shown.find('('), std::string::npos) << shown;
    proposed.push_back(shown.substr(0, shown.find('(')));
  }
  EXPECT_EQ(text(page->panel(refreshLayer::TAG_COST), refreshLayer::TAG_STONES_HAVE), "(24)");
  EXPECT_EQ(text(page->panel(refreshLayer::TAG_COST), refreshLayer::TAG_GOLD_HAVE), "(75)");

  // Saved: the detail makes the proposal the current state, and every change reads 0.
  const std::size_t saved = readCount(CMD_EQUIP_DETAIL);
  app().tapNode(engine::findByTag(page->getLayout(), refreshLayer::TAG_SAVE));
  ASSERT_TRUE(until([&] { return readCount(CMD_EQUIP_DETAIL) > saved; }));
  EXPECT_FALSE(page->hasProposal());
  EXPECT_EQ(extras(current), proposed);
  for (std::size_t i = 0; i < proposed.size(); ++i) EXPECT_EQ(extras(preview)[i], proposed[i] + "(0)");
}

}  // namespace
