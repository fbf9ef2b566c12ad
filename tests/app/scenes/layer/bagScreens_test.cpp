// The bag page and the material popup on the stage scene over a scripted area server: the two tabs
// drawn from the bag list, the taps, the popup's draw and buttons, and how list messages, lock
// replies and the popup's close redraw the page.
#include <gtest/gtest.h>

#include "ItemScreenFixture.h"
#include "../MainFixture.h"
#include "app/common/cmd.h"
#include "app/common/constants.h"
#include "app/scenes/layer/equipShow.h"
#include "app/scenes/layer/hallLayer.h"
#include "app/scenes/layer/materialShow.h"
#include "app/scenes/layer/packageLayer.h"
#include "app/ui/itemCell.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace {

using screentest::Msg;
using screentest::rec;

// Five materials and three pieces, out of bag order.
constexpr const char* BAG =
    "{item1={ItemID=2201,SortIdx=300001,ImageIdx=111,bordercolor=1,Count=12,Lock=0},"
    "item2={ItemID=2001,SortIdx=100051,ImageIdx=51,bordercolor=2,Count=1,Lock=0,type=6,level=8,"
    "particle={value=3,max_value=8}},"
    "item3={ItemID=2101,SortIdx=200201,ImageIdx=101,bordercolor=2,Count=1,Lock=0},"
    "item4={ItemID=2002,SortIdx=100061,ImageIdx=61,bordercolor=4,Lock=1,type=7},"
    "item5={ItemID=2102,SortIdx=200202,ImageIdx=102,bordercolor=2,Lock=0},"
    "item6={ItemID=2109,SortIdx=200209,ImageIdx=109,bordercolor=3,Count=6,Lock=0},"
    "item7={ItemID=2003,SortIdx=100012,ImageIdx=12,bordercolor=2,Count=1,Lock=0,type=2,level=0},"
    "item8={ItemID=2401,SortIdx=400001,ImageIdx=131,bordercolor=2,Count=4,Lock=0}}";

// A test plays both sides of the server by hand: it changes the list in playerData, then delivers
// the message that tells the screens. The list messages here have empty or partial bodies, so the
// page has to draw from playerData, and the data must be changed before the delivery.
class BagScreens : public screentest::ItemScreenFixture {
 protected:
  // Replaces the stored list without telling a page. A page that is already open learns of it
  // through a delivered list message.
  void bag(const std::string& list = BAG) { playerData::getInstance().setItemList(rec(list)); }
  // A bag of one material with its detail known.
  void oneMaterial(const std::string& fields) {
    // The fields are pasted straight behind price=50 in the same record, so a non-empty argument
    // has to begin with a comma: ",Count=12" gives "price=50,Count=12}}". As short and price are
    // already there, the popup draws without asking for the detail.
    bag("{item1={ItemID=2201,SortIdx=300001,ImageIdx=111,bordercolor=1,short='金创药',price=50" + fields +
        "}}");
  }
  // A cell keeps its item's id as the name of its frame node, which is also what a tap reads.
  // Tests therefore compare ids as text and can spoil a cell by renaming its frame.
  std::string cellId(packageLayer* page, int n) {
    return engine::findByTag(page->cell(n), itemCell::FRAME)->getName();
  }
  // Cells are numbered from 1 and unused ones are hidden, not removed, so the count adds
  // isVisible() as 0 or 1 over the fixed number of cells.
  int shownCells(packageLayer* page) {
    int shown = 0;
    for (int n = 1; n <= packageLayer::CELLS; ++n) shown += page->cell(n)->isVisible();
    return shown;
  }
  void tapCell(packageLayer* page, int n) { tap(page->cell(n), itemCell::FRAME); }
  // The popup is a child of the page, and nullptr means that none is open. The pointer is borrowed
  // from the scene tree, so fetch it again after anything that closes the popup.
  materialShow* popupOf(packageLayer* page) {
    std::vector<materialShow*> shown = childrenOf<materialShow>(page);
    return shown.empty() ? nullptr : shown.back();
  }
  // The use buttons shown, as "one ten all".
  std::string useButtons(materialShow* popup) {
    // The words follow the order of this table, not the positions on the screen, so a result
    // compares as one string. An empty string means that no use button shows.
    std::string out;
    const std::pair<int, const char*> buttons[] = {{materialShow::TAG_USE_ONE, "one"},
                                                   {materialShow::TAG_USE_TEN, "ten"},
                                                   {materialShow::TAG_USE_ALL, "all"}};
    for (auto [tag, name] : buttons)
      if (visible(popup->getLayout(), tag)) out += out.empty() ? name : std::string(" ") + name;
    return out;
  }
  // The selected tab is told by its button's normal image, SHOWN_TAB or OTHER_TAB.
  std::string tabImage(packageLayer* page, int tag) {
    return engine::findByTag<engine::Button>(page->getLayout(), tag)->getNormalImage();
  }
};

TEST_F(BagScreens, EachTabShowsItsRecordsInBagOrderAndHidesTheRestOfTheCells) {
  bag();
  packageLayer* page = open<packageLayer>(nullptr);
  ASSERT_NE(page->getLayout(), nullptr);
  // The page asks for the list on opening although a bag is already stored, and it draws the
  // stored one without waiting for the answer.
  EXPECT_EQ(sent(), (std::vector<Msg>{{CMD_ITEM_LIST, "{}"}}));
  EXPECT_FALSE(visible(page->getLayout(), TAG_HELP));
  // Materials: 2101, 2102, 2109, 2201, 2401 in cells 1 to 5; a count of 1 writes nothing, none
  // leaves the label hidden.
  EXPECT_EQ(shownCells(page), 5);
  const char* materials[] = {"2101", "2102", "2109", "2201", "2401"};
  // The order comes from SortIdx: 200201, 200202, 200209, 300001, 400001. BAG lists 2201 first, so
  // a page that kept the list's order would fail here.
  for (int n = 1; n <= 5; ++n) EXPECT_EQ(cellId(page, n), materials[n - 1]) << n;
  EXPECT_TRUE(visible(page->cell(1), itemCell::COUNT));
  // Item 2101 has Count=1, so its label is visible but empty, while 2102 has no Count at all and
  // its label is hidden.
  EXPECT_EQ(text(page->cell(1), itemCell::COUNT), "");
  EXPECT_FALSE(visible(page->cell(2), itemCell::COUNT));
  EXPECT_EQ(text(page->cell(4), itemCell::COUNT), "x12");
  EXPECT_EQ(tabImage(page, packageLayer::TAG_MATERIALS), packageLayer::SHOWN_TAB);

  tap(page->getLayout(), packageLayer::TAG_EQUIPMENT);
  EXPECT_EQ(page->shownTab(), packageLayer::EQUIPMENT);
  EXPECT_EQ(tabImage(page, packageLayer::TAG_MATERIALS), packageLayer::OTHER_TAB);
  EXPECT_EQ(tabImage(page, packageLayer::TAG_EQUIPMENT), packageLayer::SHOWN_TAB);
  EXPECT_EQ(shownCells(page), 3);
  // SortIdx 100012, 100051 and 100061 put 2003 before 2001, so sorting by ItemID would not pass.
  EXPECT_EQ(cellId(page, 1), "2003");
  EXPECT_EQ(cellId(page, 2), "2001");
  EXPECT_EQ(cellId(page, 3), "2002");
  // Stars by level (8 gives 2), the effect only with level and particle, the lock mark.
  EXPECT_TRUE(visible(page->cell(2), itemCell::STARS[1]));
  // STARS is indexed from 0, so the two stars of level 8 are entries 0 and 1, and entry 2 is the
  // first hidden one. Cell 3 holds 2002, which has no level and thus no star.
  EXPECT_FALSE(visible(page->cell(2), itemCell::STARS[2]));
  EXPECT_FALSE(visible(page->cell(3), itemCell::STARS[0]));
  EXPECT_EQ(page->cell(3)->getChildByTag(88), nullptr);
  EXPECT_TRUE(visible(page->cell(3), itemCell::LOCK));
  EXPECT_FALSE(visible(page->cell(3), itemCell::COUNT));

  // The shown tab again does nothing; back to materials draws them again.
  const int draws = page->draws();
  tap(page->getLayout(), packageLayer::TAG_EQUIPMENT);
  EXPECT_EQ(page->draws(), draws);
  tap(page->getLayout(), packageLayer::TAG_MATERIALS);
  EXPECT_EQ(shownCells(page), 5);
  // The equipment tab filled three cells and hid this one, so both its visibility and its count
  // have to be restored by the redraw.
  EXPECT_EQ(text(page->cell(4), itemCell::COUNT), "x12");
  EXPECT_EQ(guideLog, std::vector<std::string>{"layer packageLayer"});  // cells and tabs tell nothing
}

TEST_F(BagScreens, FortyMaterialsShowTheFirstThirtyTwoInBagOrder) {
  std::string list = "{";
  // The records are written from 40 down to 1, against their SortIdx, so the page must sort before
  // it cuts. Cutting first would keep 3009 to 3040 in place of 3001 to 3032.
  for (int i = 40; i >= 1; --i)
    list += "item" + std::to_string(i) + "={ItemID=" + std::to_string(3000 + i) +
            ",SortIdx=" + std::to_string(i) + ",ImageIdx=101,bordercolor=1,Count=2},";
  bag(list + "}");
  packageLayer* page = open<packageLayer>(nullptr);
  EXPECT_EQ(shownCells(page), 32);
  EXPECT_EQ(cellId(page, 1), "3001");
  EXPECT_EQ(cellId(page, 32), "3032");
}

TEST_F(BagScreens, WithoutABagThePageAsksAndDrawsOnTheFirstList) {
  packageLayer* page = open<packageLayer>(nullptr);
  EXPECT_EQ(sent(), (std::vector<Msg>{{CMD_ITEM_LIST, "{}"}}));
  deliver(CMD_ITEM_ADD, "{ItemID=1}");  // before the layout: nothing drawn
  EXPECT_EQ(page->getLayout(), nullptr);
  // The message below has an empty body, so the bag must be stored before it arrives.
  bag();
  deliver(CMD_ITEM_LIST, "{}");
  ASSERT_NE(page->getLayout(), nullptr);
  EXPECT_EQ(shownCells(page), 5);
  // A single draw shows that the earlier add message was not counted as one either.
  EXPECT_EQ(page->draws(), 1);
}

TEST_F(BagScreens, ATapOpensThePopupOfItsKindOrSaysTheItemMayNotExist) {
  bag();
  packageLayer* page = open<packageLayer>(nullptr);
  // Reading the sent messages also empties their log, so this call drops the opening request and
  // later checks see new messages alone.
  sent();
  // A name that is no number stands for a cell without a usable id. The tap then gives a tip,
  // opens no popup and sends nothing. The empty name below takes the same path on the other tab.
  engine::findByTag(page->cell(1), itemCell::FRAME)->setName("abc");
  tapCell(page, 1);
  ASSERT_EQ(tips().size(), 1u);
  EXPECT_EQ(tips().back(), "可能不存在该材料！");
  EXPECT_FALSE(page->isMaterial());
  tap(page->getLayout(), packageLayer::TAG_EQUIPMENT);
  engine::findByTag(page->cell(1), itemCell::FRAME)->setName("");
  tapCell(page, 1);
  EXPECT_EQ(tips().back(), "可能不存在该装备！");
  EXPECT_EQ(sent(), std::vector<Msg>{});
  // An equipment cell opens the own-item popup in bag mode on the current scene.
  tapCell(page, 2);
  // The equipment popup hangs on the current scene, unlike the material popup, which is a child of
  // the page. Looking under the page would find nothing.
  std::vector<equipShow*> shown = childrenOf<equipShow>(current());
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0]->getFlag(), FLAG_PACKAGE);
  EXPECT_EQ(shown[0]->getItemId().asInt(), 2001);
  EXPECT_EQ(sent(), (std::vector<Msg>{{CMD_ITEM_DETAIL, "{ItemID=2001}"}}));
}

TEST_F(BagScreens, ARedrawNeverDoublesACellsTap) {
  bag();
  packageLayer* page = open<packageLayer>(nullptr);
  // Each round redraws the page three times, by the list message and by the two tab changes. If a
  // draw added one more tap handler to a cell, the single tap below would open several popups and
  // send several requests.
  for (int i = 0; i < 3; ++i) {
    deliver(CMD_ITEM_LIST, "{}");
    tap(page->getLayout(), packageLayer::TAG_EQUIPMENT);
    tap(page->getLayout(), packageLayer::TAG_MATERIALS);
  }
  sent();
  tapCell(page, 4);
  EXPECT_EQ(childrenOf<materialShow>(page).size(), 1u);
  EXPECT_EQ(sent(), (std::vector<Msg>{{CMD_ITEM_DETAIL, "{ItemID=2201}"}}));
}

TEST_F(BagScreens, ThePopupAsksForAnUnknownDetailAndDrawsOnlyItsOwn) {
  bag();
  packageLayer* page = open<packageLayer>(nullptr);
  sent();
  tapCell(page, 4);
  materialShow* popup = popupOf(page);
  ASSERT_NE(popup, nullptr);
  EXPECT_TRUE(page->isMaterial());
  EXPECT_EQ(sent(), (std::vector<Msg>{{CMD_ITEM_DETAIL, "{ItemID=2201}"}}));
  EXPECT_EQ(guideLog.back(), "layer materialShow");
  EXPECT_TRUE(visible(popup->getLayout(), materialShow::TAG_WAITING));
  EXPECT_EQ(useButtons(popup), "");
  // The reply is for 2101 while the popup shows 2201. It must leave the name empty and the waiting
  // mark on, since a late reply for another item can arrive at any time.
  deliver(CMD_ITEM_DETAIL, "{ItemID=2101,short='强化石',CanUse=1}");
  EXPECT_EQ(text(popup->getLayout(), materialShow::TAG_NAME), "");
  EXPECT_TRUE(visible(popup->getLayout(), materialShow::TAG_WAITING));
  deliver(CMD_ITEM_DETAIL, "{ItemID=2201,short='金创药',long='伤药',price=50,Count=12,CanUse=1,Lock=0}");
  EXPECT_FALSE(visible(popup->getLayout(), materialShow::TAG_WAITING));
  EXPECT_EQ(text(popup->getLayout(), materialShow::TAG_NAME), "金创药");
  EXPECT_EQ(text(popup->getLayout(), materialShow::TAG_DESCRIPTION), "伤药");
  EXPECT_EQ(text(popup->getLayout(), materialShow::TAG_PRICE), "50银两");
  EXPECT_EQ(text(engine::findByTag(popup->getLayout(), materialShow::TAG_CELL), itemCell::COUNT), "x12");
  EXPECT_EQ(text(popup->getLayout(), materialShow::TAG_LOCK_CAPTION), "锁 定");
  // A Count of 12 with CanUse present offers one and ten. The use-all button takes the place of
  // ten for the small stacks in the next test.
  EXPECT_EQ(useButtons(popup), "one ten");
  // Its cell shows no stars.
  for (int tag : itemCell::STARS)
    EXPECT_FALSE(visible(engine::findByTag(popup->getLayout(), materialShow::TAG_CELL), tag));
  // Drawing the reply must not ask for the detail again, or request and reply would go round
  // without end.
  EXPECT_EQ(sent(), std::vector<Msg>{});
}

TEST_F(BagScreens, TheUseButtonsFollowCanUseAndTheCountBeforeAndAfterAChange) {
  struct Case {
    const char* fields;  // of the known detail
    const char* before;
    const char* added;  // the CMD_ITEM_ADD body's Count, or nullptr
    const char* after;
    const char* countText;
  };
  // In the first row a stack of 12 shows "one ten"; the add message then brings Count=2, and the
  // popup shows "one all" and "x2". The Count is the new total, not an amount to add, or the text
  // would be x14. Without a Count just "one" is offered, and without CanUse nothing is. In the
  // last row a drop to 1 writes a single space, where a first draw writes an empty text.
  const Case cases[] = {
      {",Count=12,CanUse=1", "one ten", "2", "one all", "x2"},
      {",Count=1,CanUse=1", "one all", nullptr, "one all", ""},
      {",Count=5,CanUse=0", "one all", "15", "one ten", "x15"},  // any value of CanUse; both ways
      {",Count=12", "", "3", "", "x3"},
      {",CanUse=1", "one", nullptr, "one", ""},
      {",Count=2,CanUse=1", "one all", "1", "one all", " "},
  };
  for (const Case& c : cases) {
    oneMaterial(c.fields);
    packageLayer* page = open<packageLayer>(nullptr);
    tapCell(page, 1);
    materialShow* popup = popupOf(page);
    ASSERT_NE(popup, nullptr) << c.fields;
    EXPECT_EQ(useButtons(popup), c.before) << c.fields;
    if (c.added) {
      // The stored record changes before the message goes out, in the order the screens rely on.
      playerData::getInstance().addItemToList(
          rec(std::string("{ItemID=2201,SortIdx=300001,Count=") + c.added + "}"));
      deliver(CMD_ITEM_ADD, std::string("{ItemID=2201,Count=") + c.added + "}");
      EXPECT_EQ(text(engine::findByTag(popup->getLayout(), materialShow::TAG_CELL), itemCell::COUNT),
                c.countText)
          << c.fields;
    }
    EXPECT_EQ(useButtons(popup), c.after) << c.fields;
    // Removing the page takes its popup along, so the next case starts with a fresh page and no
    // old one answering the messages.
    page->removeFromParent();
    step(0);
  }
  sent();
}

TEST_F(BagScreens, UseSendsOneTenOrTheWholeStackOnceUntilTheAnswer) {
  oneMaterial(",Count=12,CanUse=1");
  packageLayer* page = open<packageLayer>(nullptr);
  sent();
  tapCell(page, 1);
  materialShow* popup = popupOf(page);
  tap(popup->getLayout(), materialShow::TAG_USE_TEN);
  tap(popup->getLayout(), materialShow::TAG_USE_TEN);  // waits for the answer
  EXPECT_EQ(sent(), (std::vector<Msg>{{CMD_ITEM_USE, "{ItemID=2201,count=10}"}}));
  // The add message is the answer to the use: it frees the buttons before the wait has run out, so
  // the next tap sends at once.
  playerData::getInstance().addItemToList(rec("{ItemID=2201,SortIdx=300001,Count=2}"));
  deliver(CMD_ITEM_ADD, "{ItemID=2201,SortIdx=300001,Count=2}");
  tap(popup->getLayout(), materialShow::TAG_USE_ONE);
  EXPECT_EQ(sent(), (std::vector<Msg>{{CMD_ITEM_USE, "{ItemID=2201,count=1}"}}));
  step(1.1);  // no answer: the button is free again
  tap(popup->getLayout(), materialShow::TAG_USE_ALL);
  // Use-all sends the stack's current count, 2 after the add message, and not the 12 the popup was
  // opened with.
  EXPECT_EQ(sent(), (std::vector<Msg>{{CMD_ITEM_USE, "{ItemID=2201,count=2}"}}));
  // Use-all sends nothing for a stack that is no whole count of at least one.
  step(1.1);
  // Zero is below one, 1.5 is not whole and 'x' is no number. No message is delivered after the
  // change, so the refusal shows that the count is read from playerData at the tap.
  for (const char* count : {"0", "1.5", "'x'"}) {
    playerData::getInstance().addItemToList(
        rec(std::string("{ItemID=2201,SortIdx=300001,Count=") + count + "}"));
    tap(popup->getLayout(), materialShow::TAG_USE_ALL);
  }
  EXPECT_EQ(sent(), std::vector<Msg>{});
  // Sell sends its body; the popup stays.
  tap(popup->getLayout(), materialShow::TAG_SELL);
  EXPECT_EQ(sent(), (std::vector<Msg>{{CMD_ITEM_SELL, "{ItemID=2201}"}}));
  EXPECT_EQ(popupOf(page), popup);
}

TEST_F(BagScreens, TheLockSendsTheOtherStateAndOnlyTheReplySetsIt) {
  oneMaterial(",Count=12,Lock=0");
  packageLayer* page = open<packageLayer>(nullptr);
  sent();
  tapCell(page, 1);
  materialShow* popup = popupOf(page);
  tap(popup->getLayout(), materialShow::TAG_LOCK);
  tap(popup->getLayout(), materialShow::TAG_LOCK);
  // The body is compared as exact text, including the spaces after the commas. The lock field is
  // the state wanted, the opposite of the present 0.
  EXPECT_EQ(sent(), (std::vector<Msg>{{CMD_ITEM_LOCK, "{itemid=2201, kind=1, lock=1}"}}));
  EXPECT_EQ(popup->getLockState(), 0);
  // No reply: the state is still the server's, so the next press asks for the same lock.
  step(1.1);
  tap(popup->getLayout(), materialShow::TAG_LOCK);
  EXPECT_EQ(sent(), (std::vector<Msg>{{CMD_ITEM_LOCK, "{itemid=2201, kind=1, lock=1}"}}));
  // The reply sets the popup, the player data and the bag cell, although the popup is open.
  const int draws = page->draws();
  deliver(CMD_ITEM_LOCK, "{itemid=2201,kind=1,lock=1}");
  EXPECT_EQ(popup->getLockState(), 1);
  EXPECT_EQ(text(popup->getLayout(), materialShow::TAG_LOCK_CAPTION), "解 锁");
  EXPECT_TRUE(visible(engine::findByTag(popup->getLayout(), materialShow::TAG_CELL), itemCell::LOCK));
  // Here the test leaves playerData alone: delivering the lock reply is what changes the stored
  // record, index 0 being the bag's one item.
  EXPECT_EQ((*playerData::getInstance().itemList)[0]["Lock"].asInt(), 1);
  EXPECT_EQ(page->draws(), draws + 1);
  EXPECT_TRUE(visible(page->cell(1), itemCell::LOCK));
  // Another item's reply or a worn item's changes nothing here.
  deliver(CMD_ITEM_LOCK, "{itemid=2201,kind=2,lock=0}");
  deliver(CMD_ITEM_LOCK, "{itemid=9,kind=1,lock=0}");
  EXPECT_EQ(popup->getLockState(), 1);
  tap(popup->getLayout(), materialShow::TAG_LOCK);
  // With the state now 1, the same button asks for lock=0.
  EXPECT_EQ(sent(), (std::vector<Msg>{{CMD_ITEM_LOCK, "{itemid=2201, kind=1, lock=0}"}}));
}

TEST_F(BagScreens, ListMessagesWaitForThePopupWhichRedrawsThePageOnceWhenItCloses) {
  bag();
  packageLayer* page = open<packageLayer>(nullptr);
  tapCell(page, 4);
  ASSERT_TRUE(page->isMaterial());
  // The later checks count from this value: three messages under the open popup add 0, and each of
  // the three ways of closing it adds 1, giving draws + 1, + 2 and + 3.
  const int draws = page->draws();
  deliver(CMD_ITEM_LIST, "{}");
  deliver(CMD_ITEM_ADD, "{ItemID=2101,Count=3}");
  deliver(CMD_ITEM_DEL, "{ItemID=2102}");
  EXPECT_EQ(page->draws(), draws);
  // The close button.
  tap(popupOf(page)->getLayout(), materialShow::TAG_CLOSE);
  EXPECT_EQ(popupOf(page), nullptr);
  EXPECT_FALSE(page->isMaterial());
  EXPECT_EQ(page->draws(), draws + 1);
  // A touch outside the popup's widgets.
  tapCell(page, 4);
  ASSERT_NE(popupOf(page), nullptr);
  // The popup is closed by a touch near the corner, and step(0) runs a frame without letting time
  // pass before the result is checked.
  app().touchAt({8, 8});
  step(0);
  EXPECT_EQ(popupOf(page), nullptr);
  EXPECT_EQ(page->draws(), draws + 2);
  // The deletion of its item: the page draws the bag without it.
  tapCell(page, 4);
  // The item leaves the stored list first. The message then closes the popup, and the redraw that
  // follows the close already finds four materials.
  playerData::getInstance().delItemFromList(rec("{ItemID=2201}"));
  deliver(CMD_ITEM_DEL, "{ItemID=2201}");
  EXPECT_EQ(popupOf(page), nullptr);
  EXPECT_EQ(page->draws(), draws + 3);
  EXPECT_EQ(shownCells(page), 5 - 1);
  // Removed with the page, the popup runs nothing.
  tapCell(page, 1);
  ASSERT_NE(popupOf(page), nullptr);
  // The popup goes together with its page here, not through its own close, so it must not call
  // back into the page. The message afterwards must reach neither of them.
  page->removeFromParent();
  step(0);
  deliver(CMD_ITEM_DEL, "{ItemID=2101}");
}

TEST_F(BagScreens, TheEquipmentMarkerFollowsTheRedPoints) {
  bag();
  packageLayer* page = open<packageLayer>(nullptr);
  // The marker is looked up inside the equipment button, not in the whole layout. The same node is
  // kept through both messages, so the page has to show and hide it and not replace it.
  engine::Node* marker = engine::findByTag(engine::findByTag(page->getLayout(), packageLayer::TAG_EQUIPMENT),
                                           packageLayer::TAG_RED_POINT);
  ASSERT_NE(marker, nullptr);
  EXPECT_FALSE(marker->isVisible());
  // Saving comes before delivering, as the marker is set from the stored red points.
  playerData::getInstance().saveRedpoint(rec("{name='bag_equip',enable=1}"));
  deliver(CMD_RED_POINTS, "{name='bag_equip',enable=1}");
  EXPECT_TRUE(marker->isVisible());
  playerData::getInstance().saveRedpoint(rec("{name='bag_equip',enable=0}"));
  deliver(CMD_RED_POINTS, "{name='bag_equip',enable=0}");
  EXPECT_FALSE(marker->isVisible());
}

// Uses the real main scene in place of the bare stage, because changing pages by the tab bar and
// by the exit button is the main scene's work.
class BagOnTheMainScene : public maintest::MainFixture {};

TEST_F(BagOnTheMainScene, Tab74MakesTheBagPageWhoseExitGoesBack) {
  playerData::getInstance().setItemList(rec(BAG));
  ASSERT_NE(enterMain(), nullptr);
  tapTab(TAG_PACKAGE);
  // prelayer holds the page now shown. The cast gives nullptr for a page of another type, so it
  // checks the kind of page as well as its presence.
  auto* bag = dynamic_cast<packageLayer*>(main->prelayer.get());
  ASSERT_NE(bag, nullptr);
  EXPECT_EQ(sent(), (std::vector<Msg>{{CMD_ITEM_LIST, "{}"}}));
  tap(bag->getLayout(), TAG_EXIT);
  // The exit replaces prelayer with the hall, so the bag pointer must not be used from here on and
  // the new page is read from prelayer again.
  EXPECT_EQ(dynamic_cast<packageLayer*>(main->prelayer.get()), nullptr);
  EXPECT_NE(dynamic_cast<hallScene*>(main->prelayer.get()), nullptr);
}

}  // namespace
