// A scroll view whose children are a list of items placed one after another (top to bottom, or left
// to right) with a margin between them. The inner container grows with the items. A touch on an item
// that ends without a drag selects it and reports the selection with the item's index; the item may
// be a button (which then also reports its own touch) or any node.
#pragma once

#include <functional>
#include <vector>

#include "engine/ui/ScrollView.h"

namespace engine {

class ListView : public ScrollView {
 public:
  enum class Gravity { LEFT, RIGHT, CENTER_HORIZONTAL, TOP, BOTTOM, CENTER_VERTICAL };
  enum class EventType { ON_SELECTED_ITEM_START, ON_SELECTED_ITEM_END };
  using Callback = std::function<void(ListView* sender, EventType type)>;

  ListView();
  static Ref<ListView> create() { return make<ListView>(); }

  // Adding a child to a list view appends it as an item.
  using ScrollView::addChild;
  bool addChild(Node* child, int z) override;

  void pushBackCustomItem(Node* item);
  void insertCustomItem(Node* item, std::size_t index);  // index past the end appends
  void removeItem(std::size_t index);                    // an index past the end does nothing
  void removeLastItem();
  void removeAllItems();
  std::size_t count() const { return items.size(); }
  const std::vector<Ref<Node>>& getItems() const { return items; }
  Node* getItem(std::size_t index) const;  // nullptr past the end
  // -1 when the node is not an item.
  long getIndex(const Node* item) const;

  void setItemsMargin(float margin);
  float getItemsMargin() const { return margin; }
  void setGravity(Gravity g);
  Gravity getGravity() const { return gravity; }
  void setDirection(Direction d);

  // Places the items again now (done by itself whenever the list changes).
  void doLayout();
  // The index of the item last selected by a touch, -1 before any.
  long getCurSelectedIndex() const { return selected; }
  void addEventListener(Callback callback) { listCallback = std::move(callback); }
  // The scroll events (the base's addEventListener is hidden by the list's one).
  void addScrollViewEventListener(ScrollView::Callback callback) {
    ScrollView::addEventListener(std::move(callback));
  }

  void setContentSize(Size s) override;
  void visit(Renderer& renderer, const DrawContext& parentContext) override;

 protected:
  void onInnerCleared() override;
  Ref<Widget> createCloneInstance() const override { return make<ListView>(); }
  void copySpecialProperties(const Widget& from) override;
  void copyClonedChildren(const Widget& from) override;
  void onPressed(Widget* sender, const Touch& touch) override;
  void onTapped(Widget* sender, const Touch& touch) override;
  long itemAt(Vec2 world) const;
  // Selects the item under the touch, if any, and tells the list's listener.
  void selectAt(const Touch& touch, EventType type);

 private:
  std::vector<Ref<Node>> items;
  std::vector<Size> laidOutSizes;  // item sizes at the last layout, to notice items that grew
  float margin = 0;
  Gravity gravity = Gravity::CENTER_HORIZONTAL;
  long selected = -1;
  Callback listCallback;
};

}  // namespace engine
