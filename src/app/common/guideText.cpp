/*
 * Loads one of two bubble layouts, centres it on the node's origin and writes the message into the
 * label.
 */
#include "app/common/guideText.h"

#include "engine/layout/LayoutLoader.h"
#include "engine/ui/Text.h"

guideText::guideText(const std::string& msg, bool flag) : msg(msg), flag(flag) {
  setName("guideText");
  // `flag` picks layout and label tag together; a layout without that tag keeps its own text.
  engine::Ref<engine::Node> layout = engine::LayoutLoader::createNode(flag ? LAYOUT_FIRST : LAYOUT_SECOND);
  // The bubble's middle at the node's origin, whatever the file's anchor.
  layout->setIgnoreAnchorPointForPosition(false);
  layout->setAnchorPoint({0.5f, 0.5f});
  layout->setPosition(0, 0);
  addChild(layout.get());
  if (auto* label = engine::findByTag<engine::Text>(layout.get(), flag ? TAG_TEXT_FIRST : TAG_TEXT_SECOND))
    label->setString(msg);
}
