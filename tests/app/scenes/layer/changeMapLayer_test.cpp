// The checkpoint chooser over a real connection to the scripted area server: its rows from the list,
// what each control sends and whether the popup stays, the sweep switch and its flag across openings,
// the quick fight's price and dialog, the counters-only refresh, the quick fight report and the
// markers.
#include "app/scenes/layer/changeMapLayer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "../../ScreenFixture.h"
#include "app/common/ParseScriptData.h"
#include "app/common/cmd.h"
#include "app/data/playerData.h"
#include "app/scenes/layer/profitLayer.h"
#include "app/ui/helpLayer.h"
#include "app/ui/isOpen.h"
#include "app/ui/screenKit.h"
#include "app/ui/warnTip.h"
#include "engine/core/ReleasePool.h"
#include "engine/ui/Button.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Text.h"

namespace {

using screentest::Msg;

// Five maps: identifiers 101 to 105, the player fighting on the third.
constexpr const char* FIVE_MAPS =
    "{fight_kind=3,max_kind=2,fight_boss_count=1,max_fight_boss_count=5,quick_fight_count=4,"
    "max_quick_fight_count=20,"
    "item1={kind=101,img=1,short='扬州郊外',level='1~10'},item2={kind=102,img=2,short='青竹林',level='10~20'}"
    ","
    "item3={kind=103,img=3,short='黄沙道',level='20~30'},item4={kind=104,img=4,short='断魂崖',level='30~40'},"
    "item5={kind=105,img=5,short='碧水潭',level='40~50'}}";

// Each test opens the chooser with a reply written as script text, works it through real taps and
// compares the messages that reached the server. The helpers turn rows into plain strings, so that
// a whole list can be compared at once, and scroll a control into view before tapping it.
class ChangeMapTest : public screentest::ScreenFixture {
 protected:
  void SetUp() override {
    ScreenFixture::SetUp();
    enterStage();
    connect();
  }
  void TearDown() override {
    // The flag lives in the player data singleton and outlasts a popup. Clearing it keeps a test
    // that leaves it on from changing the boss buttons of the next one.
    playerData::getInstance().setList.kill = false;
    ScreenFixture::TearDown();
  }

  static engine::ListView* list(changeMapLayer* c) {
    return c->widget<engine::ListView>(changeMapLayer::TAG_LIST);
  }
  // Name, level, picture and the fighting marker of each map row.
  static std::vector<std::string> rowsOf(changeMapLayer* c) {
    // A row reads like "甲 1~9 map/3.png", with " *" added when its fighting marker is visible. A
    // row without a picture node shows "?" in place of the picture.
    std::vector<std::string> out;
    for (const auto& r : c->getRows()) {
      auto* image = engine::findByTag<engine::ImageView>(r.row, changeMapLayer::TAG_MAP_IMAGE);
      out.push_back(text(r.row, changeMapLayer::TAG_MAP_NAME) + " " + text(r.row, changeMapLayer::TAG_LEVEL) +
                    " " + (image ? image->getImageName() : "?") +
                    (engine::findByTag(r.row, changeMapLayer::TAG_FIGHTING)->isVisible() ? " *" : ""));
    }
    return out;
  }
  // The mode and picture of each boss button: "1 killAll" or "0 pkBoss".
  static std::vector<std::string> bossesOf(changeMapLayer* c) {
    std::vector<std::string> out;
    for (const auto& r : c->getRows()) {
      const std::string img = r.bossButton->getNormalImage();
      // The pressed picture has to change together with the normal one. A non-fatal check is used
      // because the fatal kind cannot stand in a function that returns a value.
      EXPECT_EQ(img, r.bossButton->getPressedImage());
      // A picture that is neither of the two known ones is written out by name, so a failed
      // comparison shows what the button really had.
      out.push_back(std::to_string(static_cast<int>(r.mode)) +
                    (img == changeMapLayer::IMAGE_SWEEP       ? " killAll"
                     : img == changeMapLayer::IMAGE_CHALLENGE ? " pkBoss"
                                                              : " " + img));
    }
    return out;
  }
  // Scrolls the list so that `node` (inside one of its rows) is in view, as the player would.
  void bring(changeMapLayer* c, engine::Node* node) {
    engine::ListView* l = list(c);
    // A scroll still running would move the list away from the position set below, and the layout
    // has to be current before positions are read.
    l->stopAutoScroll();
    l->doLayout();
    // Climbs from the control to the list item that holds it, since only that item's position is
    // measured in the inner container.
    engine::Node* item = node;
    while (item->getParent() && item->getParent() != l->getInnerContainer()) item = item->getParent();
    // The container's lowest position, which is negative when the rows are taller than the view: a
    // view of 400 over rows of 1000 gives -600.
    const float lowest = l->getContentSize().height - l->getInnerContainerSize().height;
    // Aims to put the item at height 150 in the list, within the range the list can scroll. With
    // the lowest position at -600, an item at y 700 moves the container to -550, while one at 900
    // would need -750 and stops at -600. The inner min keeps the lower bound from rising above 0
    // for a short list, because std::clamp is undefined when its bounds are reversed.
    l->setInnerContainerPosition(
        {0, std::clamp(150.0f - item->getPosition().y, std::min(lowest, 0.0f), 0.0f)});
    step(0);
  }
  void tapSwitch(changeMapLayer* c) {
    // The switch sits in the last row of the list, below the maps, so it has to be scrolled to
    // like the buttons of a map.
    engine::Node* box = c->widget<engine::Node>(changeMapLayer::TAG_SWEEP_SWITCH);
    bring(c, box);
    app().tapNode(box);
    step(0);
  }
  // Rows count from 0 here, so row 1 is the map that came as item2.
  void tapBoss(changeMapLayer* c, std::size_t row) {
    bring(c, c->getRows()[row].bossButton);
    app().tapNode(c->getRows()[row].bossButton);
    step(0);
  }
  void tapMap(changeMapLayer* c, std::size_t row) {
    bring(c, c->getRows()[row].mapButton);
    app().tapNode(c->getRows()[row].mapButton);
    step(0);
  }
};

TEST_F(ChangeMapTest, RowsFollowTheNumberedMapsUpToTheFirstGap) {
  struct Case {
    const char* reply;
    std::vector<std::string> rows;
  };
  // In the second case item3 is missing, so item4 is dropped, and item2 shows the default name,
  // level and picture. In the third, item12 is a valid key but lies past the gap at item3. In the
  // last, the text '1' still matches the number 1, and item01 counts as the first map.
  const std::vector<Case> cases = {
      {"{}", {}},
      {"{fight_kind=2,item1={kind=1,short='甲',level='1~9',img=3},item2={kind=2},item4={kind=4,short='丁'}}",
       {"甲 1~9 map/3.png", "地图的名称 -999~999 map/1.png *"}},
      // A fight_kind of no row marks none; keys beyond two digits or with more after them are no rows;
      // a picture that is not a number is the first.
      {"{fight_kind=9,item1={kind=1,img='../"
       "x'},item12={kind=12},item001={kind=0},item2x={kind=3},item2={kind=2}}",
       {"地图的名称 -999~999 map/1.png", "地图的名称 -999~999 map/1.png"}},
      {"{fight_kind='1',item01={kind=1,short='零一'}}", {"零一 -999~999 map/1.png *"}},
  };
  for (const Case& c : cases) {
    changeMapLayer* chooser = openWith<changeMapLayer>(c.reply);
    ASSERT_NE(list(chooser), nullptr);
    EXPECT_EQ(rowsOf(chooser), c.rows) << c.reply;
    // The sweep-switch row comes last.
    ASSERT_EQ(list(chooser)->count(), c.rows.size() + 1) << c.reply;
    EXPECT_EQ(list(chooser)->getItems().back()->getTag(), changeMapLayer::TAG_SWEEP_ROW);
    chooser->close();
  }
  EXPECT_EQ(guideLog.front(), "layer changeMapLayer");
}

// sent() hands over what has arrived since its last call, so each comparison covers just the taps
// before it. Bodies are compared as text, which makes field order count: the boss button writes
// boss first, the map button kind first.
TEST_F(ChangeMapTest, EachControlSendsItsBodyAndClosesOnlyForANewFight) {
  changeMapLayer* chooser = openWith<changeMapLayer>(FIVE_MAPS);
  // A weak reference can still be asked after the popup has closed and may be gone, which the
  // plain pointer cannot.
  engine::WeakRef<engine::Node> open(chooser);
  tapBoss(chooser, 1);  // challenge: a new fight
  EXPECT_EQ(sent(), (std::vector<Msg>{{CMD_SET_FIGHT_KIND, "{boss=1, kind=102}"}}));
  EXPECT_EQ(guideLog.back(), "touch 3329");
  EXPECT_FALSE(isOpen(open));

  chooser = openWith<changeMapLayer>(FIVE_MAPS);
  open = engine::WeakRef<engine::Node>(chooser);
  const std::size_t events = guideLog.size();
  tapMap(chooser, 4);
  EXPECT_EQ(sent(), (std::vector<Msg>{{CMD_SET_FIGHT_KIND, "{kind=105, boss=0}"}}));
  EXPECT_EQ(guideLog.size(), events) << "the map button sends no tutorial event";
  EXPECT_FALSE(isOpen(open));

  // An identifier that cannot go back as received sends nothing, and the popup stays.
  chooser =
      openWith<changeMapLayer>("{max_kind=2,item1={short='无'},item2={kind='a b'},item3={kind='north_3'}}");
  // The first map has no kind and the second has a blank in it; the third, north_3, shows that an
  // identifier need not be a number.
  tapMap(chooser, 0);
  tapBoss(chooser, 1);
  EXPECT_EQ(sent(), std::vector<Msg>{});
  EXPECT_TRUE(chooser->getParent());
  // The same bad identifiers are tried again with the sweep flag on. Rows 0 and 1 lie within
  // max_kind=2 and must send nothing, so the single message expected is the third row's.
  playerData::getInstance().setList.kill = true;
  chooser->sweepSwitch();
  tapBoss(chooser, 0);
  tapBoss(chooser, 1);
  tapBoss(chooser, 2);  // beyond max_kind: a challenge
  EXPECT_EQ(sent(), (std::vector<Msg>{{CMD_SET_FIGHT_KIND, "{boss=1, kind=north_3}"}}));
}

// max_kind counts rows and is not compared with the identifiers: with maps 101 to 105 and
// max_kind=2 the first two can be swept. A value of 9 covers all five rows, and 0 covers none even
// with the switch on.
TEST_F(ChangeMapTest, TheSweepSwitchSetsTheBossButtonsUpToMaxKind) {
  struct Case {
    bool kill;
    const char* maxKind;
    std::vector<std::string> bosses;
  };
  const std::vector<Case> cases = {
      {false, "2", {"0 pkBoss", "0 pkBoss", "0 pkBoss", "0 pkBoss", "0 pkBoss"}},
      {true, "0", {"0 pkBoss", "0 pkBoss", "0 pkBoss", "0 pkBoss", "0 pkBoss"}},
      {true, "2", {"1 killAll", "1 killAll", "0 pkBoss", "0 pkBoss", "0 pkBoss"}},
      {true, "9", {"1 killAll", "1 killAll", "1 killAll", "1 killAll", "1 killAll"}},
  };
  for (const Case& c : cases) {
    playerData::getInstance().setList.kill = c.kill;
    std::string reply = FIVE_MAPS;
    // Replaces the ten characters of "max_kind=2" in the shared reply. If that text changed in
    // FIVE_MAPS, find would fail and replace would throw.
    reply.replace(reply.find("max_kind=2"), 10, std::string("max_kind=") + c.maxKind);
    changeMapLayer* chooser = openWith<changeMapLayer>(reply);
    EXPECT_EQ(bossesOf(chooser), c.bosses) << c.kill << " " << c.maxKind;
    // The box shows the stored flag whatever max_kind says, so with max_kind 0 it is ticked while
    // the buttons still challenge.
    EXPECT_EQ(chooser->widget<engine::CheckBox>(changeMapLayer::TAG_SWEEP_SWITCH)->isSelected(), c.kill);
    chooser->close();
  }
  // With the switch on and max_kind 0 every boss button challenges.
  playerData::getInstance().setList.kill = true;
  changeMapLayer* chooser = openWith<changeMapLayer>("{max_kind=0,item1={kind=1}}");
  tapBoss(chooser, 0);
  EXPECT_EQ(sent(), (std::vector<Msg>{{CMD_SET_FIGHT_KIND, "{boss=1, kind=1}"}}));
}

TEST_F(ChangeMapTest, TheSwitchIsKeptAcrossOpeningsAndSweepsLeaveThePopupOpen) {
  EXPECT_FALSE(playerData::getInstance().setList.kill) << "off when the program starts";
  changeMapLayer* chooser = openWith<changeMapLayer>(FIVE_MAPS);
  tapSwitch(chooser);
  EXPECT_TRUE(playerData::getInstance().setList.kill);
  EXPECT_EQ(bossesOf(chooser),
            (std::vector<std::string>{"1 killAll", "1 killAll", "0 pkBoss", "0 pkBoss", "0 pkBoss"}));
  tapBoss(chooser, 0);
  // A sweep uses the same command as the paid quick fight; the body tells them apart, as the paid
  // one sends an empty record.
  EXPECT_EQ(sent(), (std::vector<Msg>{{CMD_QUICK_FIGHT, "{boss=1, kind=101}"}}));
  EXPECT_TRUE(chooser->getParent());
  chooser->close();

  // A second popup has to take its state from the player data, because the first one and its check
  // box are closed.
  chooser = openWith<changeMapLayer>(FIVE_MAPS);
  EXPECT_TRUE(chooser->widget<engine::CheckBox>(changeMapLayer::TAG_SWEEP_SWITCH)->isSelected());
  EXPECT_EQ(bossesOf(chooser)[1], "1 killAll");
  tapSwitch(chooser);
  EXPECT_FALSE(playerData::getInstance().setList.kill);
  EXPECT_EQ(bossesOf(chooser)[1], "0 pkBoss");
  // Not a setting: the settings file never hears of it.
  playerData::getInstance().setList.kill = true;
  playerData::resetForTesting();
  EXPECT_FALSE(playerData::getInstance().setList.kill);
}

TEST_F(ChangeMapTest, TheQuickFightIsPricedByTheCountAndSentOnlyWhenConfirmed) {
  // The price starts at 50 and rises by 20 for each full five fights already made: 23 holds four
  // fives, so 50 + 4 * 20 = 130. A negative count costs the same as 0.
  for (auto [count, price] : std::vector<std::pair<long long, long long>>{
           {0, 50}, {4, 50}, {5, 70}, {9, 70}, {10, 90}, {23, 130}, {-3, 50}}) {
    EXPECT_EQ(changeMapLayer::quickFightPrice(count), price) << count;
  }
  changeMapLayer* chooser = openWith<changeMapLayer>(FIVE_MAPS);
  tap(chooser->getLayout(), changeMapLayer::TAG_QUICK_FIGHT);
  EXPECT_EQ(guideLog.back(), "touch 6633");
  ASSERT_NE(warnTip::getInstance(), nullptr);
  // The reply has quick_fight_count=4, one short of the first rise, so the dialog names 50.
  EXPECT_EQ(text(warnTip::getInstance()->getLayout(), warnTip::TAG_TEXT), "此次快速战斗需要金锭：50");
  // Refusing has to send nothing. The button is then tapped again, and the dialog is fetched anew
  // through getInstance.
  tap(warnTip::getInstance()->getLayout(), warnTip::TAG_NO);
  EXPECT_EQ(sent(), std::vector<Msg>{});
  tap(chooser->getLayout(), changeMapLayer::TAG_QUICK_FIGHT);
  tap(warnTip::getInstance()->getLayout(), warnTip::TAG_YES);
  EXPECT_EQ(sent(), (std::vector<Msg>{{CMD_QUICK_FIGHT, "{}"}}));
  EXPECT_TRUE(chooser->getParent());
}

TEST_F(ChangeMapTest, ALaterListChangesTheCountersAndThePriceNeverTheRows) {
  changeMapLayer* chooser = openWith<changeMapLayer>(FIVE_MAPS);
  EXPECT_EQ(text(chooser->getLayout(), changeMapLayer::TAG_BOSS_COUNT), "1/5");
  EXPECT_EQ(text(chooser->getLayout(), changeMapLayer::TAG_QUICK_COUNT), "4/20");
  const std::vector<std::string> rows = rowsOf(chooser);
  // The later list carries a single, different map. The rows must ignore it, while the counters
  // and the next price follow: a count of 5 gives 70.
  deliver(CMD_TOLLGATE_LIST,
          "{fight_boss_count=2,max_fight_boss_count=5,quick_fight_count=5,max_quick_fight_count=20,"
          "item1={kind=9,short='新'}}");
  EXPECT_EQ(text(chooser->getLayout(), changeMapLayer::TAG_BOSS_COUNT), "2/5");
  EXPECT_EQ(text(chooser->getLayout(), changeMapLayer::TAG_QUICK_COUNT), "5/20");
  EXPECT_EQ(chooser->nextQuickFightPrice(), 70);
  EXPECT_EQ(rowsOf(chooser), rows);
  // Five maps and the switch row.
  EXPECT_EQ(list(chooser)->count(), 6u);
  // Missing counters count 0.
  deliver(CMD_TOLLGATE_LIST, "{quick_fight_count='x'}");
  EXPECT_EQ(text(chooser->getLayout(), changeMapLayer::TAG_BOSS_COUNT), "0/0");
  EXPECT_EQ(text(chooser->getLayout(), changeMapLayer::TAG_QUICK_COUNT), "0/0");
  EXPECT_EQ(chooser->nextQuickFightPrice(), 50);
}

TEST_F(ChangeMapTest, EachQuickFightReportOpensTheProfitReportOverThePopup) {
  changeMapLayer* chooser = openWith<changeMapLayer>(FIVE_MAPS);
  deliver(CMD_QUICK_FIGHT_REPORT, "{offline=3600,attack_count=12,exp=300}");
  deliver(CMD_QUICK_FIGHT_REPORT, "{offline=3600,attack_count=13,exp=310}");
  // Two reports in a row give two layers, neither replacing the other. They are listed in the
  // order of arrival, so index 1 is the one with 13 fights.
  std::vector<profitLayer*> reports = childrenOf<profitLayer>(chooser);
  ASSERT_EQ(reports.size(), 2u);
  EXPECT_EQ(reports[1]->mode, profitLayer::MODE_QUICK_FIGHT);
  EXPECT_EQ(text(reports[1]->getLayout(), profitLayer::TAG_TIME_CAPTION), "快速战斗：");
  EXPECT_EQ(text(reports[1]->getLayout(), profitLayer::TAG_FIGHTS), "13 次");
  // The report goes with the popup.
  engine::WeakRef<engine::Node> report(reports[0]);
  chooser->close();
  // Nodes may be released late, so a step and a drained pool come before asking whether the report
  // is really gone.
  step(0);
  engine::ReleasePool::drain();
  EXPECT_EQ(report.get(), nullptr);
}

TEST_F(ChangeMapTest, HelpOpensTheMapPageAndCloseCloses) {
  changeMapLayer* chooser = openWith<changeMapLayer>(FIVE_MAPS);
  engine::WeakRef<engine::Node> open(chooser);
  tap(chooser->getLayout(), TAG_HELP);
  // The help page hangs on the scene and not on the chooser. It is taken off again so that it does
  // not lie over the exit button tapped next.
  std::vector<helpLayer*> pages = childrenOf<helpLayer>(current());
  ASSERT_EQ(pages.size(), 1u);
  EXPECT_EQ(pages[0]->getLayerName(), "helpLayer");
  pages[0]->removeFromParent();
  step(0);
  tap(chooser->getLayout(), TAG_EXIT);
  EXPECT_FALSE(isOpen(open));
  EXPECT_EQ(sent(), std::vector<Msg>{});
}

TEST_F(ChangeMapTest, TheMarkersFollowThePlayerData) {
  // This marker is stored before the popup exists, so it has to be read on opening.
  playerData::getInstance().saveRedpoint(*parsePayloadRecord("{name='fight_boss',enable=1}"));
  changeMapLayer* chooser = openWith<changeMapLayer>(FIVE_MAPS);
  engine::Node* boss = chooser->widget<engine::Node>(changeMapLayer::TAG_BOSS_POINT);
  engine::Node* quick = chooser->widget<engine::Node>(changeMapLayer::TAG_QUICK_POINT);
  EXPECT_TRUE(boss->isVisible());
  EXPECT_FALSE(quick->isVisible());
  playerData::getInstance().saveRedpoint(*parsePayloadRecord("{name='fight_boss',enable=0}"));
  playerData::getInstance().saveRedpoint(*parsePayloadRecord("{name='fight_quick',enable=1}"));
  // The message names fight_quick alone, yet the boss marker goes out too: the popup rereads both
  // states from the player data instead of applying just the one named.
  deliver(CMD_RED_POINTS, "{name='fight_quick',enable=1}");
  EXPECT_FALSE(boss->isVisible());
  EXPECT_TRUE(quick->isVisible());
}

}  // namespace
