// Pages side by side, one shown at a time. The player turns pages by dragging (a drag of more than a
// fifth of the width turns one page); scrollToPage turns them from code. Only a turn by the player is
// reported, when the drag ends, with the page the view settles on.
#pragma once

#include <functional>
#include <vector>

#include "engine/ui/ScrollView.h"

namespace engine {

class PageView : public ScrollView {
 public:
  enum class EventType { TURNING };
  using Callback = std::function<void(PageView* sender, EventType type)>;
  static constexpr float kTurnDuration = 0.3f;

  PageView();
  static Ref<PageView> create() { return make<PageView>(); }

  // Adding a child to a page view adds it as a page.
  using ScrollView::addChild;
  bool addChild(Node* child, int z) override;

  void addPage(Widget* page);
  void insertPage(Widget* page, std::size_t index);
  void removePage(Widget* page);
  void removePageAtIndex(std::size_t index);
  void removeAllPages();
  const std::vector<Ref<Widget>>& getPages() const { return pages; }
  Widget* getPage(std::size_t index) const;
  std::size_t getPageCount() const { return pages.size(); }

  // Animated over kTurnDuration; raises no event. Out-of-range indexes are clamped.
  void scrollToPage(std::size_t index);
  void scrollToPage(std::size_t index, float seconds);
  // At once, no event.
  void setCurrentPageIndex(std::size_t index);
  long getCurrentPageIndex() const { return current; }  // -1 without pages

  void addEventListener(Callback callback) { pageCallback = std::move(callback); }
  void setContentSize(Size s) override;

 protected:
  void onInnerCleared() override;
  Ref<Widget> createCloneInstance() const override { return make<PageView>(); }
  void copyClonedChildren(const Widget& from) override;
  void onDragEnded(Vec2 totalMove) override;

 private:
  void layoutPages();
  std::size_t clampIndex(std::size_t index) const;

  std::vector<Ref<Widget>> pages;
  long current = -1;
  Callback pageCallback;
};

}  // namespace engine
