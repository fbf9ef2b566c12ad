/*
 * Holds the index of the current tab and restyles the whole row on every selection. select stores
 * the index, then calls show, then the callback, so the callback already sees the new tab through
 * current().
 */
#include "app/ui/tabGroup.h"

#include "app/common/constants.h"
#include "app/common/enableButton.h"
#include "app/ui/screenKit.h"
#include "engine/ui/Widget.h"

void tabGroup::build(engine::Node* root, const std::vector<int>& tags, Callback onChanged, tabStyle look) {
  changed = std::move(onChanged);
  style = look;
  tabs.clear();
  for (std::size_t i = 0; i < tags.size(); ++i) {
    auto* widget = engine::findByTag<engine::Widget>(root, tags[i]);
    // A missing widget is stored too, which keeps positions equal to those in tags: with tags 10,
    // 11, 12 and no 11, tag 12 is still index 2.
    tabs.emplace_back(widget);
    const int at = static_cast<int>(i);
    onTapped(widget, [this, at] {
      // Touches on the current tab are filtered here, not in select; a direct select of the
      // current tab restyles and notifies again.
      if (at != index) select(at);
    });
  }
}

engine::Widget* tabGroup::tab(int i) const {
  if (i < 0 || i >= static_cast<int>(tabs.size())) return nullptr;
  return tabs[static_cast<std::size_t>(i)].get();
}

void tabGroup::select(int at, bool notify) {
  if (at < 0 || at >= static_cast<int>(tabs.size())) return;
  index = at;
  show();
  if (notify && changed) changed(at);
}

void tabGroup::show() {
  for (int i = 0; i < static_cast<int>(tabs.size()); ++i) {
    engine::Widget* w = tab(i);
    if (!w) continue;
    if (style == tabStyle::tint) {
      w->setColor(i == index ? COLOR_NORMAL : COLOR_DISABLE);
    } else {
      enableButton::setEnabledEx(w, i != index);
    }
  }
}
