#include "app/ui/dialogLayout.h"

#include "engine/layout/LayoutLoader.h"
#include "engine/scene/Director.h"
#include "engine/ui/Text.h"

engine::Node* addCentredLayout(engine::Node* parent, const std::string& path) {
  engine::Ref<engine::Node> root = engine::LayoutLoader::createNode(path);
  const engine::Size screen = engine::Director::instance().getVisibleSize();
  root->setPosition(screen.width / 2, screen.height / 2);
  parent->addChild(root.get());
  return root.get();
}

void setLabelText(engine::Node* layout, int tag, const std::string& text) {
  if (auto* label = dynamic_cast<engine::Text*>(engine::findByTag(layout, tag))) label->setString(text);
}

void runCallbackOrFallback(const std::function<void()>& callback, const std::function<void()>& fallback) {
  if (callback) {
    callback();
  } else if (fallback) {
    fallback();
  }
}
