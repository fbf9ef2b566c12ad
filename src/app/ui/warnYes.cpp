#include "app/ui/warnYes.h"

#include "app/common/myLayer.h"
#include "app/common/touchButton.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/scene/Director.h"
#include "engine/ui/Text.h"

warnYes::warnYes(std::optional<std::string> msg, Callback yes) : callbackT(std::move(yes)) {
  myLayer::addMask(this);
  myLayer::takeTouches(this);
  engine::Ref<engine::Node> root = engine::LayoutLoader::createNode(LAYOUT);
  const engine::Size screen = engine::Director::instance().getVisibleSize();
  root->setPosition(screen.width / 2, screen.height / 2);
  addChild(root.get());
  layout = root.get();
  if (msg) {
    if (auto* text = dynamic_cast<engine::Text*>(engine::findByTag(layout, TAG_TEXT))) text->setString(*msg);
  }
  touchButton::attach(engine::findByTag(layout, TAG_YES), [this](engine::Widget*, int) { onYes(); });
}

void warnYes::onYes() {
  if (callbackT) {
    callbackT();
  } else if (clickYes) {
    clickYes();
  }
  if (getParent()) removeFromParent();
}
