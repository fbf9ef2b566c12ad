// The template item popup and another player's item popup on the stage scene over a scripted area
// server: the request table, the panel's differences from the own-item popup, the redraw per reply
// and the main scene's hand-off of an equipment detail.
#include <gtest/gtest.h>

#include "ItemScreenFixture.h"
#include "../MainFixture.h"
#include "app/common/cmd.h"
#include "app/common/constants.h"
#include "app/scenes/layer/equipPlayer.h"
#include "app/ui/itemCell.h"
#include "app/ui/itemDetailPanel.h"
#include "app/ui/itemParticle.h"
#include "engine/ui/Text.h"

namespace {

using screentest::Msg;
using screentest::rec;

constexpr const char* SWORD =
    "{ItemID=5001,short='青锋剑',typename='武器',level=14,exp=0,ImageIdx=11,bordercolor=5,Lock=1,"
    "main={name='攻击',value=120},ext1={name='暴击',value=6},particle={value=3,max_value=8},"
    "long='剑身如秋水。',score=410,price=900}";

class OthersItemScreens : public screentest::ItemScreenFixture {
 protected:
  // What the layout itself has at `tag`, before any draw.
  std::string layoutText(int tag) {
    engine::Node* fresh = addCentredLayout(stage, OTHERS_ITEM_LAYOUT);
    std::string t = text(fresh, tag);
    fresh->removeFromParent();
    return t;
  }
};

TEST_F(OthersItemScreens, EachFlagAsksItsCommandWithTheIdAsReceived) {
  struct Case {
    int flag;
    const char* idx;
    int part;
    std::vector<Msg> expected;
  };
  const std::vector<Case> cases = {
      {FLAG_RANK, "512", 9, {{CMD_RANK_EQUIP_DETAIL, "{idx=512,part=9}"}}},
      {FLAG_FRIEND, "512", 4, {{CMD_PLAYER_EQUIP_DETAIL, "{idx=512,part=4}"}}},  // a friend's helmet
      {FLAG_FRIEND, "123456789012345678", 2, {{CMD_PLAYER_EQUIP_DETAIL, "{idx=123456789012345678,part=2}"}}},
      {FLAG_PACKAGE, "512", 9, {}},  // any other flag asks nothing
      {FLAG_RANK, "'abc'", 9, {}},   // an id that is no number
  };
  for (const Case& c : cases) {
    const Value idx = rec(std::string("{v=") + c.idx + "}")["v"];
    equipPlayer* shown = open<equipPlayer>(c.flag, idx, c.part);
    EXPECT_EQ(sent(), c.expected) << c.flag << " " << c.idx;
    // Until a reply only the mask shows.
    EXPECT_EQ(shown->getLayout(), nullptr);
    EXPECT_NE(shown->getMask(), nullptr);
    EXPECT_TRUE(shown->isModal());
    shown->removeFromParent();
  }
  // The registry's form: the opener's request record.
  open<equipPlayer>(rec("{flag=4,idx=77,part=3}"));
  EXPECT_EQ(sent(), (std::vector<Msg>{{CMD_RANK_EQUIP_DETAIL, "{idx=77,part=3}"}}));
}

TEST_F(OthersItemScreens, ThePanelHidesTheLockPutsTheQualityAt2094AndKeepsTheScoreCaption) {
  const std::string scoreCaption = layoutText(othersItemTags::SCORE_CAPTION);
  ASSERT_NE(scoreCaption, "<none>");
  equipDetail* shown = openWith<equipDetail>(SWORD);
  engine::Node* layout = shown->getLayout();
  ASSERT_NE(layout, nullptr);
  EXPECT_EQ(text(layout, itemDetailTags::NAME), "青锋剑");
  EXPECT_EQ(text(layout, itemDetailTags::CLASS_LINE), "   武器（二阶）");
  EXPECT_EQ(text(layout, itemDetailTags::MAIN_CAPTION), "攻击：");
  EXPECT_EQ(text(layout, itemDetailTags::EXT_VALUES[0]), "6");
  EXPECT_EQ(text(layout, othersItemTags::QUALITY), "37.5%");
  EXPECT_EQ(text(layout, itemDetailTags::DESCRIPTION), "剑身如秋水。");
  EXPECT_EQ(text(layout, itemDetailTags::SCORE), "410");
  EXPECT_EQ(text(layout, othersItemTags::SCORE_CAPTION), scoreCaption);
  engine::Node* cell = engine::findByTag(layout, itemDetailTags::CELL);
  EXPECT_FALSE(visible(cell, itemCell::LOCK));  // Lock=1 in the record, still hidden
  EXPECT_FALSE(visible(cell, itemCell::COUNT));
  EXPECT_NE(cell->getChildByTag(ITEM_PARTICLE_GLOW_TAG), nullptr);
  // No lock, luck or price on this layout.
  for (int tag : {itemDetailTags::PRICE, itemDetailTags::LUCK_LABEL, itemDetailTags::LUCK_BAR, 1971})
    EXPECT_EQ(engine::findByTag(layout, tag), nullptr) << tag;
  EXPECT_TRUE(shown->isModal());
  tap(layout, othersItemTags::CLOSE);
  EXPECT_TRUE(childrenOf<equipDetail>(stage).empty());
}

TEST_F(OthersItemScreens, WithoutParticleOrLevelTheLayoutKeepsItsTexts) {
  const std::string quality = layoutText(othersItemTags::QUALITY);
  const std::string classLine = layoutText(itemDetailTags::CLASS_LINE);
  struct Case {
    const char* record;
    const char* classLine;  // nullptr: the layout's
    int stars;
    bool quality;
  };
  const Case cases[] = {
      // Level 0: no stars and no step after the part name.
      {"{short='木剑',typename='武器',level=0,exp=0,particle={value=1,max_value=4}}", "   武器", 0, true},
      // A part name without a level: the class line stays.
      {"{short='木剑',typename='武器',exp=0}", nullptr, 0, false},
      // No particle: no figure, no effect.
      {"{short='木剑',typename='武器',level=14,exp=0}", "   武器（二阶）", 2, false},
  };
  for (const Case& c : cases) {
    equipDetail* shown = openWith<equipDetail>(c.record);
    engine::Node* layout = shown->getLayout();
    EXPECT_EQ(text(layout, itemDetailTags::CLASS_LINE), c.classLine ? c.classLine : classLine) << c.record;
    int stars = 0;
    for (int tag : itemDetailTags::STARS) stars += visible(layout, tag) ? 1 : 0;
    EXPECT_EQ(stars, c.stars) << c.record;
    if (!c.quality) {
      EXPECT_EQ(text(layout, othersItemTags::QUALITY), quality) << c.record;
      EXPECT_EQ(engine::findByTag(layout, itemDetailTags::CELL)->getChildByTag(ITEM_PARTICLE_GLOW_TAG),
                nullptr);
    }
    shown->removeFromParent();
  }
}

TEST_F(OthersItemScreens, EachReplyRedrawsTheOneLayoutAndTheTemplatePopupAnswersNothing) {
  equipPlayer* other = open<equipPlayer>(FLAG_FRIEND, Value(512), 4);
  equipDetail* fixed = openWith<equipDetail>("{short='青锋剑',exp=0}");
  deliver(CMD_PLAYER_EQUIP_DETAIL, "{short='玄铁盔',level=8,typename='头盔'}");
  ASSERT_NE(other->getLayout(), nullptr);
  EXPECT_EQ(text(other->getLayout(), itemDetailTags::NAME), "玄铁盔");
  // Either command draws, replacing what was shown, on the same layout.
  deliver(CMD_RANK_EQUIP_DETAIL, "{short='金丝盔'}");
  EXPECT_EQ(text(other->getLayout(), itemDetailTags::NAME), "金丝盔");
  EXPECT_EQ(childrenOf<engine::Node>(other).size(), 2u);  // the mask and the one layout
  deliver(CMD_ITEM_DETAIL_EXT, "{short='别的',exp=0}");
  EXPECT_EQ(text(fixed->getLayout(), itemDetailTags::NAME), "青锋剑");
  EXPECT_EQ(text(other->getLayout(), itemDetailTags::NAME), "金丝盔");
  // The close buttons, with the button behaviour, the popup on top first.
  tap(fixed->getLayout(), othersItemTags::CLOSE);
  EXPECT_TRUE(childrenOf<equipDetail>(stage).empty());
  tap(other->getLayout(), othersItemTags::CLOSE);
  EXPECT_EQ(guideLog.back(), "touch 775");
  EXPECT_TRUE(childrenOf<equipPlayer>(stage).empty());
}

TEST_F(OthersItemScreens, TheTutorialHearsBothPopups) {
  open<equipPlayer>(FLAG_RANK, Value(1), 2);
  openWith<equipDetail>("{exp=1}");
  EXPECT_EQ(guideLog, (std::vector<std::string>{"layer equipPlayer", "layer equipDetail"}));
}

class OthersItemMain : public maintest::MainFixture {
 protected:
  void SetUp() override {
    MainFixture::SetUp();
    ASSERT_NE(enterMain(), nullptr);
  }
};

TEST_F(OthersItemMain, AnEquipmentDetailOpensTheTemplatePopupWhichIgnoresTheMessageThatMadeIt) {
  deliver(CMD_ITEM_DETAIL_EXT, SWORD);
  std::vector<equipDetail*> shown = childrenOf<equipDetail>(main);
  ASSERT_EQ(shown.size(), 1u);
  // Made inside the walk of that message: drawn once from it, one layout, nothing more.
  EXPECT_EQ(childrenOf<engine::Node>(shown[0]).size(), 2u);
  auto* name = engine::findByTag<engine::Text>(shown[0]->getLayout(), itemDetailTags::NAME);
  ASSERT_NE(name, nullptr);
  EXPECT_EQ(name->getString(), "青锋剑");
  // A second template detail is a second popup; the first keeps its item.
  deliver(CMD_ITEM_DETAIL_EXT, "{short='木剑',exp=3}");
  shown = childrenOf<equipDetail>(main);
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(name->getString(), "青锋剑");
  EXPECT_EQ(sent(), std::vector<Msg>{});
}

}  // namespace
