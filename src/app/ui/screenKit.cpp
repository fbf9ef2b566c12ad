/*
 * Free functions that place a layout, choose the scene to add things to and wire touches. showTip
 * takes its scene from currentScene, so tips land where the other screens do. The touch helpers
 * differ in what they hold: onTapped keeps whatever its callback captured, closeOnTap only a weak
 * handle to the screen.
 */
#include "app/ui/screenKit.h"

#include "app/common/constants.h"
#include "app/common/touchButton.h"
#include "app/ui/tipLayer.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Widget.h"
#include "framework/mvc/AppBase.h"

engine::Node* addCentredLayout(engine::Node* parent, const std::string& path, int z) {
  engine::Ref<engine::Node> layout = engine::LayoutLoader::createNode(path);
  const engine::Size visible = engine::Director::instance().getVisibleSize();
  layout->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
  // With a visible size of 1280 by 720 the middle of the layout goes to (640, 360).
  layout->setPosition(visible.width / 2, visible.height / 2);
  parent->addChild(layout.get(), z);
  return layout.get();
}

engine::Scene* currentScene() {
  if (app) {
    if (engine::Scene* scene = app->getCurrentScene()) return scene;
  }
  return engine::Director::instance().getRunningScene();
}

tipLayer* showTip(std::string_view text) {
  engine::Scene* scene = currentScene();
  if (!scene) return nullptr;
  auto tip = engine::make<tipLayer>(text);
  scene->addChild(tip.get(), ZORDER_TIP);
  return tip.get();
}

bool onTapped(engine::Node* node, std::function<void()> fn) {
  auto* widget = dynamic_cast<engine::Widget*>(node);
  // A cast of nullptr gives nullptr, so the result of a failed tag lookup can be passed straight
  // in and yields false.
  if (!widget || !fn) return false;
  widget->addTouchEventListener([fn = std::move(fn)](engine::Widget*, engine::TouchEventType type) {
    if (type == engine::TouchEventType::ENDED) fn();
  });
  return true;
}

bool closeOnTap(engine::Node* button, engine::Node* screen) {
  engine::WeakRef<engine::Node> target(screen);
  return touchButton::attach(button, [target](engine::Widget*, int) {
    // The screen may still be alive through another reference although it has already left its
    // parent.
    if (engine::Node* s = target.get(); s && s->getParent()) s->removeFromParent();
  });
}
