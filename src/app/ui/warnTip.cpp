#include "app/ui/warnTip.h"

#include "app/common/constants.h"
#include "app/common/myLayer.h"
#include "app/common/touchButton.h"
#include "engine/core/Logger.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Text.h"
#include "framework/mvc/AppBase.h"

namespace {

// Weak: a dialog that goes with its scene leaves nothing behind.
engine::WeakRef<warnTip> shown;

engine::Node* currentScene() {
  if (app && app->getCurrentScene()) return app->getCurrentScene();
  return engine::Director::instance().getRunningScene();
}

}  // namespace

warnTip* warnTip::getInstance() {
  warnTip* dialog = shown.get();
  return dialog && dialog->getParent() ? dialog : nullptr;
}

warnTip::warnTip(std::optional<std::string> msg, Callback yes, Callback no, bool showMask, bool showModel,
                 std::optional<int> secends)
    : callbackT(std::move(yes)), callbackF(std::move(no)), countdown(secends) {
  if (warnTip* earlier = getInstance()) earlier->close();
  if (showMask) myLayer::addMask(this);
  if (showModel) myLayer::takeTouches(this, [this] { close(); });

  engine::Ref<engine::Node> root = engine::LayoutLoader::createNode(LAYOUT);
  const engine::Size screen = engine::Director::instance().getVisibleSize();
  root->setPosition(screen.width / 2, screen.height / 2);
  addChild(root.get());
  layout = root.get();

  if (auto* text = dynamic_cast<engine::Text*>(engine::findByTag(layout, TAG_TEXT))) {
    text->setString(msg ? *msg : DEFAULT_TEXT);
  }
  touchButton::attach(engine::findByTag(layout, TAG_YES), [this](engine::Widget*, int) { onYes(); });
  touchButton::attach(engine::findByTag(layout, TAG_NO), [this](engine::Widget*, int) { onNo(); });

  if (countdown) {
    if (engine::Node* line = engine::findByTag(layout, TAG_COUNTDOWN)) line->setVisible(true);
    if (auto* number = dynamic_cast<engine::Text*>(engine::findByTag(layout, TAG_COUNTDOWN_NUMBER))) {
      number->setString(std::to_string(*countdown));
    }
    schedule([this](double) { tick(); }, 1.0);
  }

  engine::Node* scene = currentScene();
  if (!scene) {
    ENGINE_LOG_WARN("warnTip: no scene to show it on");
    return;
  }
  scene->addChild(this, countdown ? ZORDER_CONNECT : ZORDER_TIP);
  shown = this;
}

warnTip::~warnTip() = default;

void warnTip::onYes() {
  if (callbackT) {
    callbackT();
  } else if (clickYes) {
    clickYes();
  }
  close();
}

void warnTip::onNo() {
  if (callbackF) {
    callbackF();
  } else if (clickNo) {
    clickNo();
  }
  close();
}

void warnTip::close() {
  unscheduleAllCallbacks();
  if (getParent()) removeFromParent();
  if (shown.get() == this) shown.reset();
}

void warnTip::tick() {
  if (!countdown) return;
  if (*countdown == 0) {
    unscheduleAllCallbacks();
    onYes();
    return;
  }
  countdown = *countdown - 1;
  if (auto* number = dynamic_cast<engine::Text*>(engine::findByTag(layout, TAG_COUNTDOWN_NUMBER))) {
    number->setString(std::to_string(*countdown));
  }
}
