/*
 * Drives list and page views with injected touches and manual time steps, and compares the inner
 * container's offset, the item order and the reported events with worked numbers. Each fixture
 * builds a view whose listener appends to the shared events vector, so tests clear it between
 * gestures. In a vertical list the offset runs from view height minus content height at the top up
 * to 0 at the bottom; in horizontal lists and page views it goes from 0 at the left end to
 * negative values.
 */
#include "engine/ui/ListView.h"

#include "UiFixture.h"
#include "engine/render/NullRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/PageView.h"

namespace {

using namespace engine;
using engine::fixtures::Events;

class ListViewTest : public fixtures::UiTest {
 protected:
  // A vertical list 200 by 100 at (100, 100) holding `n` items 200 by 40, tags 0 to n-1.
  ListView* makeList(int n, bool buttons = false) {
    ListView* list = place(ListView::create(), 100, 100, 200, 100);
    for (int i = 0; i < n; ++i) {
      // Both branches of the conditional need a common type, hence the explicit Ref<Widget> around
      // the button.
      Ref<Widget> item = buttons ? Ref<Widget>(Button::create()) : Widget::create();
      item->ignoreContentAdaptWithSize(false);
      item->setContentSize(Size(200, 40));
      item->setTag(i);
      list->pushBackCustomItem(item.get());
    }
    list->addEventListener([this](ListView* l, ListView::EventType t) {
      // Other event types are dropped here, so the expected sequences hold finished selections
      // only.
      if (t == ListView::EventType::ON_SELECTED_ITEM_END)
        events.push_back("selected " + std::to_string(l->getCurSelectedIndex()));
    });
    return list;
  }
  // Centre of item i in world space.
  Vec2 centreOf(ListView* list, int i) {
    // The item must exist: getItem gives null past the end, and the result is used unchecked.
    Node* item = list->getItem(static_cast<std::size_t>(i));
    return item->convertToWorldSpace(
        Vec2(item->getContentSize().width / 2, item->getContentSize().height / 2));
  }
};

TEST_F(ListViewTest, ItemsRunFromTheTopAndATapSelects) {
  ListView* list = makeList(5);
  list->setItemsMargin(10);
  EXPECT_EQ(list->count(), 5u);
  EXPECT_EQ(list->getInnerContainerSize(), Size(200, 5 * 40 + 4 * 10));
  // The top of the list shows first: item 0's top edge is the view's top edge.
  EXPECT_FLOAT_EQ(centreOf(list, 0).y, 200 - 20);
  // One step down is an item's height plus the margin, 40 + 10 = 50, which puts this centre at y
  // 130.
  EXPECT_FLOAT_EQ(centreOf(list, 1).y, 200 - 20 - 50);

  app.touchAt(centreOf(list, 1));
  EXPECT_EQ(events, (Events{"selected 1"}));
  // Item 3 lies below the view (clipped): touching where it would be selects nothing.
  events.clear();
  // The centre of item 3 is at 200 - 20 - 3 * 50 = 30, under the view's lower edge at y 100.
  app.touchAt(centreOf(list, 3));
  EXPECT_TRUE(events.empty());
}

TEST_F(ListViewTest, DragScrollsAndSelectsNothingEvenWhenItStartsOnAButton) {
  ListView* list = makeList(6, true);
  auto* first = static_cast<Button*>(list->getItem(0));
  record(first, "item0");
  Vec2 start = list->getInnerContainerPosition();
  // Six items make 240 of content in a view of 100, so the offset starts at -140 and ends at -80.
  // That is inside the range, and clamping cannot hide part of the 60. Both points are computed
  // before the drag moves the item.
  drag(centreOf(list, 0), centreOf(list, 0) + Vec2(0, 60));
  EXPECT_FLOAT_EQ(list->getInnerContainerPosition().y, start.y + 60);
  // The button gave up its press when the drag began; the list reported no selection.
  EXPECT_EQ(events, (Events{"item0 began", "item0 canceled"}));

  // A plain tap on a button item: the button's own reports, then the list's selection.
  events.clear();
  record(static_cast<Widget*>(list->getItem(1)), "item1");
  app.touchAt(centreOf(list, 1));
  EXPECT_EQ(events, (Events{"item1 began", "item1 ended", "item1 click", "selected 1"}));
}

TEST_F(ListViewTest, ContentOffsetIsClampedAndScrollingTakesItsTime) {
  ListView* list = makeList(5);  // inner 200 high in a 100 high view: offsets -100 (top) to 0 (bottom)
  EXPECT_EQ(list->getInnerContainerPosition(), Vec2(0, -100));
  list->setInnerContainerPosition(Vec2(0, -40));
  EXPECT_EQ(list->getContentOffset(), Vec2(0, -40));
  // The x of 50 is dropped too, since the content is exactly as wide as the view.
  list->setInnerContainerPosition(Vec2(50, -500));
  EXPECT_EQ(list->getContentOffset(), Vec2(0, -100));
  list->setInnerContainerPosition(Vec2(0, 30));
  EXPECT_EQ(list->getContentOffset(), Vec2(0, 0));

  list->jumpToTop();
  // With false as the second argument the speed is even: half of the 0.1 s covers half of the way
  // from -100 to 0.
  list->scrollToBottom(0.1f, false);
  app.step(0.05);
  EXPECT_NEAR(list->getInnerContainerPosition().y, -50, 0.01);
  app.step(0.05);
  EXPECT_FLOAT_EQ(list->getInnerContainerPosition().y, 0);
  EXPECT_FALSE(list->isAutoScrolling());
  list->scrollToTop(0.1f);
  // The step is longer than the scroll, so this also checks that the offset stops at the end and
  // does not overshoot.
  app.step(0.2);
  EXPECT_FLOAT_EQ(list->getInnerContainerPosition().y, -100);
  // The percentage counts from the top over the scrollable 100, so 50 lands halfway between -100
  // and 0.
  list->jumpToPercentVertical(50);
  EXPECT_FLOAT_EQ(list->getInnerContainerPosition().y, -50);
}

TEST_F(ListViewTest, InsertRemoveAndHorizontalLists) {
  ListView* list = makeList(3);
  auto extra = Widget::create();
  extra->ignoreContentAdaptWithSize(false);
  extra->setContentSize(Size(200, 40));
  extra->setTag(99);
  list->insertCustomItem(extra.get(), 1);
  EXPECT_EQ(list->getItem(1)->getTag(), 99);
  EXPECT_EQ(list->getIndex(extra.get()), 1);
  // The tags are now 0, 99, 1, 2; removing the first moves 99 to index 0 and leaves three items.
  list->removeItem(0);
  EXPECT_EQ(list->getItem(0)->getTag(), 99);
  list->removeItem(42);  // past the end: nothing
  EXPECT_EQ(list->count(), 3u);
  list->getItem(2)->removeFromParent();  // taken out by hand
  // A step of zero time runs a frame before the count is read, so the list can notice the item
  // that was removed behind its back.
  app.step(0);
  EXPECT_EQ(list->count(), 2u);
  list->removeAllItems();
  EXPECT_EQ(list->count(), 0u);
  EXPECT_EQ(list->getItem(0), nullptr);
  // Emptying the list as a node keeps the list working.
  list->pushBackCustomItem(Widget::create().get());
  list->removeAllChildren();
  EXPECT_EQ(list->count(), 0u);
  EXPECT_EQ(list->getInnerContainer()->getParent(), list);
  list->pushBackCustomItem(Widget::create().get());
  EXPECT_EQ(list->count(), 1u);

  ListView* row = place(ListView::create(), 0, 400, 300, 100);
  row->setDirection(ScrollView::Direction::HORIZONTAL);
  for (int i = 0; i < 5; ++i) {
    auto card = Widget::create();
    card->ignoreContentAdaptWithSize(false);
    card->setContentSize(Size(100, 80));
    row->pushBackCustomItem(card.get());
  }
  long picked = -1;
  row->addEventListener([&](ListView* l, ListView::EventType t) {
    if (t == ListView::EventType::ON_SELECTED_ITEM_END) picked = l->getCurSelectedIndex();
  });
  EXPECT_EQ(row->getInnerContainerSize(), Size(500, 100));
  EXPECT_EQ(row->getInnerContainerPosition(), Vec2(0, 0));  // the left end shows first
  // The cards are 100 wide from x 0, so x 150 is in the middle of card 1.
  app.touchAt(Vec2(150, 450));
  EXPECT_EQ(picked, 1);
  drag(Vec2(250, 450), Vec2(100, 450));
  EXPECT_FLOAT_EQ(row->getContentOffset().x, -150);
  row->scrollToPercentHorizontal(100, 0.2f);
  // The furthest offset is 300 - 500 = -200, which is what 100 percent means here.
  app.step(0.2);
  EXPECT_FLOAT_EQ(row->getContentOffset().x, -200);
}

class PageViewTest : public fixtures::UiTest {
 protected:
  PageView* makePages(int n) {
    PageView* view = place(PageView::create(), 100, 100, 300, 200);
    for (int i = 0; i < n; ++i) {
      auto page = Widget::create();
      page->ignoreContentAdaptWithSize(false);
      page->setContentSize(Size(300, 200));
      page->setAnchorPoint(Vec2(0, 0));
      view->addPage(page.get());
    }
    // The event type is ignored, so any event the view reports shows up as a page turn.
    view->addEventListener([this](PageView* v, PageView::EventType) {
      events.push_back("turned to " + std::to_string(v->getCurrentPageIndex()));
    });
    return view;
  }
};

TEST_F(PageViewTest, PlayerSwipesTurnPagesAndAreReported) {
  PageView* view = makePages(3);
  EXPECT_EQ(view->getCurrentPageIndex(), 0);
  drag(Vec2(350, 200), Vec2(200, 200));  // half a page to the left
  // The index changes as soon as the finger lifts; the container reaches the page only after
  // kTurnDuration has been stepped.
  EXPECT_EQ(view->getCurrentPageIndex(), 1);
  EXPECT_EQ(events, (Events{"turned to 1"}));
  app.step(PageView::kTurnDuration);
  EXPECT_FLOAT_EQ(view->getInnerContainerPosition().x, -300);

  events.clear();
  // This moves 30 of the page's 300, against 150 in the swipe above that turned the page.
  drag(Vec2(200, 200), Vec2(230, 200));  // too short: back to the same page, nothing reported
  EXPECT_EQ(view->getCurrentPageIndex(), 1);
  EXPECT_TRUE(events.empty());
  // A swipe of 240 to the right goes back one page, from 1 to 0.
  drag(Vec2(150, 200), Vec2(390, 200));
  EXPECT_EQ(events, (Events{"turned to 0"}));
  events.clear();
  drag(Vec2(150, 200), Vec2(390, 200));  // already on the first page
  EXPECT_TRUE(events.empty());
}

TEST_F(PageViewTest, ScrollingFromCodeIsSilent) {
  PageView* view = makePages(12);
  view->scrollToPage(11);
  EXPECT_EQ(view->getCurrentPageIndex(), 11);
  app.step(PageView::kTurnDuration);
  EXPECT_FLOAT_EQ(view->getInnerContainerPosition().x, -300 * 11);
  view->scrollToPage(40);  // clamped
  EXPECT_EQ(view->getCurrentPageIndex(), 11);
  view->setCurrentPageIndex(3);
  // No time is stepped here: setCurrentPageIndex jumps at once to 3 * -300, unlike scrollToPage.
  EXPECT_FLOAT_EQ(view->getInnerContainerPosition().x, -900);
  EXPECT_TRUE(events.empty());
  view->removePageAtIndex(0);
  EXPECT_EQ(view->getPageCount(), 11u);
}

}  // namespace
