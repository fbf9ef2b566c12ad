// The sect end to end on the default play: the hall's sect building, the ranking of the player's own
// sect as the world serves it, the twelve sects' prestige, a sect's ranking opened from its row and a
// member's card from the ranking, and the worship, made once for a double tap.
#include <gtest/gtest.h>

#include "DevServerFixture.h"
#include "app/scenes/layer/family/familyLayer.h"
#include "app/scenes/layer/family/familyPay.h"
#include "app/scenes/layer/family/familyPrestige.h"
#include "app/scenes/layer/pk/rankLayer.h"
#include "app/scenes/layer/playerDetail.h"

namespace {

using devplay::DevServer;
using devplay::topOf;

class Family : public DevServer {
 protected:
  // The sect screen opened from the hall, its red point arrived (the page's answer).
  familyLayer* openFamily(mainScene* main) {
    auto* hall = dynamic_cast<hallScene*>(main->prelayer.get());
    if (!hall) return nullptr;
    app().tapNode(engine::findByTag(hall->getLayout(), hallScene::TAG_FAMILY));
    if (!until([&] { return playerData::getInstance().redpointVisible(familyLayer::REDPOINT).has_value(); }))
      return nullptr;
    step(0);
    return topOf<familyLayer>(hall);
  }
  // Taps `node` and waits for the next `msg`.
  bool tapFor(engine::Node* node, int msg) {
    const std::size_t before = readCount(msg);
    app().tapNode(node);
    if (!until([&] { return readCount(msg) > before; })) return false;
    step(0);
    return true;
  }
  static std::string text(engine::Node* root, int tag) {
    auto* t = root ? engine::findByTag<engine::Text>(root, tag) : nullptr;
    return t ? t->getString() : "<none>";
  }
};

TEST_F(Family, TheOwnRankingThePrestigeASectsRankingAndACard) {
  mainScene* main = intoTheQuietWorld();
  ASSERT_NE(main, nullptr);
  familyLayer* family = openFamily(main);
  ASSERT_NE(family, nullptr);
  EXPECT_TRUE(engine::findByTag(family->getLayout(), familyLayer::TAG_REDPOINT)->isVisible());

  // The own sect: its four members and the player, under the in-sect title.
  ASSERT_TRUE(tapFor(engine::findByTag(family->getLayout(), familyLayer::TAG_RANKING), CMD_RANK_FAMILY_TOPLIST));
  rankLayer* own = topOf<rankLayer>(family);
  ASSERT_NE(own, nullptr);
  EXPECT_EQ(text(own->getLayout(), rankLayer::TAG_TITLE), "同门排行");
  ASSERT_EQ(own->getRows().size(), 5u);
  int cardless = 0, otherArea = 0;
  for (const rankLayer::rankRow& r : own->getRows()) {
    cardless += r.idx.isNil() ? 1 : 0;
    otherArea += text(r.row, rankLayer::TAG_NAME).find("区]") != std::string::npos ? 1 : 0;
  }
  EXPECT_EQ(cardless, 1) << "the player's own row";
  EXPECT_EQ(otherArea, 1);
  own->close();
  step(0);

  // The prestige: twelve sects; the last sect's row opens its ranking on the window, not on the screen.
  app().tapNode(engine::findByTag(family->getLayout(), familyLayer::TAG_PRESTIGE));
  step(0);
  familyPrestige* window = topOf<familyPrestige>(family);
  ASSERT_NE(window, nullptr);
  ASSERT_TRUE(until([&] { return window->rowAt(12) != nullptr; }));
  for (int n = 1; n <= familyPrestige::PLACES; ++n) EXPECT_NE(window->rowAt(n), nullptr) << n;
  EXPECT_EQ(text(window->rowAt(12), familyPrestige::TAG_NAME), "逍遥派");
  ASSERT_TRUE(tapFor(window->rowAt(12), CMD_RANK_FAMILY_TOPLIST));
  EXPECT_EQ(topOf<rankLayer>(family), nullptr);
  rankLayer* sect = topOf<rankLayer>(window);
  ASSERT_NE(sect, nullptr);
  ASSERT_EQ(sect->getRows().size(), 4u);
  EXPECT_EQ(text(sect->getRows()[0].row, rankLayer::TAG_FAMILY), "逍遥派");

  // A member's card over the ranking.
  const std::string name = text(sect->getRows()[0].row, rankLayer::TAG_NAME);
  ASSERT_TRUE(tapFor(engine::findByTag(sect->getRows()[0].row, rankLayer::TAG_BUTTON), CMD_RANK_PLAYER_INFO));
  playerDetail* card = topOf<playerDetail>(sect);
  ASSERT_NE(card, nullptr);
  EXPECT_EQ(name.rfind(text(card->getLayout(), playerDetail::TAG_NAME), 0), 0u) << name;
}

TEST_F(Family, AWorshipIsMadeOnceForADoubleTap) {
  mainScene* main = intoTheQuietWorld();
  ASSERT_NE(main, nullptr);
  familyLayer* family = openFamily(main);
  ASSERT_NE(family, nullptr);
  const double silver = playerData::getInstance().propData["silver"].asNumber(0);
  ASSERT_TRUE(tapFor(engine::findByTag(family->getLayout(), familyLayer::TAG_WORSHIP), CMD_FAMILY_PAY_LIST));
  familyPay* pay = topOf<familyPay>(currentScene());
  ASSERT_NE(pay, nullptr);
  engine::Node* first = engine::findByTag(pay->getLayout(), familyPay::OFFERINGS[0].button);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(text(first, familyPay::OFFERINGS[0].value), "1000银两");

  const std::size_t hints = readCount(CMD_HINT_WINDOW), changes = readCount(CMD_BASE_CHANGED);
  app().tapNode(first);
  step(0.1);
  app().tapNode(first);
  ASSERT_TRUE(until([&] { return readCount(CMD_HINT_WINDOW) > hints; }));
  // A second offering would be answered before the list asked for after it.
  app().tapNode(engine::findByTag(pay->getLayout(), TAG_EXIT));
  step(0);
  ASSERT_EQ(topOf<familyPay>(currentScene()), nullptr);
  ASSERT_TRUE(tapFor(engine::findByTag(family->getLayout(), familyLayer::TAG_WORSHIP), CMD_FAMILY_PAY_LIST));
  EXPECT_EQ(readCount(CMD_HINT_WINDOW), hints + 1);
  EXPECT_EQ(readCount(CMD_BASE_CHANGED), changes + 1);
  EXPECT_EQ(playerData::getInstance().propData["silver"].asNumber(0), silver - 1000);
  EXPECT_FALSE(engine::findByTag(family->getLayout(), familyLayer::TAG_REDPOINT)->isVisible());
}

}  // namespace
