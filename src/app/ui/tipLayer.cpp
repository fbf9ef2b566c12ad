#include "app/ui/tipLayer.h"

#include <algorithm>

#include "app/common/richText.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/scene/Actions.h"
#include "engine/scene/Director.h"

tipLayer::tipLayer(std::string_view msg) {
  const std::string_view firstLine = msg.substr(0, msg.find('\n'));
  richText lines(firstLine, 1280, FONT, FONT_SIZE);
  if (!lines._richList.empty()) {
    const engine::Size screen = engine::Director::instance().getVisibleSize();
    const engine::Vec2 where(screen.width / 2, screen.height / 2 + RAISE);
    engine::Ref<engine::Node> layout = engine::LayoutLoader::createNode(LAYOUT);
    layout->setPosition(where);
    addChild(layout.get());

    engine::Ref<engine::RichText> line = lines._richList.front().rich;
    // However long the line is, it stays one row.
    line->ignoreContentAdaptWithSize(true);
    const engine::Size size = line->formatText();
    line->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    line->setPosition(where);
    addChild(line.get());
    text = line.get();

    // The strip behind the text grows with a long line.
    if (engine::Node* bg = layout->getChildByName("bg")) {
      engine::Size bgSize = bg->getContentSize();
      bgSize.width = std::max(bgSize.width, size.width + 160);
      bg->setContentSize(bgSize);
    }
  }
  setOpacity(0);
  runAction(engine::Sequence::create(engine::FadeIn::create(0.5), engine::DelayTime::create(2),
                                     engine::FadeOut::create(0.5), engine::RemoveSelf::create()));
}
