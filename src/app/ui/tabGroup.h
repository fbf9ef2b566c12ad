// A row of tabs: the widgets with the given tags under a layout, one of them current. A touch on
// another tab makes it current and runs the callback with its index; a touch on the current tab does
// nothing. Two looks:
//   tabStyle::tint     the current tab in COLOR_NORMAL, the others in COLOR_DISABLE, all touchable
//   tabStyle::enable   the current tab greyed and untouchable (setEnabledEx off), the others enabled
// The group lives in the screen that holds the tabs (a member), so its listeners go with the screen.
#pragma once

#include <functional>
#include <vector>

#include "engine/core/RefCounted.h"

namespace engine {
class Node;
class Widget;
}  // namespace engine

enum class tabStyle { tint, enable };

class tabGroup {
 public:
  using Callback = std::function<void(int index)>;

  tabGroup() = default;
  tabGroup(const tabGroup&) = delete;
  tabGroup& operator=(const tabGroup&) = delete;

  // Finds the tabs by tag under `root` (index 0 first; a missing one keeps its index, empty) and
  // listens on them. No tab is current until select.
  void build(engine::Node* root, const std::vector<int>& tags, Callback onChanged,
             tabStyle style = tabStyle::tint);
  // Makes tab `index` current and shows it; runs the callback when `notify`. Nothing for an index
  // outside the row.
  void select(int index, bool notify = true);

  int current() const { return index; }
  std::size_t size() const { return tabs.size(); }
  engine::Widget* tab(int i) const;

 private:
  void show();

  std::vector<engine::WeakRef<engine::Widget>> tabs;
  Callback changed;
  tabStyle style = tabStyle::tint;
  int index = -1;
};
