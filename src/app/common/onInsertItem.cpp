#include "app/common/onInsertItem.h"

#include "app/common/richText.h"
#include "engine/ui/ListView.h"

void onInsertItem(engine::ListView* listView, std::string_view msg, float length,
                  std::optional<engine::Color3B> color) {
  if (!listView) return;
  richText text(msg, length, "", richText::DEFAULT_FONT_SIZE, color.value_or(engine::Color3B{255, 255, 255}));
  while (listView->count() >= LIST_ENTRY_LIMIT) listView->removeItem(0);
  for (const richText::entry& e : text._richList) {
    // Each entry is a box of the line's size; the line sits in its lower part, the space above it.
    auto item = engine::Widget::create();
    item->setContentSize(e.size);
    item->addChild(e.rich.get());
    e.rich->setPosition(0, 0);
    listView->pushBackCustomItem(item.get());
  }
}
