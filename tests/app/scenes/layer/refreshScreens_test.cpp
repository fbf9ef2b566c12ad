// The attribute re-roll page on the stage scene over a scripted area server: what it asks at
// construction, the proposal and its changes against the saved values, the costs, what each button
// sends, the detail after a save, and the replies it leaves alone.
#include <gtest/gtest.h>

#include "../../ScreenFixture.h"
#include "app/common/cmd.h"
#include "app/common/constants.h"
#include "app/scenes/layer/equipShow.h"
#include "app/scenes/layer/factory/refreshLayer.h"
#include "app/ui/equipSlots.h"
#include "app/ui/itemCell.h"
#include "app/ui/itemDetailPanel.h"
#include "app/ui/itemParticle.h"
#include "engine/ui/Text.h"

namespace {

using screentest::Msg;

// Three slots hold an item and the ring's is empty. Only the weapon has a particle, which gives
// its cell the spark one of the tests follows. No item has its extra attributes here; they come
// with a detail.
constexpr const char* WORN =
    "{Helmet={ItemID=1021,ImageIdx=31,bordercolor=2,Lock=0,type=4,level=3},"
    "Weapon={ItemID=1001,ImageIdx=11,bordercolor=5,Lock=0,type=2,level=30,particle={value=82,max_value=100}},"
    "Boots={ItemID=1043,ImageIdx=81,bordercolor=3,Lock=0,type=9,level=8},Ring={}}";
// All four extras are 50, so a proposed change can be read straight off the result. The preview's
// quality comes from a particle too; here it is 3 of 8.
constexpr const char* BOOTS_DETAIL =
    "{ItemID=1043,short='踏雪靴',typename='靴子',level=8,main={name='身法',value=24},ext1={name='闪避',value="
    "50},"
    "ext2={name='身法',value=50},ext3={name='速度',value=50},ext4={name='韧性',value=50},score=260,"
    "particle={value=3,max_value=8}}";
constexpr const char* WEAPON_DETAIL =
    "{ItemID=1001,short='青锋剑',typename='武器',level=30,main={name='攻击',value=186},ext1={name='臂力',"
    "value=12},"
    "ext2={name='身法',value=8},ext3={name='暴击',value=5},ext4={name='命中',value=9},particle={value=82,max_"
    "value=100}}";

// An unreadable text becomes an empty table without a word, so a slip in a record shows up later,
// as a missing item or value.
Value rec(const std::string& text) {
  return parsePayloadRecord(text).value_or(Value::table());
}

// A label's text with its colour, since the page tells gain from loss and enough from too little
// by colour.
struct shown {
  std::string text;
  int r, g, b;
};

class RefreshScreens : public screentest::ScreenFixture {
 protected:
  void SetUp() override {
    ScreenFixture::SetUp();
    enterStage();
    connect();
    itemCell::loadSheets();
    // The worn list goes in first, because the detail is added to the boots' record in it: the
    // proposal test reads ext1 back from the list as 50, though WORN has no ext1.
    playerData::getInstance().setEquipList(rec(WORN));
    playerData::getInstance().detailEquipInfo(rec(BOOTS_DETAIL));
  }
  std::string text(engine::Node* root, int tag) {
    auto* t = engine::findByTag<engine::Text>(root, tag);
    return t ? t->getString() : "<none>";
  }
  shown label(engine::Node* root, int tag) {
    auto* t = engine::findByTag<engine::Text>(root, tag);
    // -1 is no colour value, so a missing label can't match an expected one.
    if (!t) return {"<none>", -1, -1, -1};
    const auto c = t->getTextColor();
    return {t->getString(), c.r, c.g, c.b};
  }
  // The four values come in the order of EXT_VALUES, ext1 first, from whichever panel is asked
  // for.
  std::vector<std::string> extras(refreshLayer* page, int panelTag) {
    std::vector<std::string> out;
    for (int tag : itemDetailTags::EXT_VALUES) out.push_back(text(page->panel(panelTag), tag));
    return out;
  }
  // Opens the page by the request made for an item's detail, with the boots already chosen. An
  // empty table in its place stands for coming from the hub.
  refreshLayer* forBoots() {
    return open<refreshLayer>(equipShow::pageRequest(FLAG_EQUIP_REFRESH, rec(BOOTS_DETAIL)));
  }
};

void expectShown(const shown& got, const shown& want, const char* what) {
  EXPECT_EQ(got.text, want.text) << what;
  EXPECT_EQ(got.r, want.r) << what << " " << want.text;
  EXPECT_EQ(got.g, want.g) << what << " " << want.text;
  EXPECT_EQ(got.b, want.b) << what << " " << want.text;
}

TEST_F(RefreshScreens, FromThePopupTheBootsAreShownTwiceWithNoChangeAndQueried) {
  refreshLayer* page = forBoots();
  step(0);
  // On this path the item's detail is already known, so the page asks for an open proposal and not
  // for the detail.
  EXPECT_EQ(sent(), (std::vector<Msg>{{CMD_REFRESH_QUERY, "{itemid=1043}"}}));
  EXPECT_EQ(page->getSelectedId().asInt(), 1043);
  EXPECT_EQ(guideLog.front(), "layer refreshLayer");
  EXPECT_EQ(extras(page, refreshLayer::TAG_CURRENT), (std::vector<std::string>(4, "50")));
  // Before any proposal the preview repeats the saved values with a change of 0, and its score is
  // hidden.
  EXPECT_EQ(extras(page, refreshLayer::TAG_PREVIEW), (std::vector<std::string>(4, "50(0)")));
  EXPECT_EQ(text(page->panel(refreshLayer::TAG_CURRENT), itemDetailTags::SCORE), "260");
  EXPECT_FALSE(engine::findByTag(page->panel(refreshLayer::TAG_PREVIEW), itemDetailTags::SCORE)->isVisible());
  EXPECT_FALSE(engine::findByTag(page->getLayout(), refreshLayer::TAG_PREVIEW_COVER)->isVisible());
  // The marker stands on the boots.
  const engine::Vec2 at = engine::findByTag(page->getLayout(), refreshLayer::TAG_MARKER)->getPosition();
  // The marker is placed relative to the cell, by the same offset both ways, so the check holds
  // wherever the layout puts the boots.
  EXPECT_FLOAT_EQ(at.x, page->slotCell("Boots")->getPosition().x + 55.5f);
  EXPECT_FLOAT_EQ(at.y, page->slotCell("Boots")->getPosition().y + 55.5f);
}

TEST_F(RefreshScreens, AProposalShowsEachChangeAgainstTheSavedValues) {
  refreshLayer* page = forBoots();
  sent();
  deliver(CMD_EQUIP_REFRESH, "{itemid=1043,ext1=5,ext2=-3,ext3=0,ext4=12,particle={value=6,max_value=8}}");
  engine::Node* preview = page->panel(refreshLayer::TAG_PREVIEW);
  // The number in front is the saved value plus the change: 50 + 5 is 55 and 50 - 3 is 47. A gain
  // is green, a loss red and no change white.
  const shown want[] = {
      {"55(+5)", 0, 255, 0}, {"47(-3)", 255, 0, 0}, {"50(0)", 255, 255, 255}, {"62(+12)", 0, 255, 0}};
  for (std::size_t i = 0; i < 4; ++i)
    expectShown(label(preview, itemDetailTags::EXT_VALUES[i]), want[i], "first");
  // 6 of 8 is 75 percent; the particle comes from the proposal, not from the saved boots with 3 of
  // 8.
  EXPECT_EQ(text(preview, refreshLayer::TAG_QUALITY), "75.0%");
  EXPECT_TRUE(page->hasProposal());
  // The second proposal stands against the saved values too, not against the first one; the
  // current panel and the worn record keep the saved values.
  deliver(CMD_EQUIP_REFRESH, "{itemid=1043,ext1=-2,ext2=1,ext3=0,ext4=0}");
  // Counted from the first proposal, ext1 would be 55 - 2 = 53; from the saved value it is 48.
  EXPECT_EQ(extras(page, refreshLayer::TAG_PREVIEW),
            (std::vector<std::string>{"48(-2)", "51(+1)", "50(0)", "50(0)"}));
  EXPECT_EQ(extras(page, refreshLayer::TAG_CURRENT), (std::vector<std::string>(4, "50")));
  EXPECT_EQ(playerData::getInstance().equipList->get("Boots")["ext1"]["value"].asInt(), 50);
  // Only numbers count: a change that is no number leaves that attribute as saved.
  deliver(CMD_EQUIP_REFRESH, "{itemid=1043,ext1='x',ext2=4}");
  // ext3 and ext4 are absent from this reply and read as no change, just like the text in ext1.
  EXPECT_EQ(extras(page, refreshLayer::TAG_PREVIEW),
            (std::vector<std::string>{"50(0)", "54(+4)", "50(0)", "50(0)"}));
  EXPECT_EQ(sent(), std::vector<Msg>{});
}

TEST_F(RefreshScreens, RepliesForAnotherItemOrAForeignDetailAreIgnored) {
  refreshLayer* page = forBoots();
  // The weapon is given its full detail first, so its proposal is refused for naming another item
  // than the selected one and not for lack of values. Item 5555 is worn in no slot.
  playerData::getInstance().detailEquipInfo(rec(WEAPON_DETAIL));
  deliver(CMD_EQUIP_REFRESH, "{itemid=1001,ext1=5,ext2=5,ext3=5,ext4=5}");
  deliver(CMD_EQUIP_DETAIL, "{ItemID=5555,short='外人',ext1={value=1}}");
  EXPECT_FALSE(page->hasProposal());
  EXPECT_EQ(page->getSelectedId().asInt(), 1043);
  EXPECT_EQ(extras(page, refreshLayer::TAG_PREVIEW), (std::vector<std::string>(4, "50(0)")));
  // Save without a proposal sends nothing.
  sent();
  // The touch is still logged, so the button was reached and it was the missing proposal that held
  // the message back.
  tap(page->getLayout(), refreshLayer::TAG_SAVE);
  EXPECT_EQ(sent(), std::vector<Msg>{});
  EXPECT_EQ(guideLog.back(), "touch 1727");
}

TEST_F(RefreshScreens, TheCostsAreFixedAndColouredAgainstWhatThePlayerHas) {
  playerData& pd = playerData::getInstance();
  // Of the two stacks only the single item with SortIdx 200209 is counted as stones held; the 40
  // of the other must not turn up in the figure.
  pd.setItemList(rec("{item9={ItemID=9,SortIdx=200209,Count=1},item7={ItemID=7,SortIdx=200201,Count=40}}"));
  pd.propData.set("gold", Value(30));
  pd.propData.set("silver", Value(1000));
  refreshLayer* page = forBoots();
  engine::Node* cost = page->panel(refreshLayer::TAG_COST);
  EXPECT_EQ(text(cost, refreshLayer::TAG_STONES_HAVE), "(1)");
  EXPECT_EQ(text(cost, refreshLayer::TAG_GOLD_HAVE), "(30)");
  EXPECT_EQ(text(cost, refreshLayer::TAG_SILVER_HAVE), "(1000)");
  struct Case {
    int tag;
    shown want;
  };
  // Each cost is compared with what the player holds: 2 stones against 1 and 1250 silver against
  // 1000 are too much and red, while 1 stone and 25 gold of 30 can be paid and are green.
  const Case cases[] = {
      {refreshLayer::TAG_MASTER_STONES, {"×2", 255, 0, 0}},
      {refreshLayer::TAG_NORMAL_STONES, {"×1", 0, 255, 0}},
      {refreshLayer::TAG_MASTER_GOLD, {"×25", 0, 255, 0}},
      {refreshLayer::TAG_NORMAL_SILVER, {"×1250", 255, 0, 0}},
  };
  for (const Case& c : cases) expectShown(label(cost, c.tag), c.want, "cost");
}

TEST_F(RefreshScreens, TheButtonsSendTheirBodiesOnlyWithASelection) {
  refreshLayer* page = forBoots();
  sent();
  tap(page->getLayout(), refreshLayer::TAG_MASTER);
  // A second re-roll before the answer would lose the first proposal: it waits.
  tap(page->getLayout(), refreshLayer::TAG_NORMAL);
  // The two re-rolls share one command and differ by kind=1, which only the master one carries.
  // The normal tap left no message.
  EXPECT_EQ(sent(), (std::vector<Msg>{{CMD_EQUIP_REFRESH, "{ItemID=1043,kind=1}"}}));
  // The answer ends the waiting, so the next tap sends again.
  deliver(CMD_EQUIP_REFRESH, "{itemid=1043,ext1=1,ext2=1,ext3=1,ext4=1}");
  tap(page->getLayout(), refreshLayer::TAG_NORMAL);
  EXPECT_EQ(sent(), (std::vector<Msg>{{CMD_EQUIP_REFRESH, "{ItemID=1043}"}}));
  deliver(CMD_EQUIP_REFRESH, "{itemid=1043,ext1=2,ext2=2,ext3=2,ext4=2}");
  tap(page->getLayout(), refreshLayer::TAG_SAVE);
  EXPECT_EQ(sent(), (std::vector<Msg>{{CMD_EQUIP_REFRESH_SAVE, "{ItemID=1043}"}}));
  page->removeFromParent();
  // From the hub with an empty helmet slot nothing is selected: the three buttons send nothing.
  playerData::getInstance().setEquipList(rec("{Helmet={},Boots={ItemID=1043,type=9,level=8}}"));
  // The hub names no item and the page would start with the helmet, but that slot is empty. The
  // boots are worn and still aren't chosen in its place.
  page = open<refreshLayer>(Value::table());
  for (int tag : {refreshLayer::TAG_MASTER, refreshLayer::TAG_NORMAL, refreshLayer::TAG_SAVE})
    tap(page->getLayout(), tag);
  EXPECT_EQ(sent(), std::vector<Msg>{});
  tap(page->slotCell("Helmet"), itemCell::FRAME);
  EXPECT_EQ(tips(), std::vector<std::string>{EMPTY_SLOT_TIP});
  EXPECT_EQ(guideLog.back(), "touch 4183");
}

TEST_F(RefreshScreens, ASavedDetailResetsBothPanelsAndKeepsTheSlotsSpark) {
  playerData::getInstance().detailEquipInfo(rec(WEAPON_DETAIL));
  refreshLayer* page = open<refreshLayer>(equipShow::pageRequest(FLAG_EQUIP_REFRESH, rec(WEAPON_DETAIL)));
  // The node itself is kept for comparison: had the detail rebuilt the weapon's cell, the tag
  // would later lead to a different one. The saved detail carries no particle, and the spark has
  // to stay all the same.
  engine::Node* spark = engine::findByTag(page->slotCell("Weapon"), ITEM_PARTICLE_SPARK_TAG);
  ASSERT_NE(spark, nullptr);
  deliver(CMD_EQUIP_REFRESH, "{itemid=1001,ext1=3,ext2=3,ext3=3,ext4=3}");
  sent();
  // The saved values are the old ones plus the proposed 3: 12, 8, 5 and 9 become 15, 11, 8 and 12.
  // They are now the base, so the preview returns to a change of 0.
  deliver(CMD_EQUIP_DETAIL,
          "{ItemID=1001,level=30,ext1={name='臂力',value=15},ext2={name='身法',value=11},"
          "ext3={name='暴击',value=8},ext4={name='命中',value=12}}");
  EXPECT_FALSE(page->hasProposal());
  EXPECT_EQ(extras(page, refreshLayer::TAG_CURRENT), (std::vector<std::string>{"15", "11", "8", "12"}));
  EXPECT_EQ(extras(page, refreshLayer::TAG_PREVIEW),
            (std::vector<std::string>{"15(0)", "11(0)", "8(0)", "12(0)"}));
  EXPECT_EQ(engine::findByTag(page->slotCell("Weapon"), ITEM_PARTICLE_SPARK_TAG), spark);
  // No query on this path.
  EXPECT_EQ(sent(), std::vector<Msg>{});
  // Another worn item's detail selects it and empties what the weapon showed.
  deliver(CMD_EQUIP_DETAIL, "{ItemID=1021,short='镔铁盔',level=3,ext1={name='气血',value=60}}");
  EXPECT_EQ(page->getSelectedId().asInt(), 1021);
  // The helmet has a single extra, so the other three labels must be blank and not keep the
  // weapon's 11, 8 and 12.
  EXPECT_EQ(extras(page, refreshLayer::TAG_CURRENT), (std::vector<std::string>{"60", "", "", ""}));
}

TEST_F(RefreshScreens, FromTheHubTheHelmetIsAskedForAndWithoutTheListNothingIsSelected) {
  refreshLayer* page = open<refreshLayer>(Value::table());
  step(0);
  // From the hub only the worn record is known, so the detail is asked for first. Its arrival
  // selects the helmet and sends nothing further.
  EXPECT_EQ(sent(), (std::vector<Msg>{{CMD_EQUIP_DETAIL, "{ItemID=1021}"}}));
  deliver(CMD_EQUIP_DETAIL, "{ItemID=1021,short='镔铁盔',level=3,ext1={name='气血',value=60}}");
  EXPECT_EQ(page->getSelectedId().asInt(), 1021);
  EXPECT_EQ(sent(), std::vector<Msg>{});
  page->removeFromParent();
  // Without the worn list: the list is asked for, and its arrival selects nothing.
  playerData::resetForTesting();
  page = open<refreshLayer>(Value::table());
  // Without the worn list there are no slots to fill, so the layout waits for the reply.
  EXPECT_EQ(page->getLayout(), nullptr);
  EXPECT_EQ(sent(), (std::vector<Msg>{{CMD_EQUIP_LIST, "{}"}}));
  playerData::getInstance().setEquipList(rec(WORN));
  deliver(CMD_EQUIP_LIST, WORN);
  EXPECT_NE(page->getLayout(), nullptr);
  // The helmet is worn in this list as well, yet neither a selection nor a request for its detail
  // follows from the late arrival.
  EXPECT_FALSE(isItemId(page->getSelectedId()));
  EXPECT_EQ(sent(), std::vector<Msg>{});
}

}  // namespace
