/*
 * Keeps a list of pages in a row inside the scrolling container and shows page n by moving that
 * container n view widths to the left. Adding, removing or resizing ends in layoutPages, which
 * places the row afresh and jumps to the current index; a drag or scrollToPage sets the index
 * first and then animates to it. Between calls the index is -1 exactly while the list is empty.
 */
#include "engine/ui/PageView.h"

#include <algorithm>
#include <cmath>

namespace engine {

PageView::PageView() {
  ScrollView::setDirection(Direction::HORIZONTAL);
}

bool PageView::addChild(Node* child, int z) {
  auto* page = dynamic_cast<Widget*>(child);
  if (!page) return ScrollView::addChild(child, z);
  if (!ScrollView::addChild(page, z)) return false;
  pages.emplace_back(page);
  if (current < 0) current = 0;
  layoutPages();
  return true;
}

void PageView::addPage(Widget* page) {
  if (page) addChild(page, page->getLocalZOrder());
}

void PageView::insertPage(Widget* page, std::size_t index) {
  // Calls the base directly, since this class's own addChild would also append the page to the
  // list.
  if (!page || !ScrollView::addChild(page, page->getLocalZOrder())) return;
  index = std::min(index, pages.size());
  pages.insert(pages.begin() + static_cast<long>(index), Ref<Widget>(page));
  if (current < 0) current = 0;
  layoutPages();
}

void PageView::removePage(Widget* page) {
  for (std::size_t i = 0; i < pages.size(); ++i)
    if (pages[i].get() == page) return removePageAtIndex(i);
}

void PageView::removePageAtIndex(std::size_t index) {
  if (index >= pages.size()) return;
  Ref<Widget> page = pages[index];
  pages.erase(pages.begin() + static_cast<long>(index));
  page->removeFromParent();
  if (pages.empty())
    current = -1;
  else
    current = std::min<long>(current, static_cast<long>(pages.size()) - 1);
  layoutPages();
}

void PageView::removeAllPages() {
  std::vector<Ref<Widget>> old;
  old.swap(pages);
  for (auto& page : old) page->removeFromParent();
  current = -1;
  layoutPages();
}

Widget* PageView::getPage(std::size_t index) const {
  return index < pages.size() ? pages[index].get() : nullptr;
}

std::size_t PageView::clampIndex(std::size_t index) const {
  return pages.empty() ? 0 : std::min(index, pages.size() - 1);
}

void PageView::setContentSize(Size s) {
  ScrollView::setContentSize(s);
  layoutPages();
}

void PageView::layoutPages() {
  Size view = getContentSize();
  for (std::size_t i = 0; i < pages.size(); ++i) {
    Widget& page = *pages[i];
    Size ps = page.getContentSize();
    Vec2 anchor = page.isIgnoreAnchorPointForPosition() ? Vec2(0, 0) : page.getAnchorPoint();
    // The anchor term puts the page's lower left corner at the start of its slot: with a view 400
    // wide, page 1 of width 400 and anchor 0.5 gets x = 400 + 200 = 600.
    page.setPosition(static_cast<float>(i) * view.width + anchor.x * ps.width, anchor.y * ps.height);
  }
  setInnerContainerSize(Size(view.width * static_cast<float>(pages.size()), view.height));
  // A scroll still running would carry on towards a target taken from the old layout.
  stopAutoScroll();
  moveInner(clampOffset(Vec2(-view.width * static_cast<float>(std::max<long>(current, 0)), 0)));
}

void PageView::scrollToPage(std::size_t index) {
  scrollToPage(index, kTurnDuration);
}

void PageView::scrollToPage(std::size_t index, float seconds) {
  if (pages.empty()) return;
  current = static_cast<long>(clampIndex(index));
  scrollTo(Vec2(-getContentSize().width * static_cast<float>(current), 0), seconds, true);
}

void PageView::setCurrentPageIndex(std::size_t index) {
  if (pages.empty()) return;
  current = static_cast<long>(clampIndex(index));
  setInnerContainerPosition(Vec2(-getContentSize().width * static_cast<float>(current), 0));
}

void PageView::onDragEnded(Vec2 totalMove) {
  if (pages.empty()) return;
  long before = current;
  // At width 400 a move of -81 goes to the next page and -80 does not. A short drag, or one past
  // either end, scrolls back to the page it began on.
  float threshold = getContentSize().width / 5;
  if (totalMove.x < -threshold && current + 1 < static_cast<long>(pages.size()))
    ++current;
  else if (totalMove.x > threshold && current > 0)
    --current;
  scrollToPage(static_cast<std::size_t>(current));
  // Only a turn the player made is reported; scrolling from code stays silent.
  if (current != before && pageCallback) {
    // The listener may drop the last reference to this view or set another listener, so both the
    // view and the callable are held until it returns.
    Ref<Widget> keep(this);
    Callback callback = pageCallback;
    callback(this, EventType::TURNING);
  }
}

void PageView::copyClonedChildren(const Widget& from) {
  const auto& v = static_cast<const PageView&>(from);
  for (const auto& page : v.pages) {
    Ref<Widget> copy = page->clone();
    addPage(copy.get());
  }
  // Adding the pages left the index at 0, so the source's index is set last, when its page exists.
  if (v.current >= 0) setCurrentPageIndex(static_cast<std::size_t>(v.current));
}

void PageView::onInnerCleared() {
  removeAllPages();
}

}  // namespace engine
