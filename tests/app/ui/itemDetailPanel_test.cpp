// The item detail panel and the small rules beside it (class line, quality figure, luck, lock), the
// worn slots' drawing rule, the id read back from a cell, the detail merge and the press guard.
#include "app/ui/itemDetailPanel.h"

#include <gtest/gtest.h>

#include "EffectsFixture.h"
#include "app/common/ParseScriptData.h"
#include "app/common/constants.h"
#include "app/common/itemDetail.h"
#include "app/data/playerData.h"
#include "app/ui/equipSlots.h"
#include "app/ui/itemCell.h"
#include "app/ui/itemParticle.h"
#include "app/ui/pressGuard.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/LoadingBar.h"

namespace {

// A body that does not parse fails the test but still yields an empty table, so the code under
// test finds no fields instead of no record.
Value rec(const std::string& body) {
  std::optional<Value> v = parsePayloadRecord(body);
  EXPECT_TRUE(v) << body;
  return v.value_or(Value::table());
}

TEST(itemDetailRules, ClassLineAndQuality) {
  struct Case {
    const char* detail;
    std::optional<std::string> line;
  };
  // The suffix is the step, level / 6, as a Chinese numeral: 12 gives 二 (2) and 47 gives 七 (7).
  // Levels 0 and 5 are step 0 and get none.
  const Case lines[] = {
      {"{level=0,typename='靴子'}", "   靴子"},
      {"{level=5,typename='靴子'}", "   靴子"},
      {"{level=12,typename='靴子'}", "   靴子（二阶）"},
      {"{level=47,typename='武器'}", "   武器（七阶）"},
      {"{typename='靴子'}", std::nullopt},  // no level: the layout's line stays
      {"{level=12}", std::nullopt},
      {"{level='x',typename='靴子'}", std::nullopt},
  };
  for (const Case& c : lines) EXPECT_EQ(classLine(rec(c.detail)), c.line) << c.detail;

  struct Quality {
    const char* detail;
    std::optional<std::string> text;
  };
  // The text is value / max_value as a percentage with one decimal: 3 / 8 = 0.375 gives "37.5%".
  // Where itemCell::qualityFraction falls back to 1, this returns nothing, so that no made-up 100%
  // is shown.
  const Quality qualities[] = {
      {"{particle={value=0.375,max_value=1}}", "37.5%"},
      {"{particle={value=3,max_value=8}}", "37.5%"},
      {"{particle={value=1,max_value=3}}", "33.3%"},
      {"{particle={value=5,max_value=0}}", std::nullopt},  // no fraction at all
      {"{particle={value='a',max_value=8}}", std::nullopt},
      {"{particle={value=3}}", std::nullopt},
      {"{}", std::nullopt},
  };
  for (const Quality& q : qualities) EXPECT_EQ(qualityText(rec(q.detail)), q.text) << q.detail;
}

TEST(itemDetailRules, LuckAndLock) {
  struct Case {
    const char* detail;
    std::optional<std::string> label;
    float percent;
  };
  // The limit is 50 plus 20 for each star, and the stars are level % 6. Level 8 has 2, so 30 of 90
  // is 33.33%; level 47 has 5, so the limit is 150. Without either exp or level there is no
  // figure.
  const Case cases[] = {
      {"{exp=30,level=8}", "30/90", 33.33f},  // two stars: 50 + 40
      {"{exp=0,level=0}", "0/50", 0},        {"{exp=150,level=47}", "150/150", 100},
      {"{exp=30}", std::nullopt, 0},         {"{level=8}", std::nullopt, 0},
  };
  for (const Case& c : cases) {
    std::optional<luckFigure> luck = luckDisplay(rec(c.detail));
    // From here on both optionals are set or both are empty, so the one check of luck below also
    // covers reading c.label.
    ASSERT_EQ(luck.has_value(), c.label.has_value()) << c.detail;
    if (!luck) continue;
    EXPECT_EQ(luck->label, *c.label);
    EXPECT_NEAR(luck->percent, c.percent, 0.01) << c.detail;
  }
  // The caption names the change on offer, not the state: a locked item reads "解 锁" (unlock), an
  // open one "锁 定" (lock).
  EXPECT_EQ(lockDisplay(Value(1)).state, 1);
  EXPECT_TRUE(lockDisplay(Value(1)).markShown);
  EXPECT_STREQ(lockDisplay(Value(1)).caption, "解 锁");
  // Only 1 means locked. A missing value, another number, or text that merely begins with 1 reads
  // as open.
  for (const Value& open : {Value(), Value(0), Value(2), Value("1x")}) {
    EXPECT_EQ(lockDisplay(open).state, 0);
    EXPECT_FALSE(lockDisplay(open).markShown);
    EXPECT_STREQ(lockDisplay(open).caption, "锁 定");
  }
}

class PanelTest : public EffectsFixture {
 protected:
  void SetUp() override {
    EffectsFixture::SetUp();
    ASSERT_TRUE(itemCell::loadSheets());
    playerData::resetForTesting();
  }
  // playerData is one shared object, so the lists a test sets are cleared here as well and do not
  // outlive it.
  void TearDown() override {
    playerData::resetForTesting();
    EffectsFixture::TearDown();
  }
  engine::Ref<engine::Node> load(const char* path) {
    engine::Ref<engine::Node> root = engine::LayoutLoader::createNode(path);
    scene->addChild(root.get());
    return root;
  }
  static std::string text(engine::Node* root, int tag) { return textOf(engine::findByTag(root, tag)); }
  static int stars(engine::Node* root, const std::array<int, 5>& tags) {
    int n = 0;
    for (int tag : tags) n += engine::findByTag(root, tag)->isVisible();
    return n;
  }
};

TEST_F(PanelTest, APanelDrawsEveryFieldItHasAndLeavesTheRest) {
  engine::Ref<engine::Node> popup = load("game_scene/common/equipShow.csb");
  // The popup holds a whole item cell, whose frame, icon and stars are looked up from this node
  // and not from the popup.
  engine::Node* cell = engine::findByTag(popup.get(), itemDetailTags::CELL);
  ASSERT_NE(cell, nullptr);
  // Lit beforehand, so that the count of 0 further down shows that the panel hid it.
  engine::findByTag(cell, itemCell::STARS[0])->setVisible(true);
  itemDetailPanel(popup.get(),
                  rec("{short='踏雪靴',typename='靴子',level=12,main={name='身法',value=24},"
                      "ext1={name='闪避',value=6},ext3={name='速度',value=5},"
                      "particle={value=3,max_value=8},long='轻便',bordercolor=3,ImageIdx=81,score=260}"));
  EXPECT_EQ(text(popup.get(), itemDetailTags::NAME), "踏雪靴");
  EXPECT_EQ(text(popup.get(), itemDetailTags::CLASS_LINE), "   靴子（二阶）");
  EXPECT_EQ(text(popup.get(), itemDetailTags::MAIN_CAPTION), "身法：");
  EXPECT_EQ(text(popup.get(), itemDetailTags::MAIN_VALUE), "24");
  // The lines at 231 to 233 belong to ext1 to ext3 by number. With ext2 missing, ext3 still goes
  // to 233 and does not move up.
  EXPECT_EQ(text(popup.get(), 231), "闪避：");
  EXPECT_EQ(text(popup.get(), 233), "速度：");
  EXPECT_EQ(text(popup.get(), 232), "");  // no ext2: the placeholder stays
  EXPECT_EQ(text(popup.get(), itemDetailTags::QUALITY), "37.5%");
  EXPECT_EQ(text(popup.get(), itemDetailTags::DESCRIPTION), "轻便");
  EXPECT_EQ(text(popup.get(), itemDetailTags::SCORE), "260");
  EXPECT_EQ(stars(popup.get(), itemDetailTags::STARS), 0);  // level 12: step 2, no star
  EXPECT_EQ(stars(cell, itemCell::STARS), 0);               // the cell's own stars are hidden
  EXPECT_EQ(engine::findByTag<engine::Button>(cell, itemCell::FRAME)->getNormalImage(), "item/3.png");
  EXPECT_EQ(engine::findByTag<engine::ImageView>(cell, itemCell::ICON)->getImageName(), "item/81.png");
  // Level 12 is step 2, the first that glows.
  EXPECT_NE(cell->getChildByTag(ITEM_PARTICLE_GLOW_TAG), nullptr);

  // A later detail at level 5 without typename: five stars, the class line kept; a max_value of 0
  // leaves the figure; an image number that is no whole number leaves the image.
  itemDetailPanel(popup.get(),
                  rec("{level=5,particle={value=1,max_value=0},ImageIdx='../x',bordercolor=2.5}"));
  EXPECT_EQ(stars(popup.get(), itemDetailTags::STARS), 5);
  EXPECT_EQ(text(popup.get(), itemDetailTags::CLASS_LINE), "   靴子（二阶）");
  EXPECT_EQ(text(popup.get(), itemDetailTags::QUALITY), "37.5%");
  // The number becomes part of an image path, so '../x' and 2.5 are both refused and the earlier
  // pictures stay.
  EXPECT_EQ(engine::findByTag<engine::ImageView>(cell, itemCell::ICON)->getImageName(), "item/81.png");
  EXPECT_EQ(engine::findByTag<engine::Button>(cell, itemCell::FRAME)->getNormalImage(), "item/3.png");

  // The workshop's options: the figure elsewhere, no description.
  itemDetailPanel(popup.get(), rec("{long='别的',particle={value=1,max_value=4}}"),
                  {.qualityTag = itemDetailTags::PRICE, .description = false});
  EXPECT_EQ(text(popup.get(), itemDetailTags::PRICE), "25.0%");
  // Still the text of the first call: with description off, the new long field is not written.
  EXPECT_EQ(text(popup.get(), itemDetailTags::DESCRIPTION), "轻便");
}

TEST_F(PanelTest, TheSlotRule) {
  engine::Ref<engine::Node> page = load("game_scene/equip/equipScene.csb");
  // The slots cover a full record, one without particle, an empty one and, with Armlet, no entry
  // at all. The weapon's 18-digit id is larger than a double can hold exactly, so it would come
  // back changed if it passed through one.
  playerData::getInstance().setEquipList(
      rec("{Boots={ItemID=1043,ImageIdx=81,bordercolor=3,level=8,Lock=1,particle={value=3,max_value=8}},"
          "Weapon={ItemID=123456789012345678,ImageIdx=11,bordercolor=5,level=47},Ring={},"
          "Cloth={ItemID=1012,ImageIdx=21,bordercolor=3,level=30,particle={value=8,max_value=8}}}"));
  struct Case {
    const char* slot;
    std::string name;
    std::string frameImage;
    int stars;
    bool lock;
    bool effect;
  };
  // Boots at level 8 are step 1 with 2 stars; Cloth at level 30 is step 5 with none, yet it glows.
  // The weapon is step 7 but has no particle, which here means no effect, whereas itemCell::fill
  // takes a missing particle as full quality.
  const Case cases[] = {
      {"Boots", "1043", "item/3.png", 2, true, false},                  // step 1: no glow
      {"Weapon", "123456789012345678", "item/5.png", 5, false, false},  // no particle: no effect
      {"Cloth", "1012", "item/3.png", 0, false, true},
      {"Ring", "0", "item/8.png", 0, false, false},    // an empty record
      {"Armlet", "0", "item/8.png", 0, false, false},  // a missing slot
  };
  for (const Case& c : cases) {
    engine::Node* cell = nullptr;
    // The table pairs each slot name with the tag of its cell on this page. A name that is not in
    // it leaves cell null, and the assert stops the test before the cell is used.
    for (const auto& [slot, tag] : EQUIP_PAGE_SLOTS)
      if (std::string_view(slot) == c.slot) cell = engine::findByTag(page.get(), tag);
    ASSERT_NE(cell, nullptr) << c.slot;
    // An earlier effect on the cell goes when the slot has none.
    itemParticle(cell, 30, true);
    setEquip(cell, c.slot);
    auto* frame = engine::findByTag<engine::Button>(cell, itemCell::FRAME);
    EXPECT_EQ(frame->getName(), c.name) << c.slot;
    EXPECT_EQ(frame->getNormalImage(), c.frameImage) << c.slot;
    EXPECT_EQ(stars(cell, itemCell::STARS), c.stars) << c.slot;
    EXPECT_EQ(engine::findByTag(cell, itemCell::LOCK)->isVisible(), c.lock) << c.slot;
    EXPECT_EQ(cell->getChildByTag(ITEM_PARTICLE_GLOW_TAG) != nullptr, c.effect) << c.slot;
    if (c.name == "0") {
      EXPECT_EQ(engine::findByTag<engine::ImageView>(cell, itemCell::ICON)->getImageName(),
                "common/empty_bk.png");
    }
    // The id goes back as it was written, every digit.
    Value id = itemIdOf(frame);
    // Compared as text, because a comparison as numbers could hide lost digits.
    EXPECT_EQ(id.asString(), c.name) << c.slot;
    EXPECT_EQ(isItemId(id), c.name != "0");
  }
  // Names that are no number read as 0.
  for (const char* name : {"abc", "", "12ab", "0"}) {
    // The whole name has to be a number: "12ab" is not read as 12. A plain "0" is a number but
    // still no item.
    auto button = engine::make<engine::Button>();
    button->setName(name);
    EXPECT_FALSE(isItemId(itemIdOf(button.get()))) << name;
  }
}

TEST_F(PanelTest, TheMergeKeepsNoSuccessAndMakesNoList) {
  playerData& pd = playerData::getInstance();
  // No list yet: nothing merged and no list made.
  EXPECT_FALSE(mergeEquipDetail(rec("{ItemID=1043,ext1={value=1}}")));
  EXPECT_FALSE(mergeItemDetail(rec("{ItemID=2002,short='x'}")));
  EXPECT_FALSE(pd.equipList.has_value());
  EXPECT_FALSE(pd.itemList.has_value());

  pd.setEquipList(rec("{Boots={ItemID=1043,level=8}}"));
  // The record is found by ItemID and not by slot, and the result names the slot it was found in.
  // Fields of the detail replace the old ones, so level goes from 8 to 9.
  std::optional<mergedDetail> merged =
      mergeEquipDetail(rec("{ItemID=1043,level=9,success=1,ext1={value=1}}"));
  ASSERT_TRUE(merged);
  EXPECT_EQ(merged->slot, "Boots");
  EXPECT_EQ(merged->record["level"].asInt(), 9);
  // success has to be missing from the returned record and, as the next line checks, from the
  // stored one too.
  EXPECT_FALSE(merged->record.has("success"));
  EXPECT_FALSE((*pd.equipList)["Boots"].has("success"));
  // Known now because the merge brought ext1; the list as first set had only ItemID and level.
  EXPECT_TRUE(knownDetail(FLAG_EQUIP, Value(1043)));
  // No slot holds id 77, so nothing is merged although the list exists.
  EXPECT_FALSE(mergeEquipDetail(rec("{ItemID=77,ext1={value=1}}")));

  // A bag record is known with `short` alone; a worn one needs `ext1`.
  pd.setItemList(rec("{item1={ItemID=2002,SortIdx=1}}"));
  // The entry is in the list, but without short it does not count as a known detail.
  EXPECT_FALSE(knownDetail(FLAG_PACKAGE, Value(2002)));
  ASSERT_TRUE(mergeItemDetail(rec("{ItemID=2002,short='指环'}")));
  EXPECT_TRUE(knownDetail(FLAG_PACKAGE, Value(2002)));
  // Replaces the whole list, so the ext1 merged earlier is gone and short is all the worn record
  // has.
  pd.setEquipList(rec("{Boots={ItemID=1043,short='靴'}}"));
  EXPECT_FALSE(knownDetail(FLAG_EQUIP, Value(1043)));
}

TEST_F(PanelTest, AGuardHoldsOnePressUntilTheAnswerOrItsTime) {
  // The guard is tied to the scene, and its one second passes with the stepped frames.
  pressGuard guard(scene.get(), 1.0);
  EXPECT_TRUE(guard.take());
  EXPECT_FALSE(guard.take());
  guard.release();
  EXPECT_TRUE(guard.take());
  run(0.5, 0.1);
  // This refused press must not restart the time. The second take() was 0.5 s ago, and the next
  // 0.6 s bring it to 1.1 s, past the limit; counted from this press, only 0.6 s would have passed
  // and the last take() would fail.
  EXPECT_FALSE(guard.take());
  run(0.6, 0.1);  // no answer came: the button works again
  EXPECT_TRUE(guard.take());
}

}  // namespace
