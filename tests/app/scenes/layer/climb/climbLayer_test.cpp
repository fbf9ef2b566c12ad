// The trial hall and a gate's stage list over a real connection to the scripted area server: which
// replies open a list, the counters, the rows and their colours, the sweep switch shared by the gates,
// the daily limit and what each fight button sends.
#include "app/scenes/layer/climb/climbLayer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../../../ScreenFixture.h"
#include "app/common/cmd.h"
#include "app/data/playerData.h"
#include "app/scenes/layer/climb/climbDemoLayer.h"
#include "app/scenes/layer/profitLayer.h"
#include "engine/ui/Button.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Text.h"

namespace {

using screentest::Msg;

// Opens the trial hall, delivers server replies to it and compares the labels, rows and messages
// that follow. The usual path is deliver, then step(0) so the hall can open or update its one
// stage list, then a tap on a fight button and a look at sent(). Reading sent() also empties it,
// so each comparison covers only what was sent since the last one. The sweep switch lives in
// playerData and outlasts the lists and the tests. This reply is the common starting point: three
// stages, of which max_kind allows the first two to be swept.
constexpr const char* GATE_ONE =
    "{gatetype=1,count=1,max_count=5,max_kind=2,"
    "item1={img='1.png',short='木人一',score=10},item2={img='2.png',short='木人二',score=20},"
    "item3={img='3.png',short='木人三',score=30}}";

class ClimbTest : public screentest::ScreenFixture {
 protected:
  void SetUp() override {
    ScreenFixture::SetUp();
    enterStage();
    connect();
  }
  void TearDown() override {
    // The sweep test leaves the switch on in a singleton; without this the next test would start
    // with sweep buttons.
    playerData::getInstance().setList.climb = false;
    ScreenFixture::TearDown();
  }
  // The hall, with its opening request taken off the wire.
  climbLayer* openHall() {
    climbLayer* hall = open<climbLayer>();
    EXPECT_EQ(sent(), (std::vector<Msg>{{CMD_TOLLGATE_GATE, "{}"}}));
    return hall;
  }
  // The row is an index into getRows(), counted from 0: row 1 of GATE_ONE is stage 2. The list is
  // stopped and put back to its top, and stepped once, so that the button is at rest and in place
  // when the tap lands.
  void tapFight(climbDemoLayer* list, std::size_t row) {
    auto* l = list->widget<engine::ListView>(climbDemoLayer::TAG_LIST);
    l->stopAutoScroll();
    l->jumpToTop();
    step(0);
    app().tapNode(list->getRows()[row].fight);
    step(0);
  }
  // Mode and look of each fight button: "1 sweep" or "0 challenge", with "+" when 878 shows.
  static std::vector<std::string> modesOf(climbDemoLayer* list) {
    std::vector<std::string> out;
    // Mode and picture are read separately, so a button whose look disagrees with what it does
    // fails the comparison. A picture that is neither of the two known ones is printed by name.
    for (const auto& r : list->getRows()) {
      const std::string img = r.fight->getNormalImage();
      out.push_back(std::to_string(static_cast<int>(r.mode)) +
                    (img == climbDemoLayer::IMAGE_SWEEP       ? " sweep"
                     : img == climbDemoLayer::IMAGE_CHALLENGE ? " challenge"
                                                              : " " + img) +
                    (engine::findByTag(r.fight, climbDemoLayer::TAG_CHALLENGE_MARK)->isVisible() ? "+" : ""));
    }
    return out;
  }
};

TEST_F(ClimbTest, GateCountersAndOnlyAKnownGateOpensOneList) {
  climbLayer* hall = openHall();
  deliver(CMD_TOLLGATE_GATE,
          "{a={gatetype=2,count=3,max_count=5},{gatetype=1,count=0,max_count=4},x={gatetype=7,count=9},"
          "z={gatetype=3}}");
  step(0);
  // The gatetype picks the label, not the key or the position: gate 2 comes first, under the key
  // a, and fills 535, while gate 1 fills 538. Gate 7 has no label and is passed over.
  EXPECT_EQ(text(hall->getLayout(), 538), "0/4");
  EXPECT_EQ(text(hall->getLayout(), 535), "3/5");
  EXPECT_EQ(text(hall->getLayout(), 536), "0/0");  // missing counts are 0

  // Zero, a number past the last gate, text that is not a number and a missing gatetype all open
  // nothing, even when a stage comes along.
  for (const char* nothing : {"{gatetype=0,item1={short='x'}}", "{gatetype=4}", "{gatetype='1x'}", "{}"}) {
    deliver(CMD_TOLLGATE_LIST_EXT, nothing);
    step(0);
    EXPECT_FALSE(hall->isClimb()) << nothing;
  }
  deliver(CMD_TOLLGATE_LIST_EXT, GATE_ONE);
  step(0);
  ASSERT_TRUE(hall->isClimb());
  climbDemoLayer* list = hall->getList();
  EXPECT_EQ(text(list->getLayout(), climbDemoLayer::TAG_TITLE), "木人巷");
  EXPECT_EQ(text(list->getLayout(), climbDemoLayer::TAG_COUNTER), "1/5");

  // A second reply, even for another gate, only rewrites the open list's counter.
  deliver(CMD_TOLLGATE_LIST_EXT, "{gatetype=2,count=5,max_count=5,item1={short='官'}}");
  step(0);
  // Same pointer, same title and still three rows: the stage sent for gate 2 is ignored, and only
  // 1/5 turns into 5/5.
  EXPECT_EQ(hall->getList(), list);
  EXPECT_EQ(text(list->getLayout(), climbDemoLayer::TAG_TITLE), "木人巷");
  EXPECT_EQ(text(list->getLayout(), climbDemoLayer::TAG_COUNTER), "5/5");
  EXPECT_EQ(list->getRows().size(), 3u);
  std::size_t lists = 0;
  for (const auto& child : hall->getChildren()) lists += dynamic_cast<climbDemoLayer*>(child.get()) != nullptr;
  EXPECT_EQ(lists, 1u);

  // At 5/5 every fight button shows the limit tip and sends nothing.
  tapFight(list, 0);
  tapFight(list, 2);
  EXPECT_EQ(sent(), std::vector<Msg>{});
  EXPECT_EQ(tips(), (std::vector<std::string>{climbDemoLayer::LIMIT_TIP, climbDemoLayer::LIMIT_TIP}));

  // Closed, the next reply opens a new list.
  list->close();
  step(0);
  EXPECT_FALSE(hall->isClimb());
  // A known gate is enough to open a list; this reply carries no stages at all.
  deliver(CMD_TOLLGATE_LIST_EXT, "{gatetype=3,count=0,max_count=2}");
  step(0);
  ASSERT_TRUE(hall->isClimb());
  EXPECT_EQ(text(hall->getList()->getLayout(), climbDemoLayer::TAG_TITLE), "大内密藏");
  EXPECT_EQ(guideLog.front(), "layer climbLayer");
}

TEST_F(ClimbTest, RowsInPositionOrderWithTheirColoursAndPlainPictures) {
  climbLayer* hall = openHall();
  deliver(CMD_TOLLGATE_LIST_EXT,
          "{gatetype=1,count=0,max_count=3,item3={short='三',score=30,img='../x.png'},item1={short='一',score=10,"
          "img='a.png'},item10={short='十'},item0={short='零'},item7={short='七',score='7'}}");
  step(0);
  climbDemoLayer* list = hall->getList();
  ASSERT_NE(list, nullptr);
  std::vector<std::string> rows;
  for (const auto& r : list->getRows()) {
    auto* image = engine::findByTag<engine::ImageView>(r.row, climbDemoLayer::TAG_IMAGE);
    const engine::Color3B c = image->getColor();
    rows.push_back(std::to_string(r.position) + " " + text(r.row, climbDemoLayer::TAG_NAME) + " " +
                   text(r.row, climbDemoLayer::TAG_LEVEL) + " " + image->getImageName() + " " +
                   std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + " " +
                   std::to_string(image->getOpacity()));
  }
  // The items arrive as 3, 1, 10, 0, 7 and come out by position. Positions 0 and 10 are left out,
  // while the gaps between 1, 3 and 7 do not end the list. The picture a.png becomes
  // common/climb_a.png; a missing picture leaves the layout's own, and a score sent as text shows
  // like a number.
  EXPECT_EQ(rows, (std::vector<std::string>{
                      "1 一 推荐等级:  10 common/climb_a.png 152,151,150 220",
                      "3 三 推荐等级:  30 common/climb_1.png 144,229,144 220",  // not a plain name: the layout's
                      "7 七 推荐等级:  7 common/climb_1.png 152,151,150 220",   // the colours start again
                  }));
  auto* l = list->widget<engine::ListView>(climbDemoLayer::TAG_LIST);
  // Three stages and the closing tip, which must remain the last item.
  ASSERT_EQ(l->count(), 4u);
  EXPECT_EQ(l->getItems().back()->getTag(), climbDemoLayer::TAG_TIP);
  EXPECT_FALSE(list->widget<engine::Node>(TAG_HELP)->isVisible());
}

TEST_F(ClimbTest, TheSweepSwitchIsSharedAndSweepsUpToMaxKind) {
  climbLayer* hall = openHall();
  deliver(CMD_TOLLGATE_LIST_EXT, GATE_ONE);
  step(0);
  climbDemoLayer* list = hall->getList();
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(modesOf(list), (std::vector<std::string>{"0 challenge+", "0 challenge+", "0 challenge+"}));
  auto* box = list->widget<engine::CheckBox>(climbDemoLayer::TAG_SWEEP_SWITCH);
  app().tapNode(box);
  step(0);
  EXPECT_TRUE(playerData::getInstance().setList.climb);
  // With the switch on, a stage is swept when its position is at most max_kind: 1 and 2 against 2.
  // Stage 3 stays a challenge and keeps its mark.
  EXPECT_EQ(modesOf(list), (std::vector<std::string>{"1 sweep", "1 sweep", "0 challenge+"}));

  tapFight(list, 1);
  tapFight(list, 2);
  // The two modes use different commands. The kind is the stage position, so rows 1 and 2 send 2
  // and 3, and the boss value belongs to the gate: 3 here, 4 for the second gate below.
  EXPECT_EQ(sent(), (std::vector<Msg>{{CMD_QUICK_FIGHT, "{kind=2, boss=3}"}, {CMD_SET_FIGHT_KIND, "{kind=3, boss=3}"}}));

  // A sweep's report stands over the list.
  deliver(CMD_QUICK_FIGHT_REPORT, "{offline=3600}");
  step(0);
  std::size_t reports = 0;
  // The report is looked for among the children of the list, not of the hall.
  for (const auto& child : list->getChildren()) reports += dynamic_cast<profitLayer*>(child.get()) != nullptr;
  EXPECT_EQ(reports, 1u);

  // Another gate, later: the switch is still on.
  list->close();
  step(0);
  deliver(CMD_TOLLGATE_LIST_EXT, "{gatetype=2,count=0,max_count=5,max_kind=1,item1={short='甲'},item2={short='乙'}}");
  step(0);
  climbDemoLayer* second = hall->getList();
  ASSERT_NE(second, nullptr);
  // Nobody tapped this box: the new list reads the shared switch when it is built. With max_kind=1
  // only its first stage is swept.
  EXPECT_TRUE(second->widget<engine::CheckBox>(climbDemoLayer::TAG_SWEEP_SWITCH)->isSelected());
  EXPECT_EQ(modesOf(second), (std::vector<std::string>{"1 sweep", "0 challenge+"}));
  tapFight(second, 0);
  EXPECT_EQ(sent(), (std::vector<Msg>{{CMD_QUICK_FIGHT, "{kind=1, boss=4}"}}));
}

TEST_F(ClimbTest, RemovingTheTrialHallWithItsListOpenTakesBothAway) {
  // Weak references turn null once the node is destroyed, so they can prove that it is gone; a raw
  // pointer would merely dangle.
  engine::WeakRef<climbLayer> hall(openHall());
  deliver(CMD_TOLLGATE_LIST_EXT, GATE_ONE);
  step(0);
  ASSERT_TRUE(hall.get()->isClimb());
  engine::WeakRef<climbDemoLayer> list(hall.get()->getList());
  hall.get()->removeFromParent();
  step(0);
  EXPECT_EQ(hall.get(), nullptr);
  EXPECT_EQ(list.get(), nullptr);
  // Later replies reach no one and open nothing.
  deliver(CMD_TOLLGATE_LIST_EXT, GATE_ONE);
  deliver(CMD_TOLLGATE_GATE, "{{gatetype=1,count=2,max_count=5}}");
  step(0);
  EXPECT_EQ(sent(), std::vector<Msg>{});
}

}  // namespace
