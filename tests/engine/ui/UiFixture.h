// A running headless application with an empty scene, for widget tests driven by injected touches.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/app/Application.h"
#include "engine/res/ImageResolver.h"
#include "engine/res/SpriteFrameCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Widget.h"

namespace engine::fixtures {

class UiTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ImageResolver::shared().clear();  // textures come from the application's renderer
    scene = Scene::create();
    app.director().runWithScene(scene.get());
    app.step(0);
  }
  void TearDown() override { SpriteFrameCache::shared().removeSpriteFrames(); }

  // A widget of the given size with its bottom-left corner at (x, y) on the scene.
  template <class W>
  W* place(Ref<W> w, float x, float y, float width, float height, Node* parent = nullptr) {
    w->setAnchorPoint(Vec2(0, 0));
    w->ignoreContentAdaptWithSize(false);
    w->setContentSize(Size(width, height));
    w->setPosition(x, y);
    (parent ? parent : scene.get())->addChild(w.get());
    return w.get();
  }

  // Records "<name> <phase>" for every touch report of the widget.
  void record(Widget* w, const std::string& name) {
    w->addTouchEventListener([this, name](Widget*, TouchEventType t) {
      static const char* names[] = {"began", "moved", "ended", "canceled"};
      events.push_back(name + " " + names[static_cast<int>(t)]);
    });
    w->addClickEventListener([this, name](Widget*) { events.push_back(name + " click"); });
  }

  void drag(Vec2 from, Vec2 to, int steps = 4) {
    app.touchDown(from);
    for (int i = 1; i <= steps; ++i) app.touchMove(from + (to - from) * (static_cast<float>(i) / steps));
    app.touchUp(to);
  }

  Application app;
  Ref<Scene> scene;
  std::vector<std::string> events;
};

using Events = std::vector<std::string>;

}  // namespace engine::fixtures
