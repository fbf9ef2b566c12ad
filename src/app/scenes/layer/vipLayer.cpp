/*
 * Keeps three things of the VIP book in step: the current index, the page view's scroll position
 * and the record of which pages are filled. An arrow sets the index, scrolls and fills; a swipe
 * has already moved the view, so its event only takes over the index and fills. The top-up sum is
 * read once at construction, and every page is worked out from it.
 */
#include "app/scenes/layer/vipLayer.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "app/common/constants.h"
#include "app/common/touchButton.h"
#include "app/scenes/layer/rechargeLayer.h"
#include "app/ui/screenKit.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/scene/Node.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/PageView.h"
#include "engine/ui/Text.h"

namespace {

void setText(engine::Node* root, int tag, const std::string& text) {
  if (auto* label = engine::findByTag<engine::Text>(root, tag)) label->setString(text);
}

void setShown(engine::Node* root, int tag, bool shown) {
  if (engine::Node* node = engine::findByTag(root, tag)) node->setVisible(shown);
}

}  // namespace

vipLayer::vipLayer(engine::Node* parent, const Value& record)
    : myLayer(NAME, screenForm::popup), parent(parent), sum(sumOf(record)), index(startPage(record["viplevel"])) {
  layout = addCentredLayout(this, LAYOUT);
  pageView = engine::findByTag<engine::PageView>(layout, TAG_PAGES);
  onTapped(engine::findByTag(layout, TAG_LEFT), [this] { turn(-1); });
  onTapped(engine::findByTag(layout, TAG_RIGHT), [this] { turn(1); });
  touchButton::attach(engine::findByTag(layout, TAG_RECHARGE), [this](engine::Widget*, int) { openRecharge(); });
  closeOnTap(engine::findByTag(layout, TAG_EXIT), this);
  setShown(layout, TAG_HELP, false);
  // A swipe turns the page view by itself: the book follows it and fills the page it brought.
  if (pageView) {
    pageView->addEventListener([this](engine::PageView* view, engine::PageView::EventType) {
      const long i = view->getCurrentPageIndex();
      // show() sets the index before it scrolls, so an event for that same page ends here. Values
      // outside the book must not get into index, since turn() counts from it.
      if (i < 0 || i >= LEVELS || i == index) return;
      index = static_cast<int>(i);
      fill(index);
    });
  }
  show(index);
}

int vipLayer::startPage(const Value& viplevel) {
  // Floored before it is clamped: 4.7 gives level 4 and index 3, 20 gives level 15 and index 14.
  // NaN and infinity are sorted out first because casting them to int is undefined.
  const double level = viplevel.asNumber(0);
  if (!std::isfinite(level) || level < 1) return 0;
  return static_cast<int>(std::min<double>(std::floor(level), LEVELS)) - 1;
}

long long vipLayer::sumOf(const Value& record) {
  const double s = record["sum_recharge"].asNumber(0);
  if (!std::isfinite(s) || s <= 0) return 0;
  // The cap of 1e15 fits a long long and is still exact as a double.
  return static_cast<long long>(std::min(std::floor(s), 1e15));
}

engine::Node* vipLayer::page(int i) const {
  if (!pageView || i < 0 || i >= LEVELS) return nullptr;
  return engine::findByTag(pageView, TAG_FIRST_PAGE + i);
}

void vipLayer::show(int i) {
  index = i;
  if (pageView) pageView->scrollToPage(static_cast<std::size_t>(i));
  fill(i);
}

void vipLayer::turn(int by) {
  const int to = index + by;
  if (to < 0 || to >= LEVELS) return;
  show(to);
}

void vipLayer::fill(int i) {
  engine::Node* panel = page(i);
  // page() comes first: it returns nullptr for an index on which filled.at would throw. A page
  // without a panel stays unmarked.
  if (!panel || filled.at(static_cast<std::size_t>(i))) return;
  filled.at(static_cast<std::size_t>(i)) = true;
  engine::Ref<engine::Node> content = engine::LayoutLoader::createNode(PAGE_LAYOUT);
  panel->addChild(content.get());
  const int level = i + 1;
  // With 300 paid, level 4 has the mark 450: the bar stands at 66.67 percent, 150 is still to pay
  // and the next level is 5. The lowest mark is 30, so the division never meets a zero.
  const long long target = toplist.at(static_cast<std::size_t>(i));
  const std::string l = std::to_string(level);
  setText(content.get(), TAG_LEVEL, l);
  setText(content.get(), TAG_LEVEL_CAPTION, l);
  setText(content.get(), TAG_PAY_LEVEL, l);
  setText(content.get(), TAG_SO_FAR, std::to_string(sum));
  setText(content.get(), TAG_TARGET, std::to_string(target));
  if (auto* bar = engine::findByTag<engine::LoadingBar>(content.get(), TAG_BAR)) {
    bar->setPercent(static_cast<float>(std::min(100.0, static_cast<double>(sum) * 100.0 / static_cast<double>(target))));
  }
  setText(content.get(), TAG_MORE, std::to_string(std::max<long long>(0, target - sum)));
  setText(content.get(), TAG_NEXT, std::to_string(level + 1));
  // The last page has no next level.
  const bool hasNext = level < LEVELS;
  for (int tag : {TAG_MORE_TEXT, TAG_MORE, TAG_NEXT_TEXT, TAG_NEXT}) setShown(content.get(), tag, hasNext);
  setText(content.get(), TAG_BUYS, std::to_string(3 * level + 2));
  setText(content.get(), TAG_FIGHTS, std::to_string(level + 1));
  setText(content.get(), TAG_BONUS, l + "%");
  setShown(content.get(), TAG_PAY_LINE, level >= PAY_LINE_LEVEL);
}

void vipLayer::openRecharge() {
  // Holds the layer until the method ends, as removeFromParent may drop the last other reference.
  engine::Ref<vipLayer> keep(this);
  engine::Node* target = parent.get();
  if (!target) target = getParent();
  rechargeLayer::open(target);
  if (getParent()) removeFromParent();
}
