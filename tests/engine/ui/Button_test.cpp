/*
 * Sends touches through a test application and compares the recorded events, in order, with what
 * the buttons should report. Tests place buttons in the scene, attach recorders under short names,
 * then press, move and release at chosen points. The later tests look at zoom, tint and drawn
 * quads, and at a listener that removes the screen its button stands on. The recorded list is
 * shared within a test, so it is cleared before each new gesture.
 */
#include "engine/ui/Button.h"

#include "UiFixture.h"
#include "engine/render/NullRenderer.h"
#include "engine/ui/ImageView.h"

namespace {

using namespace engine;
using engine::fixtures::Events;

class ButtonTest : public fixtures::UiTest {};

TEST_F(ButtonTest, PhasesEndedInsideClicksEndedOutsideIsCanceled) {
  Button* b = place(Button::create(), 100, 100, 80, 40);
  record(b, "b");
  app.touchDown(Vec2(120, 120));
  EXPECT_TRUE(b->isHighlighted());
  app.touchMove(Vec2(130, 125));
  app.touchUp(Vec2(130, 125));
  // A release inside reports the end first and the click after it.
  EXPECT_EQ(events, (Events{"b began", "b moved", "b ended", "b click"}));
  EXPECT_FALSE(b->isHighlighted());

  events.clear();
  app.touchDown(Vec2(120, 120));
  app.touchMove(Vec2(300, 300));  // slid off: no longer looks pressed
  EXPECT_FALSE(b->isHighlighted());
  // Release is judged by where the finger is now, not where it went down: outside gives canceled
  // and no click.
  app.touchUp(Vec2(300, 300));
  EXPECT_EQ(events, (Events{"b began", "b moved", "b canceled"}));

  events.clear();
  app.touchDown(Vec2(120, 120));
  app.touchCancel(Vec2(120, 120));
  EXPECT_EQ(events, (Events{"b began", "b canceled"}));

  events.clear();
  app.touchAt(Vec2(50, 50));  // outside: never claimed
  EXPECT_TRUE(events.empty());
}

TEST_F(ButtonTest, TopmostClaimsAndSwallowsUnlessToldNot) {
  Button* below = place(Button::create(), 100, 100, 100, 100);
  Button* above = place(Button::create(), 150, 150, 100, 100);
  record(below, "below");
  record(above, "above");
  app.touchAt(Vec2(175, 175));  // where both overlap
  EXPECT_EQ(events, (Events{"above began", "above ended", "above click"}));

  events.clear();
  above->setSwallowTouches(false);
  app.touchAt(Vec2(175, 175));
  // The press reaches the upper button first, then the lower one. On release each button gets its
  // end and its click before the next button hears anything.
  EXPECT_EQ(events, (Events{"above began", "below began", "above ended", "above click", "below ended",
                            "below click"}));
}

TEST_F(ButtonTest, DisabledTouchDisabledOrHiddenTakesNothingAndLetsTouchesThrough) {
  Button* below = place(Button::create(), 100, 100, 100, 100);
  Button* above = place(Button::create(), 100, 100, 100, 100);
  record(below, "below");
  record(above, "above");
  // Each case is one switch that takes the upper button out of play; the lower one must then get
  // the whole touch.
  struct Case {
    const char* what;
    std::function<void(bool)> set;
  };
  const Case cases[] = {
      {"disabled", [&](bool off) { above->setEnabled(!off); }},
      {"touch disabled", [&](bool off) { above->setTouchEnabled(!off); }},
      {"hidden", [&](bool off) { above->setVisible(!off); }},
  };
  for (const auto& c : cases) {
    events.clear();
    c.set(true);
    app.touchAt(Vec2(150, 150));
    EXPECT_EQ(events, (Events{"below began", "below ended", "below click"})) << c.what;
    // Switched back on before the next case, so only one cause is tested at a time.
    c.set(false);
  }
  // Back on, it takes touches again.
  events.clear();
  app.touchAt(Vec2(150, 150));
  EXPECT_EQ(events, (Events{"above began", "above ended", "above click"}));
}

TEST_F(ButtonTest, PressedZoomTitleAndTintThatStaysOffChildren) {
  Button* b = place(Button::create(), 100, 100, 80, 40);
  b->setPressedActionEnabled(true);
  b->setTitleText("确定");
  b->setTitleFontName("font/huakang.ttf");
  b->setTitleFontSize(24);
  EXPECT_GT(b->getTitleRenderer().getSize().width, 30);
  auto child = ImageView::create();
  b->addChild(child.get());
  b->setColor(Color3B{117, 15, 15});
  // The child stays white: the button's colour is not handed down to it.
  EXPECT_EQ(child->getDisplayedColor(), (Color3B{255, 255, 255}));

  app.touchDown(Vec2(120, 120));
  // The zoom is kept apart from the node's scale, so a pressed button grows on screen while its
  // scale stays 1.
  EXPECT_FLOAT_EQ(b->getCurrentZoom(), 1.1f);
  EXPECT_EQ(b->getScale(), 1.0f);  // placement and touch area do not change
  app.touchUp(Vec2(120, 120));
  EXPECT_FLOAT_EQ(b->getCurrentZoom(), 1.0f);

  // The title is drawn tinted with the button's colour.
  app.step(0);
  const auto& quads = app.nullRenderer()->frameQuads();
  ASSERT_FALSE(quads.empty());
  EXPECT_EQ(quads.back().color, (Color4B{117, 15, 15, 255}));
}

TEST_F(ButtonTest, NineSliceKeepsTheGivenSizeAndImagesComeFromTheResolver) {
  auto b = Button::create("button/btnNormal.png", "button/btnNormal.png");
  b->setScale9Enabled(true);
  // The size is set after nine-slice is switched on, and must hold whatever size the image has.
  b->setContentSize(Size(210, 58));
  EXPECT_EQ(b->getContentSize(), Size(210, 58));
  scene->addChild(b.get());
  app.step(0);
  // A missing image draws its placeholder in nine slices.
  EXPECT_EQ(app.nullRenderer()->frameQuads().size(), 9u);
}

TEST_F(ButtonTest, ACallbackMayRemoveItsOwnScreen) {
  Node* screen = Node::create().get();
  scene->addChild(screen);
  Button* b = place(Button::create(), 100, 100, 80, 40, screen);
  bool clicked = false;
  // Runs on release, before the click listener, and takes the button's parent out of the scene
  // while the touch is still being handled.
  b->addTouchEventListener([screen](Widget*, TouchEventType t) {
    if (t == TouchEventType::ENDED) screen->removeFromParent();
  });
  // Also checks that the button still hangs on its screen: only the screen was detached, not the
  // button from it.
  b->addClickEventListener([&](Widget* sender) { clicked = sender->getParent() == screen; });
  Widget* raw = b;
  WeakRef<Widget> weak(raw);
  app.touchAt(Vec2(120, 120));
  EXPECT_TRUE(clicked);  // the click still runs, on a live button
  // Expiry is checked after one more step, because whatever kept the button alive for its click
  // may hold it until then.
  app.step(0);
  EXPECT_TRUE(weak.expired());
}

}  // namespace
