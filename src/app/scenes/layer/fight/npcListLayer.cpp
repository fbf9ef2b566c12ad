/*
 * Fills a scrolling list with a button for each character entry in the server's reply. The
 * constructor registers the reply handler, builds the layout and then sends the request, so the
 * panel starts without entries of its own making. Each reply clears the list and builds it again,
 * so no row or button carries over from one reply to the next.
 */
#include "app/scenes/layer/fight/npcListLayer.h"

#include <string>

#include "app/common/cmd.h"
#include "app/common/constants.h"
#include "app/common/touchButton.h"
#include "app/scenes/worldRequests.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/scene/Director.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widget.h"

npcListLayer::npcListLayer() : myLayer(NAME) {
  onReply(CMD_MAP_NPCS, &npcListLayer::onMapNpcs);
  engine::Ref<engine::Node> root = engine::LayoutLoader::createNode(LAYOUT);
  const engine::Size visible = engine::Director::instance().getVisibleSize();
  root->setPosition(visible.width / 2 + OFFSET_X, visible.height / 2 + OFFSET_Y);
  addChild(root.get());
  layout = root.get();
  if (engine::Node* panel = engine::findByTag(layout, TAG_PANEL))
    list = engine::findByTag<engine::ListView>(panel, TAG_LIST);
  // Sent last, when the handler is registered and the list has been looked up, so the reply finds
  // both in place.
  sendMapNpcs();
}

void npcListLayer::onMapNpcs(const Value& t) {
  onUpdateNpc(t);
}

// A reply without entries gives n = 0: the old rows go and the list stays empty.
void npcListLayer::onUpdateNpc(const Value& t) {
  if (!list) return;
  list->removeAllItems();
  // The entries are numbered 1 to the count of the reply's entries; a number that is missing leaves
  // its place in the rows empty.
  const std::size_t n = t.fieldCount() + t.entries().size();
  engine::Widget* row = nullptr;
  for (std::size_t i = 1; i <= n; ++i) {
    // With three to a row, item5 gives (5 - 1) % 3 = 1: the second place of the second row, at x =
    // 220. Column 0 starts a new row.
    const std::size_t column = (i - 1) % PER_ROW;
    if (column == 0) {
      engine::Ref<engine::Widget> made = engine::Widget::create();
      made->setContentSize(engine::Size(ROW_WIDTH, ROW_HEIGHT));
      list->pushBackCustomItem(made.get());
      // A borrowed pointer: it outlives `made` because the list holds the row.
      row = made.get();
    }
    const Value& entry = t["item" + std::to_string(i)];
    if (!entry.isTable()) continue;
    engine::Ref<engine::Button> button = engine::Button::create(BUTTON_PICTURE, BUTTON_PICTURE);
    button->setScale9Enabled(true);
    button->setContentSize(engine::Size(BUTTON_WIDTH, ROW_HEIGHT));
    button->setAnchorPoint(engine::Vec2(0, 0));
    button->setPosition(BUTTON_STEP * static_cast<float>(column), 0);
    button->setTitleFontName(BUTTON_FONT);
    button->setTitleFontSize(BUTTON_FONT_SIZE);
    button->setTitleText(entry["short"].asString());
    // Kept by value in the callback, since a touch comes long after the reference to the reply has
    // ended.
    const Value id = entry["Id"];
    touchButton::attach(button.get(), [id](engine::Widget*, int) { sendLookCharacter(id); });
    if (entry["is_npc"].flag()) {
      button->setTitleColor(COLOR_YELLOW);
      engine::Ref<engine::Sprite> ribbon = engine::Sprite::create(RIBBON);
      ribbon->setAnchorPoint(engine::Vec2(0, 0));
      ribbon->setPosition(RIBBON_X, 0);
      ribbon->setName(RIBBON_NAME);
      engine::Ref<engine::Text> text = engine::Text::create(RIBBON_TEXT, RIBBON_FONT, RIBBON_FONT_SIZE);
      text->setTextColor(engine::Color4B(255, 255, 255, 255));
      const engine::Size size = ribbon->getContentSize();
      text->setPosition(size.width / 2, size.height / 2);
      text->setRotation(45);
      ribbon->addChild(text.get());
      button->addChild(ribbon.get());
    }
    row->addChild(button.get());
  }
  list->scrollToTop(SCROLL_TIME);
}
