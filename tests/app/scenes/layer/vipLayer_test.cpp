// The VIP book: the page it opens on, what a page shows for a record, the arrows at both ends, a
// swipe, one filling per page, and the recharge button.
#include "app/scenes/layer/vipLayer.h"

#include <gtest/gtest.h>

#include "../../ScreenFixture.h"
#include "app/common/cmd.h"
#include "app/scenes/layer/rechargeLayer.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/PageView.h"
#include "engine/ui/Text.h"

namespace {

using screentest::Msg;

class VipTest : public screentest::ScreenFixture {
 protected:
  void SetUp() override {
    ScreenFixture::SetUp();
    enterStage();
    connect();
  }
  vipLayer* openBook(const std::string& record) {
    return open<vipLayer>(static_cast<engine::Node*>(stage), *parsePayloadRecord(record));
  }
  // The filled page of level L.
  engine::Node* pageOf(vipLayer* book, int level) {
    // Levels count from 1 and pages from 0, so level 7 is page 6. A page not filled yet has an
    // empty panel and gives null here.
    engine::Node* panel = book->page(level - 1);
    return panel && !panel->getChildren().empty() ? panel->getChildren().front().get() : nullptr;
  }
  static std::string text(engine::Node* root, int tag) {
    auto* t = engine::findByTag<engine::Text>(root, tag);
    return t ? t->getString() : "<none>";
  }
  static bool shown(engine::Node* root, int tag) {
    engine::Node* n = engine::findByTag(root, tag);
    return n && n->isVisible();
  }
  void arrow(vipLayer* book, int tag) { tap(book->getLayout(), tag); }
};

// A book opens on page viplevel - 1, held within 0 and 14, and at that moment only this page is
// filled.
TEST_F(VipTest, TheBookOpensOnThePageOfThePlayersLevel) {
  struct Case {
    const char* record;
    int page;
  };
  // Level 0 shares the first page with level 1, 22 is held at the last page, and a negative,
  // non-numeric or missing level falls back to the first.
  const Case cases[] = {
      {"{viplevel=0,sum_recharge=0}", 0}, {"{viplevel=7,sum_recharge=1600}", 6},
      {"{viplevel=15,sum_recharge=40000}", 14}, {"{viplevel=22}", 14},
      {"{viplevel=-3}", 0}, {"{viplevel='x'}", 0}, {"{}", 0},
  };
  for (const Case& c : cases) {
    vipLayer* book = openBook(c.record);
    EXPECT_EQ(book->shownPage(), c.page) << c.record;
    EXPECT_EQ(book->pages()->getCurrentPageIndex(), c.page) << c.record;
    for (int i = 0; i < vipLayer::LEVELS; ++i) EXPECT_EQ(book->isFilled(i), i == c.page) << c.record << " " << i;
    EXPECT_EQ(text(pageOf(book, c.page + 1), vipLayer::TAG_LEVEL), std::to_string(c.page + 1));
    // Each book is taken off the stage before the next case, so that the books do not pile up on
    // it.
    book->removeFromParent();
  }
}

// The same sum of 120 is held against three levels: one already reached, one part of the way, and
// the last, which has no level after it.
TEST_F(VipTest, APageMeasuresTheTopUpAgainstItsLevel) {
  struct Case {
    int level;
    std::string soFar, target, more, next;
    float percent;
    bool nextShown;
  };
  // For level 3 the target is 250, so 130 are missing and the bar stands at 120 / 250 = 48
  // percent. For level 2 the target of 100 is passed, so the bar stops at 100 and the missing sum
  // at 0. For level 15 the bar is at 120 / 30000 = 0.4 percent.
  const Case cases[] = {
      {2, "120", "100", "0", "3", 100.f, true},
      {3, "120", "250", "130", "4", 48.f, true},
      {15, "120", "30000", "29880", "16", 0.4f, false},
  };
  for (const Case& c : cases) {
    vipLayer* book = openBook("{viplevel=" + std::to_string(c.level) + ",sum_recharge=120}");
    engine::Node* page = pageOf(book, c.level);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(text(page, vipLayer::TAG_SO_FAR), c.soFar) << c.level;
    EXPECT_EQ(text(page, vipLayer::TAG_TARGET), c.target) << c.level;
    EXPECT_FLOAT_EQ(engine::findByTag<engine::LoadingBar>(page, vipLayer::TAG_BAR)->getPercent(), c.percent);
    EXPECT_EQ(text(page, vipLayer::TAG_MORE), c.more) << c.level;
    EXPECT_EQ(text(page, vipLayer::TAG_NEXT), c.next) << c.level;
    // On the last page the next level is still written as 16, but the whole line about it is
    // hidden, so the texts alone would not show the difference.
    for (int tag : {vipLayer::TAG_MORE_TEXT, vipLayer::TAG_MORE, vipLayer::TAG_NEXT_TEXT, vipLayer::TAG_NEXT})
      EXPECT_EQ(shown(page, tag), c.nextShown) << c.level << " " << tag;
    book->removeFromParent();
  }
  // A negative sum counts as nothing topped up.
  vipLayer* book = openBook("{viplevel=1,sum_recharge=-50}");
  // The sum is raised to 0 before the subtraction, so the missing amount is the full 30 of level 1
  // and not 80.
  EXPECT_EQ(text(pageOf(book, 1), vipLayer::TAG_SO_FAR), "0");
  EXPECT_EQ(text(pageOf(book, 1), vipLayer::TAG_MORE), "30");
}

TEST_F(VipTest, TheBenefitsGrowWithTheLevel) {
  struct Case {
    int level;
    std::string buys, fights, bonus;
    bool payLine;
  };
  // In these cases the purchases grow by 3 a level from 5, the fights are the level plus one and
  // the bonus is the level in percent. The extra pay line first shows at level 3.
  const Case cases[] = {{1, "5", "2", "1%", false}, {2, "8", "3", "2%", false}, {3, "11", "4", "3%", true}};
  for (const Case& c : cases) {
    vipLayer* book = openBook("{viplevel=" + std::to_string(c.level) + "}");
    engine::Node* page = pageOf(book, c.level);
    EXPECT_EQ(text(page, vipLayer::TAG_BUYS), c.buys);
    EXPECT_EQ(text(page, vipLayer::TAG_FIGHTS), c.fights);
    EXPECT_EQ(text(page, vipLayer::TAG_BONUS), c.bonus);
    EXPECT_EQ(shown(page, vipLayer::TAG_PAY_LINE), c.payLine) << c.level;
    for (int tag : {vipLayer::TAG_LEVEL, vipLayer::TAG_LEVEL_CAPTION, vipLayer::TAG_PAY_LEVEL})
      EXPECT_EQ(text(page, tag), std::to_string(c.level));
    book->removeFromParent();
  }
}

TEST_F(VipTest, TheArrowsStopAtBothEndsAndFillEachPageOnce) {
  vipLayer* book = openBook("{viplevel=1,sum_recharge=10}");
  arrow(book, vipLayer::TAG_LEFT);
  EXPECT_EQ(book->shownPage(), 0);
  arrow(book, vipLayer::TAG_RIGHT);
  EXPECT_EQ(book->shownPage(), 1);
  EXPECT_TRUE(book->isFilled(1));
  arrow(book, vipLayer::TAG_LEFT);
  EXPECT_EQ(book->shownPage(), 0);
  // The first page was left and entered again; a single child shows that coming back did not fill
  // it a second time.
  EXPECT_EQ(book->page(0)->getChildren().size(), 1u);
  // Thirteen or fourteen taps would do to get from page 0 to page 14, so the rest of the twenty
  // press against the end and must change nothing.
  for (int i = 0; i < 20; ++i) arrow(book, vipLayer::TAG_RIGHT);
  EXPECT_EQ(book->shownPage(), 14);
  EXPECT_EQ(book->pages()->getCurrentPageIndex(), 14);
  for (int i = 0; i < vipLayer::LEVELS; ++i) {
    EXPECT_TRUE(book->isFilled(i));
    EXPECT_EQ(book->page(i)->getChildren().size(), 1u) << i;
  }
}

TEST_F(VipTest, ASwipeTurnsThePageAndTheArrowsGoOnFromThere) {
  vipLayer* book = openBook("{viplevel=4,sum_recharge=500}");
  // The book scrolls to its page when it opens, and a touch during that scroll would start from a
  // moving view.
  step(1);  // the opening scroll is over
  engine::PageView* view = book->pages();
  const engine::Vec2 middle = view->convertToWorldSpace({view->getContentSize().width / 2, view->getContentSize().height / 2});
  app().touchDown(middle);
  // The finger moves left in two steps, 400 in total, which pulls the next page in: from index 3,
  // level 4, to index 4.
  app().touchMove({middle.x - 150, middle.y});
  app().touchMove({middle.x - 400, middle.y});
  app().touchUp({middle.x - 400, middle.y});
  step(1);
  EXPECT_EQ(view->getCurrentPageIndex(), 4);
  EXPECT_EQ(book->shownPage(), 4);
  EXPECT_TRUE(book->isFilled(4));
  // The page reached by the swipe is filled with its own numbers: level 5 needs 750, and 500 are
  // there, so 250 are missing.
  EXPECT_EQ(text(pageOf(book, 5), vipLayer::TAG_MORE), "250");
  // The arrow must count from the page the swipe reached. Counting from the opening page 3 would
  // land on 2 instead of 3.
  arrow(book, vipLayer::TAG_LEFT);
  EXPECT_EQ(book->shownPage(), 3);
}

TEST_F(VipTest, TheRechargeButtonOpensTheRechargeScreenOnTheParentAndCloses) {
  vipLayer* book = openBook("{viplevel=2,sum_recharge=120}");
  // The button removes the book from the stage, so this reference keeps it alive for the checks
  // that follow.
  engine::Ref<vipLayer> keep(book);
  // Empties the messages so far, so that the comparison below sees only what the recharge screen
  // asks for when it opens.
  sent();
  tap(book->getLayout(), vipLayer::TAG_RECHARGE);
  EXPECT_EQ(book->getParent(), nullptr);
  EXPECT_EQ(childrenOf<rechargeLayer>(stage).size(), 1u);
  EXPECT_EQ(sent(), (std::vector<Msg>{{CMD_RECHARGE_LIST, "{}"}}));
  EXPECT_FALSE(shown(book->getLayout(), TAG_HELP));
}

}  // namespace
