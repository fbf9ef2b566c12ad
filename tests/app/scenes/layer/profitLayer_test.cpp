// The profit report: its rows over the four modes and the figures a message may carry or leave out,
// the hourly estimate's close-up, the skill values placed after their captions, the OK button, and
// the one registration the main scene, the chooser and the fight view make it by.
#include "app/scenes/layer/profitLayer.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "../../ScreenFixture.h"
#include "app/common/functions.h"
#include "app/scenes/mainScene.h"
#include "app/ui/isOpen.h"
#include "engine/ui/Text.h"

namespace {

// Each test starts on the stage scene, with no report open. A report gets its figures from a
// record written as text, in the form a server message has, so a case reads like the message it
// stands for.
class ProfitTest : public screentest::ScreenFixture {
 protected:
  void SetUp() override {
    ScreenFixture::SetUp();
    enterStage();
  }
  // An unreadable record fails the expectation and names itself, then opens the report on an empty
  // table. The test can then go on to its other cases, and an empty optional is never
  // dereferenced.
  profitLayer* report(int mode, const std::string& record) {
    std::optional<Value> parsed = parsePayloadRecord(record);
    EXPECT_TRUE(parsed) << record;
    return open<profitLayer>(mode, parsed ? *parsed : Value::table());
  }
  static engine::Text* label(profitLayer* p, int tag) { return p->widget<engine::Text>(tag); }
  static std::string text(profitLayer* p, int tag) {
    engine::Text* t = label(p, tag);
    return t ? t->getString() : "<none>";
  }
};

// Each case names only the tags it is about; labels left out of a case are not checked. To pin a
// new figure, add its tag to the full mode 1 case and its default to the empty mode 2 case.
TEST_F(ProfitTest, EveryModeWritesItsCaptionsAndEveryFigureHasItsDefault) {
  using P = profitLayer;
  struct Case {
    int mode;
    const char* record;
    std::map<int, std::string> shown;
  };
  // The times split into hours, minutes and seconds: 3725 is 1 * 3600 + 2 * 60 + 5, and 90000 is
  // 25 whole hours, which are not wrapped into days. 100000000000 leaves 2800 seconds after
  // 27777777 hours, which is 46 minutes and 40 seconds. The experience 12345678901234567 is odd
  // and above 2^53, so a detour through a double would change its last digit.
  const std::vector<Case> cases = {
      {1,
       "{offline=3725,attack_count=12,exp=4200,force_name='易筋经',force_exp=30,attack1_name='太极剑',"
       "attack1_exp=20,attack2_name='太极拳',attack2_exp=10,dodge_name='梯云纵',dodge_exp=5,silver=13000,"
       "itemcount=3}",
       {{P::TAG_TITLE, "挂机统计"},
        {P::TAG_TIME_CAPTION, "您已离线："},
        {P::TAG_TIME, "01 : 02 : 05"},
        {P::TAG_FIGHTS, "12 次"},
        {P::TAG_EXP, "4200"},
        {P::TAG_FORCE_CAPTION, "易筋经熟练度提升："},
        {P::TAG_FORCE, "30"},
        {P::TAG_ATTACK1_CAPTION, "太极剑熟练度提升："},
        {P::TAG_ATTACK1, "20"},
        {P::TAG_ATTACK2_CAPTION, "太极拳熟练度提升："},
        {P::TAG_ATTACK2, "10"},
        {P::TAG_DODGE_CAPTION, "梯云纵熟练度提升："},
        {P::TAG_DODGE, "5"},
        {P::TAG_SILVER, "13000"},
        {P::TAG_ITEMS, "3 件"}}},
      // Hours run on past a day.
      {1, "{offline=90000}", {{P::TAG_TIME, "25 : 00 : 00"}}},
      // An empty message: the layout's time, zeros and the default skill names.
      {2,
       "{}",
       {{P::TAG_TIME_CAPTION, "快速战斗："},
        {P::TAG_TIME, "00 : 00 : 00"},
        {P::TAG_FIGHTS, "0 次"},
        {P::TAG_EXP, "0"},
        {P::TAG_FORCE_CAPTION, "内功技能熟练度提升："},
        {P::TAG_FORCE, "0"},
        {P::TAG_ATTACK1_CAPTION, "攻击技能一熟练度提升："},
        {P::TAG_ATTACK1, "0"},
        {P::TAG_ATTACK2_CAPTION, "攻击技能二熟练度提升："},
        {P::TAG_ATTACK2, "0"},
        {P::TAG_DODGE_CAPTION, "轻功技能熟练度提升："},
        {P::TAG_DODGE, "0"},
        {P::TAG_SILVER, "0"},
        {P::TAG_ITEMS, "0 件"}}},
      {3,
       "{exp=900}",
       {{P::TAG_TIME_CAPTION, "预计一小时"},
        {P::TAG_ATTACK1_CAPTION, "攻击技能熟练度提升："},
        {P::TAG_EXP, "900"}}},
      // A name given replaces the hourly caption too.
      {3, "{attack1_name='独孤九剑'}", {{P::TAG_ATTACK1_CAPTION, "独孤九剑熟练度提升："}}},
      {4,
       "{offline=59}",
       {{P::TAG_TITLE, "探索统计"}, {P::TAG_TIME_CAPTION, "探索时间："}, {P::TAG_TIME, "00 : 00 : 59"}}},
      // Another mode keeps the layout's title and caption.
      {7,
       "{offline=61}",
       {{P::TAG_TITLE, "挂机统计"}, {P::TAG_TIME_CAPTION, "挂机时间："}, {P::TAG_TIME, "00 : 01 : 01"}}},
      // A negative time is none; a large one is split in 64 bits; one that is no number stays unwritten.
      {1, "{offline=-5}", {{P::TAG_TIME, "00 : 00 : 00"}}},
      {1, "{offline=100000000000}", {{P::TAG_TIME, "27777777 : 46 : 40"}}},
      {1,
       "{offline='soon',exp=12345678901234567}",
       {{P::TAG_TIME, "00 : 00 : 00"}, {P::TAG_EXP, "12345678901234567"}}},
  };
  // Every case opens a report of its own and closes it before the next, so no figure of one case
  // can stand in for one missing in another.
  for (const Case& c : cases) {
    profitLayer* p = report(c.mode, c.record);
    for (const auto& [tag, want] : c.shown)
      EXPECT_EQ(text(p, tag), want) << c.mode << " " << c.record << " tag " << tag;
    p->close();
  }
}

// Both reports are made from the same empty record, so any difference between them comes from the
// mode alone. The mode 1 report serves as the measure of the layout's own places.
TEST_F(ProfitTest, TheHourlyEstimateHidesTheTimeAndTheSecondAttackAndClosesUp) {
  using P = profitLayer;
  profitLayer* plain = report(1, "{}");
  profitLayer* hourly = report(3, "{}");
  for (int tag : {P::TAG_TIME, P::TAG_ATTACK2_CAPTION, P::TAG_ATTACK2}) {
    EXPECT_TRUE(label(plain, tag)->isVisible()) << tag;
    EXPECT_FALSE(label(hourly, tag)->isVisible()) << tag;
  }
  // The row height is measured, not written down, so the test survives a change of the layout. Y
  // grows upwards: the silver row stands above the item row, which makes the difference positive,
  // and adding it to a position moves that row up by one.
  const float pitch = label(plain, P::TAG_SILVER_CAPTION)->getPosition().y -
                      label(plain, P::TAG_ITEMS_CAPTION)->getPosition().y;
  // With a pitch of 0 the comparisons below would hold even if no row had moved.
  ASSERT_GT(pitch, 0);
  for (int tag : {P::TAG_DODGE_CAPTION, P::TAG_DODGE, P::TAG_SILVER_CAPTION, P::TAG_SILVER,
                  P::TAG_ITEMS_CAPTION, P::TAG_ITEMS}) {
    EXPECT_FLOAT_EQ(label(hourly, tag)->getPosition().y, label(plain, tag)->getPosition().y + pitch) << tag;
    EXPECT_FLOAT_EQ(label(hourly, tag)->getPosition().x, label(plain, tag)->getPosition().x) << tag;
  }
  // The dodge row now stands where the second attack row stood: no gap is left.
  EXPECT_FLOAT_EQ(label(hourly, P::TAG_DODGE_CAPTION)->getPosition().y,
                  label(plain, P::TAG_ATTACK2_CAPTION)->getPosition().y);
  // Rows above the hidden one must stay; moving the whole panel would fail here.
  for (int tag : {P::TAG_FORCE_CAPTION, P::TAG_ATTACK1_CAPTION, P::TAG_EXP})
    EXPECT_FLOAT_EQ(label(hourly, tag)->getPosition().y, label(plain, tag)->getPosition().y) << tag;
}

// The two reports differ only in the force name, 2 characters against 11. A value left at a fixed
// place could touch one of the captions but not both.
TEST_F(ProfitTest, EachSkillValueStartsRightAfterItsCaption) {
  using P = profitLayer;
  profitLayer* shortName = report(1, "{force_name='内功',dodge_exp=7}");
  profitLayer* longName = report(1, "{force_name='九阴真经总纲第一卷上篇',dodge_exp=7}");
  for (profitLayer* p : {shortName, longName}) {
    for (auto [caption, value] : std::vector<std::pair<int, int>>{{P::TAG_FORCE_CAPTION, P::TAG_FORCE},
                                                                  {P::TAG_ATTACK1_CAPTION, P::TAG_ATTACK1},
                                                                  {P::TAG_ATTACK2_CAPTION, P::TAG_ATTACK2},
                                                                  {P::TAG_DODGE_CAPTION, P::TAG_DODGE}}) {
      const engine::Rect c = label(p, caption)->getBoundingBox();
      const engine::Rect v = label(p, value)->getBoundingBox();
      // An empty caption would have its right edge on its left one, and the value could then line
      // up without any text before it.
      EXPECT_GT(c.size.width, 0) << caption;
      EXPECT_FLOAT_EQ(v.getMinX(), c.getMaxX()) << caption;
      EXPECT_FLOAT_EQ(v.getMinY(), c.getMinY()) << caption;
    }
  }
  // Nine more characters must push the value well to the right; the margin of 100 rules out a
  // shift by rounding.
  EXPECT_GT(label(longName, P::TAG_FORCE)->getPosition().x,
            label(shortName, P::TAG_FORCE)->getPosition().x + 100);
}

TEST_F(ProfitTest, TheOkButtonClosesItAndTheRegistryMakesItForEveryOpener) {
  profitLayer* p = report(2, "{}");
  // The tap may destroy the report, so p must not be read afterwards. The weak handle can still be
  // asked.
  engine::WeakRef<engine::Node> handle(p);
  EXPECT_EQ(guideLog.back(), "layer profitLayer");
  tap(p->getLayout(), profitLayer::TAG_OK);
  EXPECT_EQ(guideLog.back(), "touch 9015");
  EXPECT_FALSE(isOpen(handle));

  const auto* make = reloadModule<mainScene::profitFactory>("profitLayer");
  // Two things can be absent: the registration itself and the callable stored in it. Both are
  // checked before the call.
  ASSERT_TRUE(make && *make);
  for (int mode : {1, 2, 3, 4}) {
    // The made node is added to no scene; this reference keeps it alive for one turn of the loop.
    engine::Ref<engine::Node> made = (*make)(mode, *parsePayloadRecord("{exp=5}"));
    auto* report = dynamic_cast<profitLayer*>(made.get());
    ASSERT_NE(report, nullptr);
    EXPECT_EQ(report->mode, mode);
    EXPECT_EQ(report->getLayerName(), "profitLayer");
  }
}

}  // namespace
