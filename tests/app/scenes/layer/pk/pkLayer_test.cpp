// The arena and its ranking list on a live main scene over the scripted area server: the own card
// and the free or bought challenge by the counters, the opponents' panels with their defaults, the
// ranking rows with areas, frames and titles, and the player cards both open.
#include "app/scenes/layer/pk/pkLayer.h"

#include <gtest/gtest.h>

#include "../../MainFixture.h"
#include "app/common/cmd.h"
#include "app/common/screenFactory.h"
#include "app/data/playerData.h"
#include "app/scenes/layer/pk/rankLayer.h"
#include "app/ui/warnTip.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Text.h"

namespace {

using screentest::Msg;

constexpr const char* CARD =
    "{name='青云',level=15,rankidx=6,family='武当',score=3560,giftgold=100,fightedcount=3,fightcount=5}";
constexpr const char* OPPONENTS =
    "{item1={rolename='柳如烟',family='峨眉',level=42,rank=4,score=7600,head_image=2,idx=90001},"
    "item2={rolename='令狐冲',idx=90013}}";

class ArenaTest : public maintest::MainFixture {
 protected:
  void SetUp() override {
    MainFixture::SetUp();
    standInPages();
    ASSERT_NE(enterMain(), nullptr);
    // The player cards the arena and the ranking open, kept with their requests.
    replaceModule("playerDetail", screenFactory([this](const Value& record) {
                    cards.push_back(record["idx"].asString(""));
                    return engine::Ref<engine::Node>(engine::make<maintest::standInPopup>("playerDetail", record));
                  }));
    playerData::getInstance().propData.set("areaid", Value(3));
    playerData::getInstance().propData.set("Head_Image", Value(2));
    step(0);
    sent();
  }
  pkLayer* openArena() {
    auto arena = engine::make<pkLayer>(main);
    main->addChild(arena.get());
    step(0);
    return arena.get();
  }
  static std::string text(engine::Node* root, int tag) {
    auto* t = root ? engine::findByTag<engine::Text>(root, tag) : nullptr;
    return t ? t->getString() : "<none>";
  }
  static engine::Node* panel(pkLayer* arena, int i) {
    return engine::findByTag(arena->getLayout(), pkLayer::TAG_PANELS[i]);
  }
  static std::string head(engine::Node* root, int tag) {
    auto* image = engine::findByTag<engine::ImageView>(root, tag);
    return image ? image->getImageName() : "<none>";
  }
  void tapIn(engine::Node* root, int tag) {
    app().tapNode(engine::findByTag(root, tag));
    step(0);
  }
  template <class T>
  static std::size_t countOf(engine::Node* parent) {
    std::size_t n = 0;
    for (const auto& c : parent->getChildren()) n += dynamic_cast<T*>(c.get()) != nullptr;
    return n;
  }
  std::vector<std::string> cards;
};

TEST_F(ArenaTest, TheCardAndTheChallengeFreeOrBoughtByTheCounters) {
  EXPECT_EQ(pkLayer::challengePrice(5), 10);
  EXPECT_EQ(pkLayer::challengePrice(6), 15);
  EXPECT_EQ(pkLayer::challengePrice(3), 0);  // never below nothing

  struct counters {
    const char* card;
    bool hint;
    const char* ask;  // the dialog's text, or nullptr for a free challenge
    Msg sends;
  };
  const counters cases[] = {
      {"fightedcount=3,fightcount=5", true, nullptr, {CMD_RANK_CHOICE_OPPONENT, "{idx=90001}"}},
      {"fightedcount=5,fightcount=5", false, "您是否花费 10 金锭购买本次挑战?", {CMD_SET_FIGHT_KIND, "{kind=90001, boss=2}"}},
      {"fightedcount=7,fightcount=7", false, "您是否花费 20 金锭购买本次挑战?", {CMD_SET_FIGHT_KIND, "{kind=90001, boss=2}"}},
  };
  for (const counters& c : cases) {
    SCOPED_TRACE(c.card);
    pkLayer* arena = openArena();
    EXPECT_EQ(sent(), (std::vector<Msg>{{CMD_RANK_INFO, "{}"}}));
    EXPECT_EQ(arena->getLayout(), nullptr) << "nothing is drawn before the card";
    deliver(CMD_RANK_INFO, std::string("{name='青云',level=15,rankidx=6,family='武当',score=3560,giftgold=100,") +
                               c.card + "}");
    deliver(CMD_RANK_OPPONENTS, OPPONENTS);
    ASSERT_NE(arena->getLayout(), nullptr);
    EXPECT_EQ(text(arena->getLayout(), pkLayer::TAG_NAME), "青云");
    EXPECT_EQ(text(arena->getLayout(), pkLayer::TAG_RANK), "6");
    EXPECT_EQ(text(arena->getLayout(), pkLayer::TAG_PRIZE), "100 金锭");
    EXPECT_EQ(head(arena->getLayout(), pkLayer::TAG_HEAD), "head/pic2.png");
    EXPECT_EQ(engine::findByTag(arena->getLayout(), pkLayer::TAG_FREE_HINT)->isVisible(), c.hint);

    const int pages = made()["fightLayer"];
    tapIn(panel(arena, 0), pkLayer::TAG_CHALLENGE);
    if (c.ask) {
      EXPECT_EQ(sent(), std::vector<Msg>{}) << "nothing before the purchase is confirmed";
      ASSERT_NE(warnTip::getInstance(), nullptr);
      EXPECT_EQ(text(warnTip::getInstance()->getLayout(), warnTip::TAG_TEXT), c.ask);
      tapIn(warnTip::getInstance()->getLayout(), warnTip::TAG_YES);
    }
    EXPECT_EQ(sent(), std::vector<Msg>{c.sends});
    EXPECT_EQ(made()["fightLayer"], pages + 1) << "the fight view becomes the page";
    arena->removeFromParent();
    step(0);
  }

  // Cancelling the purchase sends nothing and keeps the page.
  pkLayer* arena = openArena();
  sent();
  deliver(CMD_RANK_INFO, "{fightedcount=5,fightcount=5}");
  deliver(CMD_RANK_OPPONENTS, OPPONENTS);
  const int pages = made()["fightLayer"];
  tapIn(panel(arena, 0), pkLayer::TAG_CHALLENGE);
  ASSERT_NE(warnTip::getInstance(), nullptr);
  tapIn(warnTip::getInstance()->getLayout(), warnTip::TAG_NO);
  EXPECT_EQ(sent(), std::vector<Msg>{});
  EXPECT_EQ(made()["fightLayer"], pages);
}

TEST_F(ArenaTest, OpponentsWithTheirDefaultsKeptAcrossANewCard) {
  pkLayer* arena = openArena();
  sent();
  // The opponents may come before the card: they are kept and shown with it.
  deliver(CMD_RANK_OPPONENTS, OPPONENTS);
  deliver(CMD_RANK_INFO, CARD);
  ASSERT_NE(arena->getLayout(), nullptr);
  EXPECT_EQ(text(panel(arena, 0), pkLayer::TAG_OPPONENT_NAME), "柳如烟");
  EXPECT_EQ(text(panel(arena, 0), pkLayer::TAG_OPPONENT_RANK), "4");
  EXPECT_EQ(head(panel(arena, 0), pkLayer::TAG_OPPONENT_HEAD), "head/head2.png");
  // The second has only a name: the defaults, and the first picture.
  EXPECT_EQ(text(panel(arena, 1), pkLayer::TAG_OPPONENT_FAMILY), "玩家的门派");
  EXPECT_EQ(text(panel(arena, 1), pkLayer::TAG_OPPONENT_LEVEL), "0");
  EXPECT_EQ(text(panel(arena, 1), pkLayer::TAG_OPPONENT_RANK), "999");
  EXPECT_EQ(text(panel(arena, 1), pkLayer::TAG_OPPONENT_SCORE), "0");
  EXPECT_EQ(head(panel(arena, 1), pkLayer::TAG_OPPONENT_HEAD), "head/head1.png");
  // The third is missing: the defaults, and its buttons do nothing.
  EXPECT_EQ(text(panel(arena, 2), pkLayer::TAG_OPPONENT_NAME), "玩家的名字");
  tapIn(panel(arena, 2), pkLayer::TAG_CHALLENGE);
  tapIn(panel(arena, 2), pkLayer::TAG_PICTURE);
  EXPECT_EQ(sent(), std::vector<Msg>{});
  EXPECT_EQ(cards, std::vector<std::string>{});

  // A second card builds the screen anew, once, and the opponents come back into it.
  deliver(CMD_RANK_INFO, "{name='青云',rankidx=5,fightedcount=4,fightcount=5}");
  EXPECT_EQ(countOf<engine::Node>(arena) , 1u) << "one arena layout at a time";
  EXPECT_EQ(text(arena->getLayout(), pkLayer::TAG_RANK), "5");
  EXPECT_EQ(text(arena->getLayout(), pkLayer::TAG_FIGHTED), "4");
  EXPECT_EQ(text(panel(arena, 0), pkLayer::TAG_OPPONENT_NAME), "柳如烟");

  // The picture opens the player card over the arena; the new-batch button asks for opponents.
  tapIn(panel(arena, 1), pkLayer::TAG_PICTURE);
  EXPECT_EQ(cards, std::vector<std::string>{"90013"});
  EXPECT_EQ(countOf<maintest::standInPopup>(arena), 1u);
  tapIn(arena->getLayout(), pkLayer::TAG_NEW_BATCH);
  EXPECT_EQ(sent(), (std::vector<Msg>{{CMD_RANK_OPPONENTS, "{}"}}));
}

TEST_F(ArenaTest, TheRankingRowsAreasFramesAndTitles) {
  pkLayer* arena = openArena();
  deliver(CMD_RANK_INFO, CARD);
  sent();
  tapIn(arena->getLayout(), pkLayer::TAG_RANKING);
  EXPECT_EQ(sent(), (std::vector<Msg>{{CMD_RANK_TOPLIST, "{}"}}));
  // Rows 1, 2 and 4: two rows. The first is ranked 2: its frame without the inner picture.
  deliver(CMD_RANK_TOPLIST,
          "{item1={rank=2,rolename='甲',areaid=2,level=30,family='华山',score=900,idx=11},"
          "item2={rank=2,rolename='乙',areaid=3,idx=12},item4={rank=4,rolename='丁',idx=14}}");
  ASSERT_EQ(countOf<rankLayer>(arena), 1u);
  rankLayer* ranking = nullptr;
  for (const auto& c : arena->getChildren())
    if (auto* r = dynamic_cast<rankLayer*>(c.get())) ranking = r;
  ASSERT_EQ(ranking->getRows().size(), 2u);
  EXPECT_EQ(text(ranking->getLayout(), rankLayer::TAG_TITLE), "比武排行");  // the layout's own
  struct row {
    const char* name;
    const char* level;
    const char* family;
    bool border, inner;
  };
  const row expected[] = {{"甲[2区]", "30", "华山", true, false}, {"乙", "-999", "玩家的门派", true, true}};
  for (std::size_t i = 0; i < 2; ++i) {
    engine::Widget* r = ranking->getRows()[i].row;
    SCOPED_TRACE(i);
    EXPECT_EQ(text(r, rankLayer::TAG_NAME), expected[i].name);
    EXPECT_EQ(text(r, rankLayer::TAG_LEVEL), expected[i].level);
    EXPECT_EQ(text(r, rankLayer::TAG_FAMILY), expected[i].family);
    auto* border = dynamic_cast<engine::ImageView*>(r->getChildByName(rankLayer::BORDER_NAME));
    ASSERT_EQ(border != nullptr, expected[i].border);
    EXPECT_EQ(border->getImageName(), rankLayer::BORDERS[i]);
    EXPECT_EQ(r->getChildByName(rankLayer::INNER_NAME) != nullptr, expected[i].inner);
    // Behind the rank text, at its place.
    engine::Node* rank = engine::findByTag(r, rankLayer::TAG_RANK);
    EXPECT_LT(border->getLocalZOrder(), rank->getLocalZOrder());
    EXPECT_EQ(border->getPosition().x, rank->getPosition().x);
  }
  EXPECT_EQ(text(ranking->getRows()[1].row, rankLayer::TAG_SCORE), "0");

  // A row opens its player's card over the ranking.
  tapIn(ranking->getRows()[1].row, rankLayer::TAG_BUTTON);
  EXPECT_EQ(cards, std::vector<std::string>{"12"});
  EXPECT_EQ(countOf<maintest::standInPopup>(ranking), 1u);

  // The family's ranking: its own title; rows of the own area without brackets.
  auto family = engine::make<rankLayer>(*ParseScriptData("{item1={rank=1,rolename='丙',areaid=3,idx=9}}"), true);
  EXPECT_EQ(text(family->getLayout(), rankLayer::TAG_TITLE), "同门排行");
  ASSERT_EQ(family->getRows().size(), 1u);
  EXPECT_EQ(text(family->getRows()[0].row, rankLayer::TAG_NAME), "丙");
  EXPECT_NE(family->getRows()[0].row->getChildByName(rankLayer::INNER_NAME), nullptr);
}

}  // namespace
