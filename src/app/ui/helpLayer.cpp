#include "app/ui/helpLayer.h"

#include "app/common/touchButton.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/scene/Director.h"

std::string helpLayer::layoutFor(const std::string& name) {
  return "help/help_" + name + ".csb";
}

helpLayer::helpLayer(const std::string& name) : myLayer("helpLayer", true, false) {
  engine::Ref<engine::Node> root = engine::LayoutLoader::createNode(layoutFor(name));
  const engine::Size screen = engine::Director::instance().getVisibleSize();
  root->setPosition(screen.width / 2, screen.height / 2);
  addChild(root.get());
  page = root.get();
  touchButton::attach(engine::findByTag(page, TAG_CLOSE), [this](engine::Widget*, int) {
    if (getParent()) removeFromParent();
  });
}
