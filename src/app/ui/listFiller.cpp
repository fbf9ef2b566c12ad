/*
 * Rebuilds a list view from clones of one template row, with a callback filling each clone.
 */
#include "app/ui/listFiller.h"

#include "engine/ui/ListView.h"
#include "engine/ui/Widget.h"

std::vector<engine::Widget*> fillList(engine::ListView* list, const engine::Widget* row, std::size_t count,
                                      const std::function<void(engine::Widget* row, std::size_t index)>& fill) {
  std::vector<engine::Widget*> rows;
  if (!list || !row) return rows;
  // Held: the template may be one of the list's own rows.
  engine::Ref<engine::Widget> keep(const_cast<engine::Widget*>(row));
  list->removeAllItems();
  for (std::size_t i = 0; i < count; ++i) {
    engine::Ref<engine::Widget> copy = row->clone();
    // Set before fill, so the callback can still hide a row.
    copy->setVisible(true);
    if (fill) fill(copy.get(), i);
    list->pushBackCustomItem(copy.get());
    // A plain pointer: the returned vector does not keep the row alive.
    rows.push_back(copy.get());
  }
  return rows;
}
