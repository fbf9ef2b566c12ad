/*
 * Shows one line of text for a fixed time and bounds how many such tips are on screen. The
 * constructor builds the line and starts the timed sequence that ends in removal. onEnter and
 * onExit maintain one list of weak handles, shared by all tips and kept in order of entry, and a
 * tip that enters may push out the one at the front.
 */
#include "app/ui/tipLayer.h"

#include <algorithm>
#include <vector>

#include "app/common/richText.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/scene/Actions.h"
#include "engine/scene/Director.h"

namespace {
// The tips on screen, oldest first.
std::vector<engine::WeakRef<tipLayer>>& shownTips() {
  static std::vector<engine::WeakRef<tipLayer>> tips;
  return tips;
}

void forgetGone() {
  std::erase_if(shownTips(), [](const engine::WeakRef<tipLayer>& t) { return !t.get() || !t.get()->isRunning(); });
}
}  // namespace

std::size_t tipLayer::shownCount() {
  forgetGone();
  return shownTips().size();
}

void tipLayer::onEnter() {
  engine::Layer::onEnter();
  forgetGone();
  auto& tips = shownTips();
  tips.emplace_back(this);
  while (tips.size() > MAX_SHOWN) {
    // The strong reference keeps the tip alive through its removal. Its entry is erased first,
    // because leaving the scene runs onExit, which edits the same list.
    engine::Ref<tipLayer> oldest(tips.front().get());
    tips.erase(tips.begin());
    oldest->removeFromParent();
  }
}

void tipLayer::onExit() {
  std::erase_if(shownTips(), [this](const engine::WeakRef<tipLayer>& t) { return t.get() == this; });
  engine::Layer::onExit();
}

tipLayer::tipLayer(std::string_view msg) {
  // Without a line break find returns npos, and substr then takes the whole text.
  const std::string_view firstLine = msg.substr(0, msg.find('\n'));
  richText lines(firstLine, 1280, FONT, FONT_SIZE);
  // With nothing to show, text stays nullptr and the layer stays empty, but it still runs the
  // sequence below and removes itself.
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
  // Starts invisible so that the fade-in has something to raise.
  setOpacity(0);
  runAction(engine::Sequence::create(engine::FadeIn::create(0.5), engine::DelayTime::create(2),
                                     engine::FadeOut::create(0.5), engine::RemoveSelf::create()));
}
