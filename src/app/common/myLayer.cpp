#include "app/common/myLayer.h"

#include "app/common/guideManager.h"
#include "app/common/net.h"
#include "app/data/playerData.h"
#include "engine/input/InputDispatcher.h"
#include "engine/scene/Director.h"

myLayer::myLayer(std::string name, screenForm form) : form(form) {
  if (form.mask || form.modal) mask = addMask(this);
  if (form.modal) {
    std::function<void()> onEnded;
    if (form.closesOnOutsideTouch) {
      onEnded = [this] {
        if (getParent()) removeFromParent();
      };
    }
    modal = takeTouches(this, std::move(onEnded));
  }
  // The connection keeps a weak handle: a screen that is destroyed is never called again.
  if (form.listens) net::getInstance().addLayerEventListener(this);
  layerName = std::move(name);
  guideManager::getInstance().dispatchMessage(guideEvent::layer(layerName));
}

myLayer::~myLayer() = default;

engine::LayerColor* myLayer::addMask(engine::Node* layer) {
  // Added first, so that it lies behind everything the layer adds.
  auto dark = engine::LayerColor::create(engine::Color4B{0, 0, 0, 128});
  layer->addChild(dark.get());
  return dark.get();
}

engine::ListenerId myLayer::takeTouches(engine::Node* layer, std::function<void()> onEnded) {
  // A listener on the layer itself: the widgets above it are asked first, so it only gets what none
  // of them took.
  engine::TouchListener listener;
  listener.swallowTouches = true;
  listener.onTouchBegan = [](const engine::Touch&) { return true; };
  if (onEnded) listener.onTouchEnded = [onEnded](const engine::Touch&) { onEnded(); };
  return engine::Director::instance().getInputDispatcher().addTouchListener(layer, std::move(listener));
}

void myLayer::onRefreshRedpoint() {
  const playerData& data = playerData::getInstance();
  for (auto& [name, marker] : redpoint) {
    engine::Node* node = marker.get();
    if (!node) continue;
    if (std::optional<bool> shown = data.redpointVisible(name)) node->setVisible(*shown);
  }
}

bool myLayer::onMessage(const incomingMessage& message) {
  if (std::optional<bool> handled = answer(message)) return *handled;
  return onRecive(message.msg, message.data);
}

void myLayer::removeEventListener() {
  net::getInstance().removeLayerEventListener(this);
}
