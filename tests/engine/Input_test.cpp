/*
 * Sends touches, keys and typed text through the application and checks who hears them and in
 * which order. Touches are offered to global and node listeners in turn; those that claim one at
 * its beginning get its later phases, and a swallowing claimer ends the offer. Most tests place
 * boxes that write each call into a shared log, then compare the whole log, so an extra call fails
 * as surely as a missing one. The later tests cover listeners whose nodes leave the scene, even in
 * the middle of an event.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/app/Application.h"
#include "engine/core/EventSource.h"
#include "engine/input/InputDispatcher.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"

namespace {

using namespace engine;

class InputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    scene = Scene::create();
    app.director().runWithScene(scene.get());
    // Makes the scene the running one before the boxes are added.
    app.step(0);
  }
  InputDispatcher& input() { return app.director().getInputDispatcher(); }

  // A 100x100 node at (x, y) with a listener that writes "<name> <phase>" and claims touches inside it.
  Node* box(const char* name, float x, float y, int z, bool swallow, Node* parent = nullptr) {
    // The position is the box's bottom-left corner, so a box at (50, 50) reaches to (150, 150).
    auto node = Node::create();
    node->setContentSize(Size(100, 100));
    node->setPosition(x, y);
    (parent ? parent : scene.get())->addChild(node.get(), z);
    TouchListener l;
    l.swallowTouches = swallow;
    std::string n = name;
    l.onTouchBegan = [this, n](const Touch& t) {
      // Written before the answer is given, so the log also shows boxes that were offered a touch
      // outside them and declined it.
      log.push_back(n + " began");
      return t.inside;
    };
    l.onTouchMoved = [this, n](const Touch&) { log.push_back(n + " moved"); };
    l.onTouchEnded = [this, n](const Touch& t) {
      log.push_back(n + (t.inside ? " ended" : " ended outside"));
    };
    l.onTouchCancelled = [this, n](const Touch&) { log.push_back(n + " cancelled"); };
    input().addTouchListener(node.get(), l);
    // The raw pointer stays good after the local Ref is gone, as long as the parent keeps the
    // node.
    return node.get();
  }

  Application app;
  Ref<Scene> scene;
  std::vector<std::string> log;
};

using Log = std::vector<std::string>;

TEST_F(InputTest, TopmostClaimsFirstAndSwallowingStopsTheOffer) {
  box("bottom", 0, 0, 0, true);
  box("middle", 50, 50, 1, false);  // overlaps both, does not swallow
  box("top", 0, 0, 2, true);
  struct Case {
    const char* what;
    Vec2 at;
    Log expected;
  };
  // At (60, 60) the top box claims and swallows, so nobody else is asked. At (120, 120) the top
  // declines, the middle claims without swallowing, and the bottom is still asked but declines;
  // only the middle hears the end. At (500, 500) all decline, so no end is reported.
  const Case cases[] = {
      {"inside all three: top swallows", {60, 60}, {"top began", "top ended"}},
      {"only middle and bottom", {120, 120}, {"top began", "middle began", "bottom began", "middle ended"}},
      {"outside all", {500, 500}, {"top began", "middle began", "bottom began"}},
  };
  for (const auto& c : cases) {
    log.clear();
    app.touchAt(c.at);
    EXPECT_EQ(log, c.expected) << c.what;
  }
}

TEST_F(InputTest, NonSwallowingClaimersShareATouchAndAnEndOutsideIsReported) {
  box("under", 0, 0, 0, false);
  box("over", 0, 0, 1, false);
  app.touchDown(Vec2(10, 10));
  // Claiming is settled at the beginning: both boxes follow the finger out to x = 300, though they
  // end at 100.
  app.touchMove(Vec2(300, 10));
  app.touchUp(Vec2(300, 10));
  EXPECT_EQ(log, (Log{"over began", "under began", "over moved", "under moved", "over ended outside",
                      "under ended outside"}));
}

TEST_F(InputTest, OrderFollowsDrawingOrderNotAddition) {
  Node* parent = box("parent", 0, 0, 5, false);
  box("child below parent", 0, 0, -1, false, parent);
  box("child above parent", 0, 0, 1, false, parent);
  box("sibling drawn later", 0, 0, 6, false);
  box("hidden", 0, 0, 9, false)->setVisible(false);
  TouchListener recorder;
  recorder.onTouchBegan = [this](const Touch&) {
    log.push_back("recorder began");
    return true;
  };
  // The sign places a global listener: -1 is asked before the nodes and 1 after them. This one
  // claims the touch, yet the nodes are still asked, because it does not swallow.
  input().addGlobalTouchListener(-1, recorder);
  TouchListener fallback;
  fallback.onTouchBegan = [this](const Touch&) {
    log.push_back("fallback began");
    return false;
  };
  input().addGlobalTouchListener(1, fallback);
  app.touchDown(Vec2(10, 10));
  // Nodes are asked from the last drawn to the first: the sibling at 6, then the parent's subtree
  // at 5, where the child at 1 lies over the parent and the one at -1 under it. The hidden box is
  // left out despite its 9.
  EXPECT_EQ(log, (Log{"recorder began", "sibling drawn later began", "child above parent began",
                      "parent began", "child below parent began", "fallback began"}));
}

TEST_F(InputTest, TapNodeHitsTheCentreOfItsBoxThroughTheWindowMapping) {
  // A window of another shape maps design to pixels with a scale; the tap must still land.
  Application wide(Size(640, 480));
  auto s = Scene::create();
  wide.director().runWithScene(s.get());
  wide.step(0);
  auto target = Node::create();
  target->setContentSize(Size(40, 40));
  target->setPosition(1000, 800);
  s->addChild(target.get());
  Vec2 seen;
  TouchListener l;
  l.onTouchBegan = [&](const Touch& t) {
    seen = t.location;
    return true;
  };
  wide.director().getInputDispatcher().addTouchListener(target.get(), l);
  EXPECT_TRUE(wide.tapNode(target.get()));
  // The centre is the corner plus half the size: 1000 + 20 and 800 + 20.
  EXPECT_NEAR(seen.x, 1020, 1e-3);
  EXPECT_NEAR(seen.y, 820, 1e-3);
  EXPECT_FALSE(wide.tapNode(nullptr));
}

TEST_F(InputTest, DuringAFadeNodesHearNoTouches) {
  box("old", 0, 0, 0, true);
  auto next = Scene::create();
  app.director().replaceScene(next.get(), 1.0);
  app.step(0.1);
  app.touchAt(Vec2(10, 10));
  // A box logs even the touches it declines, so an empty log means it was not asked at all.
  EXPECT_TRUE(log.empty());
  app.step(1.0);
  app.touchAt(Vec2(10, 10));
  EXPECT_TRUE(log.empty());  // the old scene is gone
}

TEST_F(InputTest, KeysReachEveryListenerAndNoticesGoOutOnce) {
  Log keys;
  auto layer = Layer::create();
  scene->addChild(layer.get());
  // The first callback, for key down, is empty, so the layer hears only the release, ahead of the
  // global listener with its positive priority.
  input().addKeyListener(layer.get(),
                         KeyListener{{}, [&](KeyCode k) {
                                       keys.push_back(k == KeyCode::Back ? "layer back up" : "layer other");
                                     }});
  input().addGlobalKeyListener(1, KeyListener{[&](KeyCode) { keys.push_back("global down"); },
                                              [&](KeyCode) { keys.push_back("global up"); }});
  app.typeKey(KeyCode::Back);
  EXPECT_EQ(keys, (Log{"global down", "layer back up", "global up"}));
  // A listener of a removed node is gone with it.
  layer->removeFromParent();
  // Drops the last reference held here, so that the layer can be destroyed and its listener with
  // it.
  layer.reset();
  keys.clear();
  app.step(0);
  app.releaseKey(KeyCode::Enter);
  EXPECT_EQ(keys, (Log{"global up"}));

  Log notices;
  EventSource& events = app.director().getEventSource();
  events.addEventListener(Application::kTextInput,
                          [&](const Event& e) { notices.push_back(std::any_cast<std::string>(e.data)); });
  app.typeText("");  // nothing typed, nothing sent
  app.typeText("\xe9\x87\x91");
  events.addEventListener(Application::kEnterBackground, [&](const Event& e) { notices.push_back(e.name); });
  events.addEventListener(Application::kEnterForeground, [&](const Event& e) { notices.push_back(e.name); });
  box("held", 0, 0, 0, true);
  app.touchDown(Vec2(5, 5));
  app.enterBackground();
  // Going to the background a second time changes nothing: one notice is expected and the held
  // touch is cancelled once.
  app.enterBackground();
  app.enterForeground();
  EXPECT_EQ(notices, (Log{"\xe9\x87\x91", Application::kEnterBackground, Application::kEnterForeground}));
  EXPECT_EQ(log, (Log{"held began", "held cancelled"}));  // a finger held while leaving is cancelled
}

// A button-like node whose callback removes the whole screen it is on, and even replaces the scene,
// then keeps using itself: it must stay alive until its handler has returned.
TEST_F(InputTest, ButtonMayRemoveItsOwnScreenInsideItsCallback) {
  // Counts its living instances, so the test can tell when the button is really destroyed.
  struct Button : Node {
    int* live;
    explicit Button(int* l) : live(l) { ++*live; }
    ~Button() override { --*live; }
  };
  int live = 0;
  auto screen = Layer::create();
  scene->addChild(screen.get());
  Ref<Button> button = make<Button>(&live);
  button->setContentSize(Size(50, 50));
  screen->addChild(button.get());
  // A second claimer after the button: removed by the button's callback, it must not be called.
  Node* sibling = box("sibling", 0, 0, -1, false, screen.get());
  // The callback takes a copy of this pointer, because button itself has been reset by the time
  // the touch ends. A Ref held in there would keep the button alive and spoil the check.
  Button* raw = button.get();
  TouchListener l;
  l.onTouchBegan = [](const Touch&) { return true; };
  l.onTouchEnded = [&, raw](const Touch&) {
    log.push_back("button ended");
    Scene* running = Director::instance().getRunningScene();
    running->removeAllChildren();  // the screen, the button and the sibling
    Director::instance().replaceScene(Scene::create().get());
    // The scene has let go of the button and the test holds no Ref, so the dispatch itself must be
    // keeping it alive.
    EXPECT_EQ(live, 1);
    raw->setColor(Color3B{1, 2, 3});  // still a live object under the address sanitizer
    EXPECT_FALSE(raw->isRunning());
  };
  input().addTouchListener(button.get(), l);
  // Weak references watch the nodes without owning them; with the two resets below, the scene tree
  // is what keeps the screen and its children.
  WeakRef<Layer> weakScreen(screen);
  WeakRef<Node> weakSibling(sibling);
  screen.reset();
  button.reset();
  app.touchDown(Vec2(10, 10));
  app.touchUp(Vec2(10, 10));
  // The sibling claimed the touch too, but it was removed before its turn came, so there is no
  // "sibling ended".
  EXPECT_EQ(log, (Log{"sibling began", "button ended"}));
  EXPECT_EQ(live, 0);  // destroyed right after the event
  EXPECT_EQ(weakScreen.get(), nullptr);
  EXPECT_EQ(weakSibling.get(), nullptr);
  app.step(0.016);
  EXPECT_NE(app.director().getRunningScene(), scene.get());
  // The listeners of the removed nodes must have gone with them, without being taken off by hand.
  EXPECT_EQ(input().listenerCount(), 0u);
}

}  // namespace
