/*
 * Fills the item popup once, in the constructor, and keeps nothing of the record afterwards. Each
 * value is written only when the record has it and the layout has the widget for it.
 */
#include "app/scenes/layer/popups/detailLayer.h"

#include "app/ui/itemCell.h"
#include "app/ui/screenKit.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"

detailLayer::detailLayer(const Value& item) : popupLayer("detailLayer", LAYOUT) {
  closeOnTap(widget<engine::Widget>(TAG_CLOSE), this);
  if (engine::Node* background = widget<engine::Node>(TAG_BACKGROUND)) background->setVisible(false);
  engine::Node* cell = widget<engine::Node>(TAG_CELL);
  if (cell) {
    // Stars and lock are cleared first because nothing below sets them from the record.
    itemCell::setStars(cell, 0);
    if (engine::Node* lock = engine::findByTag(cell, itemCell::LOCK)) lock->setVisible(false);
    if (item.has("ImageIdx")) {
      if (auto* icon = engine::findByTag<engine::ImageView>(cell, itemCell::ICON))
        icon->loadTexture(itemCell::frameName(item["ImageIdx"]), engine::TextureResType::PLIST);
    }
    if (item.has("bordercolor")) {
      if (auto* frame = engine::findByTag<engine::Button>(cell, itemCell::FRAME)) {
        // One picture serves both the normal and the pressed state, so the frame looks the same
        // while touched.
        const std::string name = itemCell::frameName(item["bordercolor"]);
        frame->loadTextures(name, name, "", engine::TextureResType::PLIST);
      }
    }
    // One of an item is no count: the layout's text stays.
    if (item["Count"].asNumber(0) > 1) {
      // A count of 5 reads "x5"; a missing count falls back to 0 and does not get here.
      if (auto* count = engine::findByTag<engine::Text>(cell, itemCell::COUNT)) {
        count->setVisible(true);
        count->setString("x" + item["Count"].asString("0"));
      }
    }
  }
  if (item.has("long")) {
    if (auto* text = widget<engine::Text>(TAG_DESCRIPTION)) text->setString(item["long"].asString(""));
  }
  if (item.has("short")) {
    if (auto* text = widget<engine::Text>(TAG_NAME)) text->setString(item["short"].asString(""));
  }
}
