// The world boss on a live main scene over the scripted area server: the join states, the status key
// by key with the button table, the life bars and shares, the hit flashes, the switches, the ranking,
// the log and the gold.
#include "app/scenes/layer/worldLayer.h"

#include <gtest/gtest.h>

#include "../MainFixture.h"
#include "app/common/cmd.h"
#include "app/common/constants.h"
#include "app/common/screenFactory.h"
#include "app/data/playerData.h"
#include "app/ui/damageEffect.h"
#include "app/ui/labelClock.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/ListView.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/Text.h"

namespace {

using screentest::Msg;

// The baseline status: the player is id 7 with 500 of 1000 life, the boss id 900 with its full
// 100000, and the player's own damage so far is 1234. The round boss maximum keeps the expected
// shares easy to work out: 1234 / 100000 is 1.23%.
constexpr const char* STATUS =
    "{item1={camp=1,id=7,image='1',name='我',level=30,hp=500,max_hp=1000},"
    "item2={camp=2,id=900,image='3',name='魔王',level=60,hp=100000,max_hp=100000},"
    "reLiveTime=0,quickRelive=0,autoAttack=0,sumdamage=1234}";

// Runs a worldLayer inside a live main scene. Tests feed it server messages with deliver(), then
// read the result back from the widgets by tag, from the layer's own state and from sent(), which
// returns what the client has sent since the last call.
class WorldBossTest : public maintest::MainFixture {
 protected:
  // The asserted main scene comes first, because the layer is added to it. The last call to sent()
  // throws away whatever entering the scene sent, so that a test compares nothing but its own
  // messages.
  void SetUp() override {
    MainFixture::SetUp();
    ASSERT_NE(enterMain(), nullptr);
    auto w = engine::make<worldLayer>();
    main->addChild(w.get());
    boss = w.get();
    step(0);
    sent();
  }
  engine::Node* layout() const { return boss->getLayout(); }
  std::string text(int tag) const {
    auto* t = engine::findByTag<engine::Text>(layout(), tag);
    return t ? t->getString() : "<none>";
  }
  // A missing node counts as not shown. A check for false therefore says more where the same tag
  // is also seen shown, as the standby test does with the ranking.
  bool shown(int tag) const {
    engine::Node* n = engine::findByTag(layout(), tag);
    return n && n->isVisible();
  }
  bool enabled(int tag) const {
    auto* w = engine::findByTag<engine::Widget>(layout(), tag);
    return w && w->isEnabled();
  }
  // The tag must belong to a loading bar in the layout, since the result of the search is used
  // directly.
  float bar(int tag) const { return engine::findByTag<engine::LoadingBar>(layout(), tag)->getPercent(); }
  // Counts the damageEffect nodes directly under a card. A finished flash leaves the card, so this
  // is the number still running.
  int flashes(int cardTag) const {
    int n = 0;
    for (const auto& c : engine::findByTag(layout(), cardTag)->getChildren())
      if (dynamic_cast<damageEffect*>(c.get())) ++n;
    return n;
  }
  // Not an owner: the main scene keeps the layer alive once SetUp's own reference is gone.
  worldLayer* boss = nullptr;
};

// Waiting is event state 0 and running is state 1. The clock takes its seconds from the delay
// field, so 90 reads as 00:01:30.
TEST_F(WorldBossTest, StandbyCountsDownWithTheButtonsOffAndNoRanking) {
  deliver(CMD_WORLD_BOSS_JOIN, "{status='standby',delay=90}");
  EXPECT_EQ(boss->eventState(), 0);
  EXPECT_EQ(text(worldLayer::TAG_CAPTION), "即将开始:");
  ASSERT_NE(boss->eventClock(), nullptr);
  EXPECT_EQ(boss->eventClock()->getRemaining(), 90);
  EXPECT_EQ(boss->eventClock()->getString(), "00:01:30");
  EXPECT_FALSE(shown(worldLayer::TAG_RANKING));
  EXPECT_FALSE(shown(worldLayer::TAG_REVIVE_PANEL));
  EXPECT_FALSE(enabled(worldLayer::TAG_ATTACK));
  EXPECT_FALSE(enabled(worldLayer::TAG_REVIVE));
  // A status while waiting keeps both buttons off, dead or alive.
  deliver(CMD_WORLD_BOSS_STATUS, "{reLiveTime=0}");
  EXPECT_FALSE(enabled(worldLayer::TAG_ATTACK));
  EXPECT_FALSE(enabled(worldLayer::TAG_REVIVE));

  // The start replaces the countdown with its own delay of 600. With no status saying that the
  // player is dead, both buttons come on.
  deliver(CMD_WORLD_BOSS_JOIN, "{status='start',delay=600}");
  EXPECT_EQ(boss->eventState(), 1);
  EXPECT_EQ(text(worldLayer::TAG_CAPTION), "挑战剩余时间:");
  EXPECT_EQ(boss->eventClock()->getRemaining(), 600);
  EXPECT_TRUE(shown(worldLayer::TAG_RANKING));
  EXPECT_TRUE(enabled(worldLayer::TAG_ATTACK));
  EXPECT_TRUE(enabled(worldLayer::TAG_REVIVE));
  // Any other status changes nothing.
  deliver(CMD_WORLD_BOSS_JOIN, "{status='stop'}");
  EXPECT_EQ(boss->eventState(), 1);
}

// While the event runs, a reLiveTime above 0 means dead: the revive panel and its clock show, the
// card is greyed and attacking is off. At 0 the panel goes and both buttons work.
TEST_F(WorldBossTest, DeadAndAliveFollowTheButtonTable) {
  deliver(CMD_WORLD_BOSS_JOIN, "{status='start',delay=600}");
  deliver(CMD_WORLD_BOSS_STATUS, "{reLiveTime=15}");
  EXPECT_TRUE(shown(worldLayer::TAG_REVIVE_PANEL));
  EXPECT_TRUE(enabled(worldLayer::TAG_REVIVE));
  EXPECT_FALSE(enabled(worldLayer::TAG_ATTACK));
  ASSERT_NE(boss->reviveClock(), nullptr);
  EXPECT_EQ(boss->reviveClock()->getRemaining(), 15);
  EXPECT_EQ(engine::findByTag(layout(), worldLayer::TAG_PLAYER_CARD)->getColor(), COLOR_DISABLE);

  // A press sends once and keeps the button off until the next status.
  tap(layout(), worldLayer::TAG_REVIVE);
  // The first tap has already switched the button off, so this one must add no second message to
  // the list below.
  tap(layout(), worldLayer::TAG_REVIVE);
  EXPECT_EQ(sent(), (std::vector<Msg>{{CMD_WORLD_BOSS_RELIVE, "{}"}}));
  EXPECT_FALSE(enabled(worldLayer::TAG_REVIVE));

  deliver(CMD_WORLD_BOSS_STATUS, "{reLiveTime=0}");
  EXPECT_FALSE(shown(worldLayer::TAG_REVIVE_PANEL));
  EXPECT_TRUE(enabled(worldLayer::TAG_REVIVE));
  EXPECT_TRUE(enabled(worldLayer::TAG_ATTACK));
  EXPECT_EQ(engine::findByTag(layout(), worldLayer::TAG_PLAYER_CARD)->getColor(), COLOR_NORMAL);
  tap(layout(), worldLayer::TAG_ATTACK);
  EXPECT_EQ(sent(), (std::vector<Msg>{{CMD_WORLD_BOSS_ATTACK, "{}"}}));
}

// The bar keeps the fraction while the text cuts it off: 1 of 3 is 33.33 on the bar and "33%" in
// the text. Both stay within 0 to 100, so 2000 of 1000 reads 100% and -5 reads 0%, and a maximum
// of 0 gives 0.
TEST_F(WorldBossTest, LifeBarsAndTextsTakeTheWholePart) {
  struct Case {
    const char* hp;
    const char* max;
    float percent;
    const char* text;
  } cases[] = {
      {"500", "1000", 50, "50%"}, {"1", "3", 100.0f / 3, "33%"}, {"0", "0", 0, "0%"},
      {"2000", "1000", 100, "100%"}, {"-5", "1000", 0, "0%"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.hp) + "/" + c.max);
    deliver(CMD_WORLD_BOSS_STATUS, std::string("{item1={camp=1,id=7,image='1',name='我',level=3,hp=") + c.hp +
                                       ",max_hp=" + c.max + "}}");
    EXPECT_NEAR(bar(worldLayer::TAG_PLAYER_BAR), c.percent, 0.01);
    EXPECT_EQ(text(worldLayer::TAG_PLAYER_LIFE), c.text);
  }
  EXPECT_EQ(text(worldLayer::TAG_PLAYER_NAME), "我");
  EXPECT_EQ(text(worldLayer::TAG_PLAYER_LEVEL), "Lv.3");
  // A camp other than 1 or 2 draws nothing.
  deliver(CMD_WORLD_BOSS_STATUS, "{item9={camp=3,id=8,name='他',hp=1,max_hp=1}}");
  EXPECT_EQ(text(worldLayer::TAG_PLAYER_NAME), "我");
  // No record of camp 2 came in this test, so the boss card still has its initial name.
  EXPECT_EQ(text(worldLayer::TAG_BOSS_NAME), "Boss");
}

TEST_F(WorldBossTest, RankingNeedsTheBossAndShowsShares) {
  deliver(CMD_WORLD_BOSS_JOIN, "{status='start',delay=600}");
  // Shares are fractions of the boss's full life, which is unknown before a status. The ranking is
  // ignored until then and the place keeps its bare number.
  deliver(CMD_WORLD_BOSS_RANK, "{item1={name='甲',damage=1234}}");
  EXPECT_EQ(text(worldLayer::TAG_PLACE_NAMES[0]), "1.");
  EXPECT_EQ(text(worldLayer::TAG_PLACE_DAMAGES[0]), "");

  deliver(CMD_WORLD_BOSS_STATUS, STATUS);
  // The number in the key picks the place. There is no item3, so the third place stays bare, and
  // item0 must not overwrite the first.
  deliver(CMD_WORLD_BOSS_RANK, "{item1={name='甲',damage=1234},item2={name='乙',damage=50000},item6={name='丙',damage=1},"
                               "item0={name='丁',damage=1}}");
  EXPECT_EQ(text(worldLayer::TAG_PLACE_NAMES[0]), "1.甲");
  EXPECT_EQ(text(worldLayer::TAG_PLACE_DAMAGES[0]), "1234 (1.23%)");
  EXPECT_EQ(text(worldLayer::TAG_PLACE_NAMES[1]), "2.乙");
  EXPECT_EQ(text(worldLayer::TAG_PLACE_DAMAGES[1]), "50000 (50.00%)");
  EXPECT_EQ(text(worldLayer::TAG_PLACE_NAMES[2]), "3.");
  // The player's own total comes from sumdamage in the status; the ranking above has no row under
  // the player's name.
  EXPECT_EQ(text(worldLayer::TAG_OWN_DAMAGE), "你对Boss的伤害 1234 (1.23%)");

  // A boss without life gives shares of 0, not a division by zero.
  deliver(CMD_WORLD_BOSS_STATUS, "{item2={camp=2,id=900,name='魔王',hp=0,max_hp=0}}");
  deliver(CMD_WORLD_BOSS_RANK, "{item1={name='甲',damage=1234}}");
  EXPECT_EQ(text(worldLayer::TAG_PLACE_DAMAGES[0]), "1234 (0.00%)");
  EXPECT_EQ(text(worldLayer::TAG_BOSS_LIFE), "0%");
}

// The boss can be hit by many players at once, so a hit during a running flash starts no second
// one. The player's card has no such limit.
TEST_F(WorldBossTest, BossChangesStartOneFlashAtATimePlayerChangesOneEach) {
  deliver(CMD_WORLD_BOSS_JOIN, "{status='start',delay=600}");
  // Changes before the status are ignored.
  deliver(CMD_WORLD_BOSS_CHG, "{id=900,hp=10}");
  EXPECT_EQ(flashes(worldLayer::TAG_BOSS_CARD), 0);

  deliver(CMD_WORLD_BOSS_STATUS, STATUS);
  // Three hits arrive within one flash. The life still follows the last of them, 50000 of 100000,
  // so skipping a flash must not skip the update.
  deliver(CMD_WORLD_BOSS_CHG, "{id=900,hp=90000}");
  deliver(CMD_WORLD_BOSS_CHG, "{id=900,hp=80000}");
  deliver(CMD_WORLD_BOSS_CHG, "{id=900,hp=50000}");
  EXPECT_EQ(flashes(worldLayer::TAG_BOSS_CARD), 1);
  EXPECT_TRUE(boss->bossFlashRunning());
  EXPECT_EQ(text(worldLayer::TAG_BOSS_LIFE), "50%");
  EXPECT_NEAR(bar(worldLayer::TAG_BOSS_BAR), 50, 0.01);

  deliver(CMD_WORLD_BOSS_CHG, "{id=7,hp=400}");
  deliver(CMD_WORLD_BOSS_CHG, "{id=7,hp=300}");
  EXPECT_EQ(flashes(worldLayer::TAG_PLAYER_CARD), 2);
  EXPECT_EQ(text(worldLayer::TAG_PLAYER_LIFE), "30%");

  // Eight steps make 0.8 seconds, enough for the flash to end and clear its running mark. If the
  // mark stayed set, the next hit could never flash.
  for (int i = 0; i < 8; ++i) step(0.1);
  EXPECT_FALSE(boss->bossFlashRunning());
  EXPECT_EQ(flashes(worldLayer::TAG_BOSS_CARD), 0);
  deliver(CMD_WORLD_BOSS_CHG, "{id=900,hp=40000}");
  EXPECT_EQ(flashes(worldLayer::TAG_BOSS_CARD), 1);
  // A change back to full life flashes nothing.
  deliver(CMD_WORLD_BOSS_CHG, "{id=7,hp=1000}");
  EXPECT_EQ(text(worldLayer::TAG_PLAYER_LIFE), "100%");
}

// Setting a box from a status must not count as a press, or the client would echo the server's own
// settings back to it.
TEST_F(WorldBossTest, SwitchesSendOnlyOnThePlayersChange) {
  deliver(CMD_WORLD_BOSS_STATUS, "{quickRelive=1,autoAttack=1}");
  auto* quick = engine::findByTag<engine::CheckBox>(layout(), worldLayer::TAG_QUICK_RELIVE);
  auto* autoAttack = engine::findByTag<engine::CheckBox>(layout(), worldLayer::TAG_AUTO_ATTACK);
  EXPECT_TRUE(quick->isSelected());
  EXPECT_TRUE(autoAttack->isSelected());
  EXPECT_EQ(sent(), std::vector<Msg>{});

  // Both boxes start checked: one tap turns quick revival off, two taps turn automatic attack off
  // and on again, which makes three messages in the order of the taps.
  tap(layout(), worldLayer::TAG_QUICK_RELIVE);
  tap(layout(), worldLayer::TAG_AUTO_ATTACK);
  tap(layout(), worldLayer::TAG_AUTO_ATTACK);
  EXPECT_EQ(sent(), (std::vector<Msg>{{CMD_WORLD_BOSS_QUICK_RELIVE, "{enable = 0}"},
                                      {CMD_WORLD_BOSS_AUTO_ATTACK, "{enable = 0}"},
                                      {CMD_WORLD_BOSS_AUTO_ATTACK, "{enable = 1}"}}));
  // The value 2 leaves the box unchecked, so a switch is on at exactly 1 and not at any other
  // number above 0.
  deliver(CMD_WORLD_BOSS_STATUS, "{quickRelive=0,autoAttack=2}");
  EXPECT_FALSE(quick->isSelected());
  EXPECT_FALSE(autoAttack->isSelected());
  EXPECT_EQ(sent(), std::vector<Msg>{});
}

TEST_F(WorldBossTest, LogLinesAndGold) {
  deliver(CMD_WORLD_BOSS_MSG, "{message='甲对Boss造成了100点伤害'}");
  deliver(CMD_WORLD_BOSS_MSG, "{message='乙复活了'}");
  EXPECT_EQ(engine::findByTag<engine::ListView>(layout(), worldLayer::TAG_LOG)->getItems().size(), 2u);

  // The message carries no gold. It just triggers the refresh, and the label reads the amount from
  // the player data, which is why that is set first.
  playerData::getInstance().propData.set("gold", Value(77));
  deliver(CMD_BASE_CHANGED, "{}");
  EXPECT_EQ(text(worldLayer::TAG_GOLD), "(77)");
}

// The name has to be registered for openScreen to build the layer. The fixture's own layer is
// still in the scene, so the event state is read from the newly opened one, to show that it
// receives messages too.
TEST_F(WorldBossTest, TheHallOpensItByModuleName) {
  engine::Node* opened = openScreen("worldLayer", main, Value(), ZORDER_UI);
  auto* second = dynamic_cast<worldLayer*>(opened);
  ASSERT_NE(second, nullptr);
  deliver(CMD_WORLD_BOSS_JOIN, "{status='start',delay=600}");
  EXPECT_EQ(second->eventState(), 1);
}

}  // namespace
