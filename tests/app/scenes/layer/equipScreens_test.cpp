// The equipment page and the own-item popup on the stage scene over a scripted area server: what they
// send at construction with and without the player data's lists, the draw by mode and level, the
// lock, the actions, the slot taps and what the tutorial hears.
#include <gtest/gtest.h>

#include "../../ScreenFixture.h"
#include "app/common/cmd.h"
#include "app/common/constants.h"
#include "app/common/moduleRegistry.h"
#include "app/common/screenFactory.h"
#include "app/scenes/layer/equipLayer.h"
#include "app/scenes/layer/equipShow.h"
#include "app/scenes/layer/factory/refreshLayer.h"
#include "app/ui/equipSlots.h"
#include "app/ui/itemCell.h"
#include "app/ui/itemDetailPanel.h"
#include "engine/ui/Button.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/Text.h"

namespace {

using screentest::Msg;

// Three slots for three situations: the boots and the weapon are worn but carry no ext1, so their
// details still count as unknown, and the ring slot is an empty record.
constexpr const char* WORN =
    "{Boots={ItemID=1043,ImageIdx=81,bordercolor=3,Lock=0,type=9,level=8,particle={value=3,max_value=8}},"
    "Weapon={ItemID=1001,ImageIdx=11,bordercolor=5,Lock=0,type=2,level=30},Ring={}}";
// Adds ext1 to the boots of the worn list, which is what makes a worn item's detail known. The
// popup shows its exp=30 as "30/90" with the bar at 33.3 percent.
constexpr const char* BOOTS_DETAIL =
    "{ItemID=1043,short='踏雪靴',typename='靴子',level=8,exp=30,Lock=0,main={name='身法',value=24},"
    "ext1={name='闪避',value=6},particle={value=3,max_value=8},price=1200,score=260}";

// Text that does not parse becomes an empty table, so a typo in a test's record shows up as
// missing fields further on and not as a failure here.
Value rec(const std::string& text) {
  return parsePayloadRecord(text).value_or(Value::table());
}

// Tests place records in the player data or deliver server messages, then compare what the screens
// drew and sent. Reading sent() also empties it, so each comparison covers only the messages since
// the previous one.
class EquipScreens : public screentest::ScreenFixture {
 protected:
  // The stage, the connection and the cell sheets have to be ready before a test opens anything,
  // because opening a screen can already send a request and draw item cells.
  void SetUp() override {
    ScreenFixture::SetUp();
    enterStage();
    connect();
    itemCell::loadSheets();
  }
  std::string text(engine::Node* root, int tag) {
    auto* t = engine::findByTag<engine::Text>(root, tag);
    return t ? t->getString() : "<none>";
  }
  // A missing node counts as hidden, so a false result alone does not tell the two apart.
  bool visible(engine::Node* root, int tag) {
    engine::Node* n = engine::findByTag(root, tag);
    return n && n->isVisible();
  }
  // Returns the last popup listed on the current scene, or null when there is none. Callers assert
  // on it before they use its layout.
  equipShow* popup() {
    std::vector<equipShow*> shown = childrenOf<equipShow>(current());
    return shown.empty() ? nullptr : shown.back();
  }
  // The frame's name carries the id of the item in the slot, "0" when nothing is drawn there, and
  // a tap on the slot goes by that name.
  engine::Node* frameOf(equipLayer* page, const char* slot) {
    return engine::findByTag(page->slotCell(slot), itemCell::FRAME);
  }
  // Fills the cached list directly, without a server message, so that a test can choose whether a
  // page finds a list when it opens.
  void wornList(const std::string& list = WORN) { playerData::getInstance().setEquipList(rec(list)); }
};

TEST_F(EquipScreens, TheModeAndTheLevelDecideTheButtons) {
  struct Case {
    int flag;
    int level;
    bool enhance, refresh, broke, sell;
    const char* caption;
  };
  // Levels 46 and 47 lie on either side of the enhancement limit: a worn item loses only its
  // enhance button at 47, while the bag rows are the same at both levels.
  const Case cases[] = {
      {FLAG_EQUIP, 46, true, true, false, false, "卸 下"},
      {FLAG_EQUIP, 47, false, true, false, false, "卸 下"},
      {FLAG_PACKAGE, 46, false, false, true, true, "装 备"},
      {FLAG_PACKAGE, 47, false, false, true, true, "装 备"},
  };
  for (const Case& c : cases) {
    // One record serves both modes: ext1 makes it known as a worn item and short makes it known as
    // a bag item, so no row has to wait for a reply before its layout exists.
    const std::string record =
        "{ItemID=7,type=9,level=" + std::to_string(c.level) + ",short='靴',ext1={value=1}}";
    wornList("{Boots=" + record + "}");
    playerData::getInstance().setItemList(rec("{item7=" + record + "}"));
    equipShow* shown = open<equipShow>(stage, c.flag, Value(7));
    engine::Node* layout = shown->getLayout();
    ASSERT_NE(layout, nullptr);
    EXPECT_EQ(visible(layout, equipShow::TAG_ENHANCE), c.enhance) << c.flag << " " << c.level;
    EXPECT_EQ(visible(layout, equipShow::TAG_REFRESH), c.refresh);
    EXPECT_EQ(visible(layout, equipShow::TAG_BROKE), c.broke);
    EXPECT_EQ(visible(layout, equipShow::TAG_SELL), c.sell);
    EXPECT_EQ(text(layout, equipShow::TAG_WEAR_CAPTION), c.caption);
    // Each row opens its own popup, so the previous one is taken away first.
    shown->removeFromParent();
  }
  EXPECT_EQ(sent(), std::vector<Msg>{});  // every detail was known
}

TEST_F(EquipScreens, AKnownDetailDrawsAtOnceAndAnUnknownOneIsAskedFor) {
  wornList();
  playerData::getInstance().setItemList(
      rec("{item1={ItemID=2002,SortIdx=1,short='碧玉指环'},item2={ItemID=2003,SortIdx=2}}"));
  // Worn without ext1: asked for; bag with short alone: known.
  equipShow* worn = open<equipShow>(stage, FLAG_EQUIP, Value(1043));
  EXPECT_EQ(worn->getLayout(), nullptr);
  equipShow* bag = open<equipShow>(stage, FLAG_PACKAGE, Value(2002));
  EXPECT_NE(bag->getLayout(), nullptr);
  // The id goes through the parser because it does not fit an int. It is also above 2^53, so a
  // double could not hold it exactly, and the expected body below checks that all 18 digits
  // survive.
  equipShow* bagUnknown = open<equipShow>(stage, FLAG_PACKAGE, rec("{id=123456789012345678}")["id"]);
  EXPECT_EQ(sent(), (std::vector<Msg>{{CMD_EQUIP_DETAIL, "{ItemID=1043}"},
                                      {CMD_ITEM_DETAIL, "{ItemID=123456789012345678}"}}));
  // The layout is built only once the detail is there, so a popup that is still waiting has none.
  EXPECT_EQ(bagUnknown->getLayout(), nullptr);

  // Another item's detail is merged but not drawn; the popup's own is drawn, and a second reply
  // redraws the one layout.
  deliver(CMD_EQUIP_DETAIL, "{ItemID=1001,ext1={name='臂力',value=12}}");
  EXPECT_EQ(worn->getLayout(), nullptr);
  EXPECT_TRUE((*playerData::getInstance().equipList)["Weapon"].has("ext1"));
  deliver(CMD_EQUIP_DETAIL, BOOTS_DETAIL);
  ASSERT_NE(worn->getLayout(), nullptr);
  EXPECT_EQ(text(worn->getLayout(), itemDetailTags::NAME), "踏雪靴");
  // The bar is the same ratio as the label: 30 / 90 = 33.33 percent, within the tolerance of 0.1.
  EXPECT_EQ(text(worn->getLayout(), itemDetailTags::LUCK_LABEL), "30/90");
  EXPECT_NEAR(
      engine::findByTag<engine::LoadingBar>(worn->getLayout(), itemDetailTags::LUCK_BAR)->getPercent(), 33.3,
      0.1);
  EXPECT_EQ(text(worn->getLayout(), itemDetailTags::PRICE), "1200");
  EXPECT_EQ(text(worn->getLayout(), equipShow::TAG_LOCK_CAPTION), "锁 定");
  // This reply has only a few fields. A popup that loaded a new layout for it would count two
  // loads and hold three children.
  deliver(CMD_EQUIP_DETAIL, "{ItemID=1043,short='踏雪靴·改',level=9}");
  EXPECT_EQ(text(worn->getLayout(), itemDetailTags::NAME), "踏雪靴·改");
  EXPECT_EQ(worn->layoutLoads(), 1);
  EXPECT_EQ(childrenOf<engine::Node>(worn).size(), 2u);  // the mask and the one layout
}

TEST_F(EquipScreens, TheLockIsSentAsTheNewStateAndTheReplyForItsOwnItemSetsIt) {
  wornList();
  // With the detail merged beforehand the popup draws on opening; otherwise there would be no lock
  // button to tap yet.
  playerData::getInstance().detailEquipInfo(rec(BOOTS_DETAIL));
  equipShow* shown = open<equipShow>(stage, FLAG_EQUIP, Value(1043));
  engine::Node* layout = shown->getLayout();
  ASSERT_NE(layout, nullptr);
  tap(layout, equipShow::TAG_LOCK);
  tap(layout, equipShow::TAG_LOCK);  // the second press waits for the answer
  EXPECT_EQ(sent(), (std::vector<Msg>{{CMD_ITEM_LOCK, "{itemid=1043, kind=2, lock=1}"}}));
  // Another item's reply changes the player data only.
  deliver(CMD_ITEM_LOCK, "{itemid=1001,kind=2,lock=1}");
  // The popup matches the reply's itemid with its own item, so the weapon's reply leaves its state
  // at 0 although it is the same kind of message.
  EXPECT_EQ(shown->getLockState(), 0);
  EXPECT_EQ((*playerData::getInstance().equipList)["Weapon"]["Lock"].asInt(), 1);
  deliver(CMD_ITEM_LOCK, "{itemid=1043,kind=2,lock=1}");
  EXPECT_EQ(shown->getLockState(), 1);
  EXPECT_EQ(text(layout, equipShow::TAG_LOCK_CAPTION), "解 锁");
  // The lock mark is looked up inside the popup's own cell, since the caption and the mark are two
  // separate signs of the same state.
  EXPECT_TRUE(visible(engine::findByTag(layout, itemDetailTags::CELL), itemCell::LOCK));
  // The reply has ended the wait, so this press is sent again, now with the opposite state,
  // lock=0.
  tap(layout, equipShow::TAG_LOCK);
  EXPECT_EQ(sent(), (std::vector<Msg>{{CMD_ITEM_LOCK, "{itemid=1043, kind=2, lock=0}"}}));
  EXPECT_FALSE(playerData::getInstance().itemList.has_value());  // a bag is never made for it
}

TEST_F(EquipScreens, TheActionsSendTheirBodyAndClose) {
  wornList();
  playerData::getInstance().detailEquipInfo(rec(BOOTS_DETAIL));
  playerData::getInstance().setItemList(rec("{item1={ItemID=2002,SortIdx=1,short='指环',type=7}}"));
  struct Case {
    int flag;
    int id;
    int tag;
    std::vector<Msg> sent;
  };
  const Case cases[] = {
      {FLAG_EQUIP, 1043, equipShow::TAG_WEAR, {{CMD_EQUIP_TAKEOFF, "{ItemID=1043}"}}},
      {FLAG_PACKAGE, 2002, equipShow::TAG_WEAR, {{CMD_ITEM_EQUIP, "{ItemID=2002}"}}},
      {FLAG_PACKAGE, 2002, equipShow::TAG_BROKE, {{CMD_ITEM_BROKE, "{ItemID=2002}"}}},
      {FLAG_PACKAGE, 2002, equipShow::TAG_SELL, {{CMD_ITEM_SELL, "{ItemID=2002}"}}},
      // Enhance opens the enhancement page on the parent, which asks for its preview; re-roll opens
      // nothing while its page is not part of the build.
      {FLAG_EQUIP, 1043, equipShow::TAG_ENHANCE, {{CMD_EQUIP_UPGRADE_QUERY, "{ItemID=1043}"}}},
      {FLAG_EQUIP, 1043, equipShow::TAG_REFRESH, {{CMD_REFRESH_QUERY, "{itemid=1043}"}}},
      {FLAG_EQUIP, 1043, equipShow::TAG_CLOSE, {}},
  };
  // Every action closes its popup, also those that send nothing, so each row starts with no popup
  // on the stage. Comparing sent() per row keeps one action's message out of the next.
  for (const Case& c : cases) {
    equipShow* shown = open<equipShow>(stage, c.flag, Value(c.id));
    tap(shown->getLayout(), c.tag);
    EXPECT_TRUE(childrenOf<equipShow>(stage).empty()) << c.tag;
    EXPECT_EQ(sent(), c.sent) << c.tag;
  }
  // The last row taps the close button, so this is the touch the tutorial heard for it.
  EXPECT_EQ(guideLog.back(), "touch 775");
}

// The way leads from a slot tap through the popup's re-roll button. The page it opens must be a
// child of the equipment page and not of the popup, which goes away with the tap.
TEST_F(EquipScreens, EnhanceHandsACopyOfTheRecordToItsPageOnTheParent) {
  moduleRegistry::getInstance().registerModule("test/strongLayer",
                                               makeScreen<myLayer>(std::string("strongLayer")));
  wornList();
  playerData::getInstance().detailEquipInfo(rec(BOOTS_DETAIL));
  equipLayer* page = open<equipLayer>(stage);
  tap(page->slotCell("Boots"), itemCell::FRAME);
  ASSERT_NE(popup(), nullptr);
  tap(popup()->getLayout(), equipShow::TAG_REFRESH);
  ASSERT_EQ(childrenOf<refreshLayer>(page).size(), 1u);
  refreshLayer* reroll = childrenOf<refreshLayer>(page)[0];
  EXPECT_EQ(reroll->getFlag(), FLAG_EQUIP_REFRESH);
  EXPECT_EQ(reroll->getRecord()["short"].asString(), "踏雪靴");
  ASSERT_EQ(childrenOf<myLayer>(page).size(), 1u);
  // The page redraws its slots when the re-roll page goes: a level changed meanwhile shows.
  playerData::getInstance().changeEquip(rec("{ItemID=1043,type=9,level=11,bordercolor=3,ImageIdx=81}"));
  childrenOf<myLayer>(page)[0]->removeFromParent();
  step(0);
  step(0);
  int stars = 0;
  // Each visible star adds 1 to the sum, and level 11 has to give exactly 5.
  for (int tag : itemCell::STARS) stars += visible(page->slotCell("Boots"), tag);
  EXPECT_EQ(stars, 5);
  moduleRegistry::getInstance().unregisterModule("test/strongLayer");
}

TEST_F(EquipScreens, ThePageAsksForTheListAndDrawsFromTheCacheOrTheReply) {
  // No list cached: nothing drawn until the list; an attribute record first draws the sheet only.
  equipLayer* page = open<equipLayer>(stage);
  EXPECT_EQ(page->getLayout(), nullptr);
  // The reply that follows has an empty body, so the values on the sheet can only come from this
  // record in the player data.
  playerData::getInstance().setPropData(rec("{short='青云',gender=0,level=15,exp=35,next_exp=120}"));
  deliver(CMD_CHAR_ATTRIB, "{}");
  ASSERT_NE(page->getLayout(), nullptr);
  EXPECT_EQ(text(page->getLayout(), 1184), "青云");
  EXPECT_EQ(text(page->getLayout(), 1189), "35/120");
  EXPECT_EQ(text(page->getLayout(), equipLayer::TAG_GENDER), "");  // 0 leaves the layout's text
  // The sheet exists now but no list has arrived, so the slot still has the name of an empty one.
  EXPECT_EQ(frameOf(page, "Boots")->getName(), "0");
  wornList();
  deliver(CMD_EQUIP_LIST, WORN);
  EXPECT_EQ(frameOf(page, "Boots")->getName(), "1043");
  // Opening the page made this one request; neither of the two deliveries caused another.
  EXPECT_EQ(sent(), (std::vector<Msg>{{CMD_EQUIP_LIST, "{}"}}));

  // Cached: drawn at once, and still asked for.
  playerData::getInstance().setPropData(rec("{short='青云',gender=2}"));
  equipLayer* cached = open<equipLayer>(stage);
  ASSERT_NE(cached->getLayout(), nullptr);
  EXPECT_EQ(frameOf(cached, "Weapon")->getName(), "1001");
  EXPECT_EQ(text(cached->getLayout(), equipLayer::TAG_GENDER), "女");
  EXPECT_EQ(sent(), (std::vector<Msg>{{CMD_EQUIP_LIST, "{}"}}));
  // The page applies a worn item's lock itself; a bag item's lock is not its business.
  deliver(CMD_ITEM_LOCK, "{itemid=1043,kind=2,lock=1}");
  EXPECT_TRUE(visible(cached->slotCell("Boots"), itemCell::LOCK));
  // Same item id but kind=1, the bag. A page that looked at the id alone would clear the mark
  // here.
  deliver(CMD_ITEM_LOCK, "{itemid=1043,kind=1,lock=0}");
  EXPECT_TRUE(visible(cached->slotCell("Boots"), itemCell::LOCK));
}

TEST_F(EquipScreens, ASlotTapOpensThePopupOrSaysToEquipFirst) {
  wornList();
  equipLayer* page = open<equipLayer>(stage);
  // Drops the list request the page made on opening, so that the last check sees only the popup's
  // detail request.
  sent();
  struct Case {
    const char* name;
    bool opens;
  };
  // Neither "0" nor a name that is no number is an item id. The row that opens comes last, because
  // its popup stays and would be found by the rows after it.
  for (const Case& c : {Case{"0", false}, Case{"abc", false}, Case{"1043", true}}) {
    frameOf(page, "Boots")->setName(c.name);
    tap(page->slotCell("Boots"), itemCell::FRAME);
    EXPECT_EQ(popup() != nullptr, c.opens) << c.name;
    if (!c.opens) {
      ASSERT_FALSE(tips().empty());
      EXPECT_EQ(tips().back(), "请先到背包进行装备！") << c.name;
    }
  }
  EXPECT_EQ(popup()->getFlag(), FLAG_EQUIP);
  EXPECT_EQ(popup()->getItemId().asInt(), 1043);
  // The worn list has no ext1 for the boots, so the popup asks for the detail. The refused taps
  // sent nothing.
  EXPECT_EQ(sent(), (std::vector<Msg>{{CMD_EQUIP_DETAIL, "{ItemID=1043}"}}));
}

// The log is compared as a whole, so the order counts too: a touch is reported before the layer it
// opens. With the detail known beforehand the popup has its enhance button at once.
TEST_F(EquipScreens, TheTutorialSeesThePageThePopupAndTheTouches) {
  wornList();
  playerData::getInstance().detailEquipInfo(rec(BOOTS_DETAIL));
  equipLayer* page = open<equipLayer>(stage);
  tap(page->slotCell("Boots"), itemCell::FRAME);
  ASSERT_NE(popup(), nullptr);
  tap(popup()->getLayout(), equipShow::TAG_ENHANCE);
  EXPECT_EQ(guideLog,
            (std::vector<std::string>{"layer equipLayer", "touch 4183", "layer equipShow", "touch 9217",
                                      "layer strongLayer"}));
}

}  // namespace
