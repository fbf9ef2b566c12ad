#include "app/scenes/layer/expressionLayer.h"

#include "app/common/myLayer.h"
#include "app/scenes/layer/chatLayer.h"
#include "app/ui/screenKit.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Widget.h"

namespace {

// The cells of one row: the items of a row list, else the row's widget children.
std::vector<engine::Widget*> cellsOf(engine::Node* rowNode) {
  std::vector<engine::Widget*> cells;
  if (auto* list = dynamic_cast<engine::ListView*>(rowNode)) {
    for (const auto& item : list->getItems())
      if (auto* w = dynamic_cast<engine::Widget*>(item.get())) cells.push_back(w);
    return cells;
  }
  for (const auto& child : rowNode->getChildren())
    if (auto* w = dynamic_cast<engine::Widget*>(child.get())) cells.push_back(w);
  return cells;
}

}  // namespace

expressionLayer::expressionLayer() {
  setName("expressionLayer");
  layout = addCentredLayout(this, LAYOUT);
  // Cells are widgets above the layer and take their own touches; any other touch ends here.
  myLayer::takeTouches(this, [this] {
    if (getParent()) removeFromParent();
  });
  auto* list = engine::findByTag<engine::ListView>(layout, TAG_LIST);
  if (!list) return;
  int r = 0;
  for (const auto& rowNode : list->getItems()) {
    ++r;
    int c = 0;
    for (engine::Widget* cell : cellsOf(rowNode.get())) {
      const int tag = (r - 1) * COLUMNS + ++c;
      cell->setTag(tag);
      cell->setTouchEnabled(true);
      onTapped(cell, [this, tag] { pick(tag); });
    }
  }
}

void expressionLayer::pick(int tag) {
  if (auto* page = dynamic_cast<chatLayer*>(getParent())) page->addExpression(codeOf(tag));
  if (getParent()) removeFromParent();
}
