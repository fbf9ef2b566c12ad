/*
 * Lays out its items in a row or a column inside a scroll view's inner container and tracks which
 * one is selected. The items vector sets the order, and doLayout turns it into an inner size and
 * positions after each change. The sizes used are kept in laidOutSizes, so visit can notice an
 * item that has since been resized or taken away and lay out again before drawing. Presses and
 * taps go through itemAt to find the item, then update the selection and tell the listener.
 */
#include "engine/ui/ListView.h"

#include <algorithm>

namespace engine {

namespace {
Size shownSize(const Node& n) {
  Size s = n.getContentSize();
  // A negative scale mirrors an item but it still takes up room: 40 wide at scale -0.5 counts as
  // 20.
  return {s.width * std::abs(n.getScaleX()), s.height * std::abs(n.getScaleY())};
}
}  // namespace

ListView::ListView() {
  setDirection(Direction::VERTICAL);
}

bool ListView::addChild(Node* child, int z) {
  // A child the scroll view refuses must not become an item.
  if (!ScrollView::addChild(child, z)) return false;
  items.emplace_back(child);
  doLayout();
  return true;
}

void ListView::pushBackCustomItem(Node* item) {
  if (item) addChild(item, item->getLocalZOrder());
}

void ListView::insertCustomItem(Node* item, std::size_t index) {
  if (!item || !ScrollView::addChild(item, item->getLocalZOrder())) return;
  // An index past the end appends.
  index = std::min(index, items.size());
  items.insert(items.begin() + static_cast<long>(index), Ref<Node>(item));
  // Keeps the selection on the same item: with 2 selected, inserting at 1 makes it 3. No selection
  // (-1) stays as it is, because index is never negative.
  if (selected >= static_cast<long>(index)) ++selected;
  doLayout();
}

void ListView::removeItem(std::size_t index) {
  if (index >= items.size()) return;
  // This reference keeps the item alive after it leaves the vector, until it has been taken from
  // its parent.
  Ref<Node> item = items[index];
  items.erase(items.begin() + static_cast<long>(index));
  item->removeFromParent();
  if (selected == static_cast<long>(index))
    selected = -1;
  else if (selected > static_cast<long>(index))
    --selected;
  doLayout();
}

void ListView::removeLastItem() {
  if (!items.empty()) removeItem(items.size() - 1);
}

void ListView::removeAllItems() {
  std::vector<Ref<Node>> old;
  // The list is emptied before the items are detached, so anything that runs during the removal
  // already finds no items.
  old.swap(items);
  for (auto& item : old) item->removeFromParent();
  selected = -1;
  doLayout();
}

Node* ListView::getItem(std::size_t index) const {
  return index < items.size() ? items[index].get() : nullptr;
}

long ListView::getIndex(const Node* item) const {
  for (std::size_t i = 0; i < items.size(); ++i)
    if (items[i].get() == item) return static_cast<long>(i);
  return -1;
}

void ListView::setItemsMargin(float m) {
  margin = m;
  doLayout();
}

void ListView::setGravity(Gravity g) {
  gravity = g;
  doLayout();
}

void ListView::setDirection(Direction d) {
  // A list runs one way only.
  ScrollView::setDirection(d == Direction::HORIZONTAL ? Direction::HORIZONTAL : Direction::VERTICAL);
  doLayout();
}

void ListView::setContentSize(Size s) {
  ScrollView::setContentSize(s);
  doLayout();
}

void ListView::doLayout() {
  // An item removed from the list by hand (removeFromParent) is no item any more.
  Node* holder = getInnerContainer();
  items.erase(std::remove_if(items.begin(), items.end(),
                             [holder](const Ref<Node>& n) { return n->getParent() != holder; }),
              items.end());
  if (selected >= static_cast<long>(items.size())) selected = -1;
  laidOutSizes.clear();
  Size view = getContentSize();
  bool vertical = getDirection() != Direction::HORIZONTAL;
  float total = 0;
  for (std::size_t i = 0; i < items.size(); ++i) {
    Size s = shownSize(*items[i]);
    laidOutSizes.push_back(s);
    // The margin goes only between items: three of height 20 with margin 5 need 70.
    total += (vertical ? s.height : s.width) + (i ? margin : 0);
  }
  Size innerSize = vertical ? Size(view.width, total) : Size(total, view.height);
  setInnerContainerSize(innerSize);
  // Read back so that the items are placed by the size the container really has, which may differ
  // from the one asked for.
  innerSize = getInnerContainerSize();
  // A column fills from the top down, and y grows upwards. With an inner height of 100, items 20
  // high and margin 5, the bottoms are 80, 55 and 30.
  float cursor = vertical ? innerSize.height : 0;
  for (std::size_t i = 0; i < items.size(); ++i) {
    Node& item = *items[i];
    Size s = laidOutSizes[i];
    float left, bottom;
    if (vertical) {
      cursor -= s.height;
      bottom = cursor;
      cursor -= margin;
      // LEFT and RIGHT count only in a column, BOTTOM and TOP only in a row; any other gravity
      // centres the item.
      left = gravity == Gravity::LEFT    ? 0
             : gravity == Gravity::RIGHT ? innerSize.width - s.width
                                         : (innerSize.width - s.width) / 2;
    } else {
      left = cursor;
      cursor += s.width + margin;
      bottom = gravity == Gravity::BOTTOM ? 0
               : gravity == Gravity::TOP  ? innerSize.height - s.height
                                          : (innerSize.height - s.height) / 2;
    }
    Vec2 anchor = item.isIgnoreAnchorPointForPosition() ? Vec2(0, 0) : item.getAnchorPoint();
    // The position is where the anchor point goes, not the corner: left 10, width 40 and anchor
    // 0.5 give x = 30.
    item.setPosition(left + anchor.x * s.width, bottom + anchor.y * s.height);
  }
}

void ListView::visit(Renderer& renderer, const DrawContext& parentContext) {
  // Items may change size after they were added (a text set later): place them again then.
  bool changed = laidOutSizes.size() != items.size();
  for (std::size_t i = 0; !changed && i < items.size(); ++i)
    changed = items[i]->getParent() != getInnerContainer() || !(shownSize(*items[i]) == laidOutSizes[i]);
  if (changed) doLayout();
  ScrollView::visit(renderer, parentContext);
}

long ListView::itemAt(Vec2 world) const {
  for (std::size_t i = 0; i < items.size(); ++i) {
    Size s = items[i]->getContentSize();
    // The point is brought into the item's own space, so the unscaled size is the right one here,
    // unlike in the layout.
    if (Rect(0, 0, s.width, s.height).containsPoint(items[i]->convertToNodeSpace(world)))
      return static_cast<long>(i);
  }
  return -1;
}

void ListView::onPressed(Widget*, const Touch& touch) { selectAt(touch, EventType::ON_SELECTED_ITEM_START); }

void ListView::onTapped(Widget*, const Touch& touch) { selectAt(touch, EventType::ON_SELECTED_ITEM_END); }

void ListView::selectAt(const Touch& touch, EventType type) {
  long index = itemAt(touch.location);
  // A touch that hits no item leaves the selection alone and is not reported.
  if (index < 0) return;
  selected = index;
  if (listCallback) {
    // The listener may drop the list or set another listener: the reference keeps the list alive
    // and the copy keeps the function alive until the call returns.
    Ref<Widget> keep(this);
    Callback callback = listCallback;
    callback(this, type);
  }
}

void ListView::copySpecialProperties(const Widget& from) {
  ScrollView::copySpecialProperties(from);
  const auto& l = static_cast<const ListView&>(from);
  margin = l.margin;
  gravity = l.gravity;
}

void ListView::copyClonedChildren(const Widget& from) {
  const auto& l = static_cast<const ListView&>(from);
  // Goes through items so that the copies keep the list's order; a node that gives no copy is left
  // out.
  for (const auto& item : l.items) {
    Ref<Node> copy = cloneNode(item.get());
    if (copy) pushBackCustomItem(copy.get());
  }
  // Done after the items are in, because the clamp depends on the inner size they produce.
  moveInner(clampOffset(l.getInnerContainerPosition()));
}

void ListView::onInnerCleared() {
  // The list holds its own references, so clearing the container has to empty items and the
  // selection too.
  removeAllItems();
}

}  // namespace engine
