// The workshop hub and the enhancement page on the stage scene over a scripted area server: what the
// page asks at construction from the hub and from the own-item popup, the top level, the preview and
// its costs, the luck of an attempt, the success popup and the hub's crafts.
#include <gtest/gtest.h>

#include "../../ScreenFixture.h"
#include "app/common/cmd.h"
#include "app/common/constants.h"
#include "app/scenes/layer/equipShow.h"
#include "app/scenes/layer/factory/factoryLayer.h"
#include "app/scenes/layer/factory/refreshLayer.h"
#include "app/scenes/layer/factory/strongLayer.h"
#include "app/ui/equipSlots.h"
#include "app/ui/itemCell.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widget.h"

namespace {

using screentest::Msg;

// The list holds only the basic fields of each item, without short name, main or ext values. An
// item is fully known only after its detail has been added, and the empty Ring stands for a slot
// with nothing in it.
constexpr const char* WORN =
    "{Helmet={ItemID=1021,ImageIdx=31,bordercolor=2,Lock=0,type=4,level=3},"
    "Boots={ItemID=1043,ImageIdx=81,bordercolor=3,Lock=0,type=9,level=2},Ring={}}";
constexpr const char* HELMET_DETAIL =
    "{ItemID=1021,short='镔铁盔',typename='头盔',level=3,exp=20,main={name='防御',value=38},"
    "ext1={name='气血',value=60},ext5={value=20},score=220}";
// Level 2 with exp 20 is the starting point of the luck test, and the main value 24 is what the
// previews raise.
constexpr const char* BOOTS_DETAIL =
    "{ItemID=1043,short='踏雪靴',typename='靴子',level=2,exp=20,main={name='身法',value=24},"
    "ext1={name='闪避',value=6},score=260}";

// Unreadable text turns into an empty table without an error, so a broken literal looks like an
// empty reply.
Value rec(const std::string& text) {
  return parsePayloadRecord(text).value_or(Value::table());
}

// The pages are opened directly on the stage. The tests first fill the player data, then open a
// page, and compare the messages it sends with the exact list expected.
class StrongScreens : public screentest::ScreenFixture {
 protected:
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
  bool visible(engine::Node* root, int tag) {
    engine::Node* n = engine::findByTag(root, tag);
    return n && n->isVisible();
  }
  // Writes straight to the player data, without a message to the page. It replaces the whole list,
  // details included, so known() has to be called after it.
  void wornList(const std::string& list = WORN) { playerData::getInstance().setEquipList(rec(list)); }
  // Adds a detail to the worn item with the same ItemID, as if its reply had come before the page
  // was opened.
  void known(const char* detail) { playerData::getInstance().detailEquipInfo(rec(detail)); }
  // An empty request is how the hub opens the page: no flag and no item, so the page falls back on
  // the helmet.
  strongLayer* fromHub() { return open<strongLayer>(Value::table()); }
  // The bar's percent is exp over the amount needed at the item's level, so 20 of 90 reads about
  // 22.2.
  float luck(strongLayer* page) {
    return engine::findByTag<engine::LoadingBar>(page->getLayout(), strongLayer::TAG_LUCK_BAR)->getPercent();
  }
  engine::Widget* enhance(strongLayer* page) {
    return engine::findByTag<engine::Widget>(page->getLayout(), strongLayer::TAG_ENHANCE);
  }
};

TEST_F(StrongScreens, FromTheHubTheHelmetIsSelectedOrAskedFor) {
  wornList();
  known(HELMET_DETAIL);
  strongLayer* page = fromHub();
  step(0);
  // The detail is already there, so the page goes straight to the preview query and does not ask
  // for the detail again.
  EXPECT_EQ(sent(), (std::vector<Msg>{{CMD_EQUIP_UPGRADE_QUERY, "{ItemID=1021}"}}));
  EXPECT_EQ(text(engine::findByTag(page->getLayout(), strongLayer::TAG_CURRENT), 222), "镔铁盔");
  EXPECT_EQ(guideLog.front(), "layer strongLayer");
  page->removeFromParent();
  // Without the helmet's detail, the detail first; its reply selects it and asks for the preview.
  playerData::getInstance().setEquipList(rec(WORN));
  page = fromHub();
  step(0);
  EXPECT_EQ(sent(), (std::vector<Msg>{{CMD_EQUIP_DETAIL, "{ItemID=1021}"}}));
  deliver(CMD_EQUIP_DETAIL, HELMET_DETAIL);
  step(0);
  EXPECT_EQ(sent(), (std::vector<Msg>{{CMD_EQUIP_UPGRADE_QUERY, "{ItemID=1021}"}}));
  EXPECT_EQ(page->getSelectedId().asInt(), 1021);
}

TEST_F(StrongScreens, AnEmptyHelmetSlotSelectsNothingAndEnhanceSendsNothing) {
  wornList("{Helmet={},Boots={ItemID=1043,type=9,level=2}}");
  strongLayer* page = fromHub();
  app().tapNode(enhance(page));
  step(0);
  // Covers the opening as well as the tap: with no helmet to fall back on, the page asks nothing,
  // and it does not move on to the boots.
  EXPECT_EQ(sent(), std::vector<Msg>{});
  // An empty slot's tap shows the tip; the boots' tap asks for their detail.
  tap(page->slotCell("Helmet"), itemCell::FRAME);
  EXPECT_EQ(tips(), std::vector<std::string>{EMPTY_SLOT_TIP});
  tap(page->slotCell("Boots"), itemCell::FRAME);
  step(0);
  EXPECT_EQ(sent(), (std::vector<Msg>{{CMD_EQUIP_DETAIL, "{ItemID=1043}"}}));
}

TEST_F(StrongScreens, WithoutTheWornListThePageAsksForIt) {
  strongLayer* page = fromHub();
  step(0);
  EXPECT_EQ(page->getLayout(), nullptr);
  EXPECT_EQ(sent(), (std::vector<Msg>{{CMD_EQUIP_LIST, "{}"}}));
  // The list is in the player data before the reply is delivered, so it is there when the page
  // builds its layout.
  wornList();
  deliver(CMD_EQUIP_LIST, WORN);
  step(0);
  EXPECT_NE(page->getLayout(), nullptr);
  EXPECT_EQ(sent(), (std::vector<Msg>{{CMD_EQUIP_DETAIL, "{ItemID=1021}"}}));
}

TEST_F(StrongScreens, FromThePopupTheBootsAreSelectedAndMarked) {
  wornList();
  known(HELMET_DETAIL);
  known(BOOTS_DETAIL);
  // The request carries the flag and the item, as the own-item popup makes it. The item overrides
  // the helmet, although the helmet's detail is known too.
  strongLayer* page =
      open<strongLayer>(equipShow::pageRequest(FLAG_EQUIP_UPGRADE, rec(BOOTS_DETAIL)));
  step(0);
  EXPECT_EQ(page->getFlag(), FLAG_EQUIP_UPGRADE);
  EXPECT_EQ(sent(), (std::vector<Msg>{{CMD_EQUIP_UPGRADE_QUERY, "{ItemID=1043}"}}));
  engine::Node* cell = page->slotCell("Boots");
  const engine::Vec2 at = engine::findByTag(page->getLayout(), strongLayer::TAG_MARKER)->getPosition();
  // The marker is placed 55.5 units right of and above the cell's own position, so it depends on
  // which cell is selected.
  EXPECT_FLOAT_EQ(at.x, cell->getPosition().x + 55.5f);
  EXPECT_FLOAT_EQ(at.y, cell->getPosition().y + 55.5f);
  // A tap on the selected slot does nothing; enhance sends the one attempt.
  tap(cell, itemCell::FRAME);
  app().tapNode(enhance(page));
  step(0);
  // One message for two taps: the tap on the slot already selected must not ask for its detail or
  // its preview again.
  EXPECT_EQ(sent(), (std::vector<Msg>{{CMD_EQUIP_UPGRADE, "{ItemID=1043}"}}));
}

TEST_F(StrongScreens, TheTopLevelGreysEnhanceAndCoversThePreview) {
  // 47 is the top level. The pair checks both sides of the limit: at 46 the button works and the
  // preview is open, at 47 the button is off and the cover is on.
  for (int level : {46, 47}) {
    const std::string worn = "{Boots={ItemID=1043,type=9,level=" + std::to_string(level) + "}}";
    wornList(worn);
    known(("{ItemID=1043,short='靴',level=" + std::to_string(level) + ",ext1={value=1}}").c_str());
    strongLayer* page = open<strongLayer>(equipShow::pageRequest(FLAG_EQUIP_UPGRADE, rec("{ItemID=1043}")));
    EXPECT_EQ(enhance(page)->isEnabled(), level < 47) << level;
    EXPECT_EQ(visible(engine::findByTag(page->getLayout(), strongLayer::TAG_PREVIEW), strongLayer::TAG_COVER),
              level >= 47)
        << level;
    page->removeFromParent();
  }
}

TEST_F(StrongScreens, ThePreviewRaisesTheLevelAndColoursTheCosts) {
  wornList();
  known(BOOTS_DETAIL);
  // The stock of stones is found by this SortIdx, and its Count of 2 is the number shown in
  // brackets beside the cost.
  playerData::getInstance().setItemList(rec("{item7={ItemID=7,SortIdx=200201,Count=2}}"));
  playerData::getInstance().propData.set("silver", Value(5000));
  strongLayer* page = open<strongLayer>(equipShow::pageRequest(FLAG_EQUIP_UPGRADE, rec(BOOTS_DETAIL)));
  deliver(CMD_EQUIP_UPGRADE_QUERY,
          "{ItemID=1043,main={name='身法',value=29},bill={name='强化石',count=3},money={name='银两',count=1500}}");
  engine::Node* preview = engine::findByTag(page->getLayout(), strongLayer::TAG_PREVIEW);
  EXPECT_EQ(text(preview, 238), "29");
  EXPECT_NE(text(preview, 236).find("靴子"), std::string::npos);
  EXPECT_FALSE(visible(preview, 237));
  engine::Node* cost = engine::findByTag(page->getLayout(), strongLayer::TAG_COST);
  EXPECT_EQ(text(cost, 470), "(2)");
  EXPECT_EQ(text(cost, 471), "(5000)");
  EXPECT_EQ(text(cost, 1121), "×3");
  EXPECT_EQ(text(cost, 1123), "×1500");
  // The colour compares stock with need: 2 stones against 3 is too few and turns red, 5000 silver
  // against 1500 is enough and turns green.
  const auto red = engine::findByTag<engine::Text>(cost, 1121)->getTextColor();
  const auto green = engine::findByTag<engine::Text>(cost, 1123)->getTextColor();
  EXPECT_EQ(red.r, 255);
  EXPECT_EQ(red.g, 0);
  EXPECT_EQ(green.g, 255);
  EXPECT_EQ(green.r, 0);
  // A preview without ItemID is ignored.
  deliver(CMD_EQUIP_UPGRADE_QUERY, "{bill={name='强化石',count=1}}");
  // Had the reply been used, the label would read ×1.
  EXPECT_EQ(text(cost, 1121), "×3");
}

TEST_F(StrongScreens, AFailedAttemptMovesTheLuckAndASuccessOpensThePopup) {
  wornList();
  known(BOOTS_DETAIL);
  strongLayer* page = open<strongLayer>(equipShow::pageRequest(FLAG_EQUIP_UPGRADE, rec(BOOTS_DETAIL)));
  EXPECT_NEAR(luck(page), 22.2f, 0.1f);  // level 2: L = 90
  // The failed attempt raises exp from 20 to 40 of 90, or 44.4 percent. The level stays, and
  // success=0 must not open the popup.
  deliver(CMD_EQUIP_DETAIL, "{ItemID=1043,level=2,exp=40,success=0}");
  EXPECT_NEAR(luck(page), 44.4f, 0.1f);
  EXPECT_EQ(text(page->getLayout(), strongLayer::TAG_LUCK_LABEL), "40/90");
  EXPECT_TRUE(childrenOf<strongSuccess>(page).empty());
  // A detail of an item not worn changes nothing.
  deliver(CMD_EQUIP_DETAIL, "{ItemID=5555,level=2,exp=80}");
  EXPECT_NEAR(luck(page), 44.4f, 0.1f);
  deliver(CMD_EQUIP_DETAIL,
          "{ItemID=1043,level=3,exp=0,success=1,ext1={value=6},ext2={value=4},ext3={value=0},ext4={value=0},"
          "ext5={value=40}}");
  std::vector<strongSuccess*> popups = childrenOf<strongSuccess>(page);
  ASSERT_EQ(popups.size(), 1u);
  // The values ext1 to ext4 add up to 6+4+0+0=10, a quarter of the 40 in ext5.
  EXPECT_EQ(text(popups[0]->getLayout(), strongLayer::TAG_QUALITY), "25.0%");
  EXPECT_EQ(guideLog.back(), "layer strongSuccess");
  EXPECT_EQ(page->getLevel(), 3);
  // The flag belongs to one reply only. Kept in the worn item, it would make a later detail look
  // like another success.
  EXPECT_FALSE(playerData::getInstance().equipList->get("Boots").has("success"));
  tap(popups[0]->getLayout(), strongSuccess::TAG_OK);
  EXPECT_TRUE(childrenOf<strongSuccess>(page).empty());
}

TEST_F(StrongScreens, AListKeepsTheSelectionAndOnlyTheSelectedItemsAnswersCount) {
  wornList();
  known(HELMET_DETAIL);
  known(BOOTS_DETAIL);
  strongLayer* page = open<strongLayer>(equipShow::pageRequest(FLAG_EQUIP_UPGRADE, rec(BOOTS_DETAIL)));
  deliver(CMD_EQUIP_UPGRADE_QUERY, "{ItemID=1043,main={name='身法',value=29},bill={name='强化石',count=3}}");
  sent();
  // A list asks for no helmet while the boots are selected.
  deliver(CMD_EQUIP_LIST, WORN);
  EXPECT_EQ(sent(), std::vector<Msg>{});
  EXPECT_EQ(page->getSelectedId().asInt(), 1043);
  // A late preview of another item is not drawn; a reply without costs leaves the cost labels.
  engine::Node* preview = page->panel(strongLayer::TAG_PREVIEW);
  deliver(CMD_EQUIP_UPGRADE_QUERY, "{ItemID=1021,main={name='防御',value=43},bill={name='强化石',count=9}}");
  EXPECT_EQ(text(preview, 238), "29");
  // This reply has a new main value but no bill or money: the value moves on to 30 while the cost
  // from the first reply stays.
  deliver(CMD_EQUIP_UPGRADE_QUERY, "{ItemID=1043,main={name='身法',value=30}}");
  EXPECT_EQ(text(preview, 238), "30");
  EXPECT_EQ(text(page->panel(strongLayer::TAG_COST), strongLayer::TAG_STONE_NEED), "×3");
  // One attempt until the item's detail comes; a detail without success opens no popup.
  app().tapNode(enhance(page));
  // The second tap falls while the first attempt is unanswered, so it must send nothing.
  app().tapNode(enhance(page));
  step(0);
  EXPECT_EQ(sent(), (std::vector<Msg>{{CMD_EQUIP_UPGRADE, "{ItemID=1043}"}}));
  // This answer does two things: it opens the popup and frees the button for the next attempt. The
  // reply after it carries no success, so the count of popups stays at one.
  deliver(CMD_EQUIP_DETAIL, "{ItemID=1043,level=3,exp=0,success=1}");
  deliver(CMD_EQUIP_DETAIL, "{ItemID=1043,level=3,exp=20}");
  EXPECT_EQ(childrenOf<strongSuccess>(page).size(), 1u);
  // The popup is removed before the button beneath it is tapped again.
  childrenOf<strongSuccess>(page)[0]->removeFromParent();
  sent();
  app().tapNode(enhance(page));
  step(0);
  EXPECT_EQ(sent(), (std::vector<Msg>{{CMD_EQUIP_UPGRADE, "{ItemID=1043}"}}));
  // The marker follows a selection made by a detail reply.
  deliver(CMD_EQUIP_DETAIL, HELMET_DETAIL);
  const engine::Vec2 at = engine::findByTag(page->getLayout(), strongLayer::TAG_MARKER)->getPosition();
  EXPECT_FLOAT_EQ(at.x, page->slotCell("Helmet")->getPosition().x + 55.5f);
}

TEST_F(StrongScreens, TheHubOpensItsCraftsAndDrugMakingFromLevel12) {
  wornList();
  factoryLayer* hub = open<factoryLayer>();
  EXPECT_FALSE(visible(hub->getLayout(), TAG_HELP));
  tap(hub->getLayout(), factoryLayer::TAG_STRONG);
  ASSERT_EQ(childrenOf<strongLayer>(hub).size(), 1u);
  childrenOf<strongLayer>(hub)[0]->removeFromParent();  // a modal page: it takes the hub's touches
  // One level below the limit of 12, so the tap gives the tip and not the page.
  playerData::getInstance().propData.set("level", Value(11));
  tap(hub->getLayout(), factoryLayer::TAG_REFINE);
  EXPECT_EQ(tips(), std::vector<std::string>{"12级开放炼制!"});
  // The re-roll button reports its touch before the page it opens announces itself.
  guideLog.clear();
  // The log was cleared just before, so it holds this tap alone and its order can be compared
  // exactly.
  tap(hub->getLayout(), factoryLayer::TAG_REFRESH);
  EXPECT_EQ(guideLog, (std::vector<std::string>{"touch 9245", "layer refreshLayer"}));
  ASSERT_EQ(childrenOf<refreshLayer>(hub).size(), 1u);
  childrenOf<refreshLayer>(hub)[0]->removeFromParent();
  // Held here: the exit removes the hub, which would otherwise go when the touch ends.
  engine::Ref<factoryLayer> held(hub);
  tap(hub->getLayout(), TAG_EXIT);
  EXPECT_EQ(held->getParent(), nullptr);
}

}  // namespace
