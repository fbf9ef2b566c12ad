#include "app/ui/labelWaterfall.h"

#include <algorithm>

#include "app/common/constants.h"
#include "engine/scene/Actions.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "framework/mvc/AppBase.h"
#include "framework/scheduler.h"

labelWaterfall& labelWaterfall::getInstance() {
  static labelWaterfall* instance = new labelWaterfall();  // never destroyed: its timer may outlive statics
  return *instance;
}

void labelWaterfall::pushText(text added) {
  myQueue.push_back(line{std::move(added.msg), added.color, false, {}});
  if (!timer.valid()) timer = scheduleGlobal([this](double) { tick(); }, TICK);
}

void labelWaterfall::unMySchedule() {
  if (timer.valid()) unscheduleGlobal(timer);
  timer = {};
}

void labelWaterfall::resetForTesting() {
  clearAll();
}

void labelWaterfall::clearAll() {
  myQueue.clear();
  unMySchedule();
}

void labelWaterfall::tick() {
  if (myQueue.empty()) {
    unMySchedule();
    return;
  }
  engine::Scene* scene = app ? app->getCurrentScene() : nullptr;
  if (!scene || scene->getName() != MAIN_SCENE) {
    // The lines already shown stay with their scene and end there by themselves.
    clearAll();
    return;
  }

  const auto n =
      static_cast<int>(std::count_if(myQueue.begin(), myQueue.end(), [](const line& l) { return !l.shown; }));

  for (const line& l : myQueue) {
    if (!l.shown) continue;
    if (!l.label.get()) {
      // A shown line vanished (its scene was replaced, or someone removed it): start afresh.
      for (const line& other : myQueue)
        if (engine::Text* label = other.label.get()) label->removeFromParent();
      clearAll();
      return;
    }
    if (n > 0) l.label.get()->runAction(engine::MoveBy::create(0.1, engine::Vec2(0, lineSpace * n)));
  }

  const engine::Size screen = engine::Director::instance().getVisibleSize();
  int c = 0;
  for (line& l : myQueue) {
    if (l.shown) continue;
    engine::Ref<engine::Text> label = engine::Text::create(l.msg, fontName, fontSize);
    const engine::Color3B shade = l.color.value_or(color);
    label->setTextColor(engine::Color4B{shade.r, shade.g, shade.b, 255});
    label->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    label->setPosition(screen.width / 2, screen.height / 2 - 100 + static_cast<float>(n - c) * lineSpace);
    scene->addChild(label.get(), ZORDER_EFFECT);
    engine::Text* raw = label.get();
    label->runAction(engine::Sequence::create(engine::ScaleTo::create(0.1, 0.8f),
                                              engine::DelayTime::create(1), engine::FadeOut::create(0.2),
                                              engine::CallFunc::create([this, raw] { finished(raw); })));
    l.shown = true;
    l.label = raw;
    ++c;
  }
}

void labelWaterfall::finished(engine::Text* label) {
  // The line that ended removes its own entry: the queue may have been emptied or refilled since it
  // was shown, and its head is then some other line (or none).
  auto own =
      std::find_if(myQueue.begin(), myQueue.end(), [label](const line& l) { return l.label.get() == label; });
  if (own != myQueue.end()) myQueue.erase(own);
  label->removeFromParent();
}
