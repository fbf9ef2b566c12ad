#include "app/scenes/layer/popups/openNewLayer.h"

#include "app/common/touchButton.h"
#include "app/scenes/mainScene.h"
#include "engine/core/Logger.h"
#include "engine/scene/Actions.h"
#include "engine/scene/Director.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/ui/ImageView.h"

openNewLayer::openNewLayer(const Value& record)
    : popupLayer("openNewLayer", LAYOUT, {}, screenForm::fixedPopup), value(record["value"].asInt(0)) {
  // A touch that no control takes closes the notice through dismiss (the newest listener of the
  // layer is asked first, before the form's own).
  takeTouches(this, [this] { dismiss(); });
  touchButton::attach(widget<engine::Widget>(TAG_OK), [this](engine::Widget*, int) { dismiss(); });
  if (value < 1 || value > static_cast<int>(PICTURES.size())) {
    ENGINE_LOG_WARN("openNewLayer: no feature %d", value);
    setVisible(false);
    // Closed on its first frame on the scene, so that the queue behind it goes on.
    runAction(engine::CallFunc::create([this] { dismiss(); }));
    return;
  }
  if (auto* picture = widget<engine::ImageView>(TAG_PICTURE))
    picture->loadTexture(PICTURES[static_cast<std::size_t>(value - 1)], engine::TextureResType::LOCAL);

  const engine::Size screen = engine::Director::instance().getVisibleSize();
  engine::Ref<engine::ParticleSystem> spark = engine::ParticleSystem::create(PARTICLE);
  spark->setDuration(static_cast<float>(SHOW_SECONDS));
  spark->setAutoRemoveOnFinish(true);
  spark->setPosition({screen.width / 2, screen.height / 2 + 40});
  addChild(spark.get(), 1);

  if (engine::Node* panel = widget<engine::Node>(TAG_PANEL)) {
    panel->setScale(0);
    panel->runAction(engine::ScaleTo::create(GROW_SECONDS, 1.0f));
  }
  scheduleOnce([this](double) { dismiss(); }, SHOW_SECONDS);
}

void openNewLayer::dismiss() {
  if (dismissed) return;
  dismissed = true;
  engine::Ref<engine::Node> keep(this);
  if (auto* main = dynamic_cast<mainScene*>(getParent())) main->cleanOpenNew(this);
  close();
}
