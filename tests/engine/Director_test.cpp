#include "engine/scene/Director.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/app/Application.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"

namespace {

using namespace engine;

// A scene that draws one quad of a size of its own, so a frame shows which scene was drawn.
Ref<Scene> markedScene(float mark, std::vector<std::string>* events = nullptr, const char* name = "") {
  struct Marked : Scene {
    std::vector<std::string>* events = nullptr;
    std::string name;
    void onEnter() override {
      if (events) events->push_back(name + " enter");
    }
    void onExit() override {
      if (events) events->push_back(name + " exit");
    }
  };
  auto scene = make<Marked>();
  scene->events = events;
  scene->name = name;
  scene->addChild(LayerColor::create(Color4B{255, 255, 255, 255}, mark, mark).get());
  return scene;
}

// The mark of the scene drawn in the last frame, and the fade overlay's opacity (0 when none).
struct Shown {
  float mark = 0;
  int overlay = 0;
};
Shown shown(Application& app) {
  Shown s;
  for (const Quad& q : app.nullRenderer()->frameQuads()) {
    if (q.size.width < 100)
      s.mark = q.size.width;
    else
      s.overlay = q.color.a;  // the overlay covers the screen
  }
  return s;
}

TEST(DirectorTest, SceneWithoutTransitionRunsFromTheNextFrame) {
  std::vector<std::string> events;  // before the application, which still exits scenes when it goes
  Application app;
  EXPECT_EQ(app.director().getRenderer(), &app.renderer());
  auto first = markedScene(1, &events, "first");
  app.director().runWithScene(first.get());
  EXPECT_EQ(app.director().getRunningScene(), nullptr);
  EXPECT_EQ(app.director().getEnteringScene(), first.get());
  app.step(0.016);
  EXPECT_EQ(app.director().getRunningScene(), first.get());
  EXPECT_EQ(shown(app).mark, 1);

  WeakRef<Scene> weakFirst(first);
  first.reset();
  auto second = markedScene(2, &events, "second");
  app.director().replaceScene(second.get());
  EXPECT_EQ(app.director().getRunningScene(), weakFirst.get());  // still, until the next frame
  app.step(0.016);
  EXPECT_EQ(app.director().getRunningScene(), second.get());
  EXPECT_EQ(shown(app).mark, 2);
  EXPECT_EQ(weakFirst.get(), nullptr);  // gone with its frame
  EXPECT_EQ(events, (std::vector<std::string>{"first enter", "first exit", "second enter"}));
}

TEST(DirectorTest, FadeShowsTheOldSceneThenTheNewAndThenDestroysTheOld) {
  std::vector<std::string> events;  // before the application, which still exits scenes when it goes
  Application app;
  auto oldScene = markedScene(1, &events, "old");
  app.director().runWithScene(oldScene.get());
  app.step(0.016);
  int oldTimer = 0, newTimer = 0;
  oldScene->schedule([&](double) { ++oldTimer; }, 0.25);
  WeakRef<Scene> weakOld(oldScene);
  oldScene.reset();

  auto newScene = markedScene(2, &events, "new");
  newScene->schedule([&](double) { ++newTimer; }, 0.25);
  app.director().replaceScene(newScene.get(), 1.0);
  EXPECT_EQ(app.director().getEnteringScene(), newScene.get());

  struct Frame {
    double dt;
    float mark;
    int overlay;
    bool inTransition;
  };
  // Times after the change was asked for: the fade starts with the first frame.
  const Frame frames[] = {
      {0.0, 1, 0, true},     // the fade begins: old scene, no overlay yet
      {0.25, 1, 128, true},  // half way out
      {0.25, 2, 255, true},  // dark: the new scene takes the screen
      {0.25, 2, 128, true},  // half way in
      {0.25, 2, 0, false},   // done
  };
  for (const auto& f : frames) {
    app.step(f.dt);
    Shown s = shown(app);
    EXPECT_EQ(s.mark, f.mark) << "after " << f.dt;
    EXPECT_NEAR(s.overlay, f.overlay, 1) << "after " << f.dt;
    EXPECT_EQ(app.director().isInTransition(), f.inTransition);
    if (f.inTransition) {
      EXPECT_EQ(app.director().getRunningScene(), weakOld.get());
      EXPECT_EQ(app.director().getEnteringScene(), newScene.get());
      ASSERT_NE(weakOld.get(), nullptr);  // the old scene lives until the fade ends
    }
  }
  EXPECT_EQ(app.director().getRunningScene(), newScene.get());
  EXPECT_EQ(app.director().getEnteringScene(), nullptr);
  EXPECT_EQ(weakOld.get(), nullptr);
  EXPECT_EQ(events, (std::vector<std::string>{"old enter", "new enter", "old exit"}));
  // Both scenes ran their timers during the fade; the old one's died with it.
  EXPECT_EQ(oldTimer, 4);
  EXPECT_EQ(newTimer, 4);
  app.step(1);
  EXPECT_EQ(oldTimer, 4);
}

TEST(DirectorTest, AChangeDuringAFadeCompletesItFirst) {
  Application app;
  auto a = markedScene(1), b = markedScene(2), c = markedScene(3);
  app.director().runWithScene(a.get());
  app.step(0);
  WeakRef<Scene> weakA(a);
  a.reset();
  app.director().replaceScene(b.get(), 1.0);
  app.step(0.2);
  app.director().replaceScene(c.get(), 1.0);
  EXPECT_EQ(app.director().getRunningScene(), b.get());
  app.step(0);
  EXPECT_EQ(weakA.get(), nullptr);
  EXPECT_EQ(shown(app).mark, 2);
  app.step(1.0);
  EXPECT_EQ(app.director().getRunningScene(), c.get());
}

TEST(DirectorTest, WhatATimerDropsIsGoneBeforeTheNextTimerRuns) {
  Application app;
  auto scene = Scene::create();
  app.director().runWithScene(scene.get());
  app.step(0);
  auto victim = Node::create();
  scene->addChild(victim.get());
  WeakRef<Node> weak(victim);
  victim.reset();
  bool goneInSecondTimer = false;
  Scheduler& s = app.director().getScheduler();
  s.scheduleOnce([&](double) { weak.get()->removeFromParent(); }, 1);
  s.scheduleOnce([&](double) { goneInSecondTimer = weak.get() == nullptr; }, 1);
  app.step(1);
  EXPECT_TRUE(goneInSecondTimer);
}

TEST(DirectorTest, NodeTimersWaitWhileOffSceneAndDieWithTheNode) {
  Application app;
  auto scene = Scene::create();
  app.director().runWithScene(scene.get());
  app.step(0);
  int fired = 0;
  auto node = Node::create();
  node->schedule([&](double) { ++fired; }, 1);
  app.step(3);  // not on the scene yet: no firing, no time counted
  scene->addChild(node.get());
  app.step(0.5);
  EXPECT_EQ(fired, 0);
  app.step(0.5);
  EXPECT_EQ(fired, 1);
  node->removeFromParent(false);  // without cleanup: the timer waits for the node to come back
  app.step(2);
  scene->addChild(node.get());
  app.step(1);
  EXPECT_EQ(fired, 2);
  node->removeFromParent();  // with cleanup: gone
  scene->addChild(node.get());
  app.step(2);
  EXPECT_EQ(fired, 2);
  EXPECT_EQ(app.director().getScheduler().timerCount(), 0u);
}

TEST(DirectorTest, ResolutionPoliciesMapDesignToWindow) {
  struct Case {
    const char* what;
    Size design;
    ResolutionPolicy policy;
    int windowW, windowH;
    Size visible;
    Vec2 windowOfDesignOrigin;  // where the bottom-left design point lands in window pixels
  };
  const Case cases[] = {
      {"fixed width, same shape",
       {1280, 720},
       ResolutionPolicy::FixedWidth,
       1280,
       720,
       {1280, 720},
       {0, 720}},
      {"fixed width, taller window",
       {1280, 720},
       ResolutionPolicy::FixedWidth,
       640,
       480,
       {1280, 960},
       {0, 480}},
      {"show all, wider window: bands left and right",
       {1280, 720},
       ResolutionPolicy::ShowAll,
       1280,
       500,
       {1280, 720},
       {195, 500}},
      {"show all, taller window: bands above and below",
       {1280, 720},
       ResolutionPolicy::ShowAll,
       1000,
       700,
       {1280, 720},
       {0, 632}},
      {"fixed height, wider window",
       {960, 640},
       ResolutionPolicy::FixedHeight,
       1600,
       800,
       {1280, 640},
       {0, 800}},
  };
  for (const auto& c : cases) {
    Application app(Size(float(c.windowW), float(c.windowH)));
    Director& d = app.director();
    d.setDesignResolutionSize(c.design, c.policy);
    EXPECT_EQ(d.getVisibleSize(), c.visible) << c.what;
    EXPECT_EQ(d.designToWindow(Vec2(0, 0)), c.windowOfDesignOrigin) << c.what;
    Vec2 round = d.windowToDesign(d.designToWindow(Vec2(100, 200)));
    EXPECT_NEAR(round.x, 100, 1e-3) << c.what;
    EXPECT_NEAR(round.y, 200, 1e-3) << c.what;
    EXPECT_EQ(Scene::create()->getContentSize(), c.visible) << c.what;
  }
  // Switching at run time, as the updater's 960x640 gives way to the game's 1280x720.
  Application app(Size(1920, 1080));
  app.director().setDesignResolutionSize(Size(960, 640), ResolutionPolicy::FixedHeight);
  EXPECT_NEAR(app.director().getVisibleSize().width, 1137.78, 0.01);
  app.director().setDesignResolutionSize(Size(1280, 720), ResolutionPolicy::FixedWidth);
  EXPECT_EQ(app.director().getVisibleSize(), Size(1280, 720));
  EXPECT_FLOAT_EQ(app.director().getViewport().scale, 1.5f);
}

}  // namespace
