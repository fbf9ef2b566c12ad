/*
 * Checks what touchButton::attach adds to a button by driving synthetic touches through a headless
 * application and reading back a log. The fixture's guide observer and the tests' callbacks write
 * to the same log, and most entries carry the number of clicks played so far, so one comparison
 * checks both the events and their order against the sound. The order that emerges for a release
 * is guide event, callback, click, then listeners added later. The guide manager, audio history
 * and player data are shared singletons, so SetUp puts them into a known state before a button is
 * made.
 */
#include "app/common/touchButton.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/common/constants.h"
#include "app/common/enableButton.h"
#include "app/common/guideManager.h"
#include "app/common/myLayer.h"
#include "app/common/net.h"
#include "app/data/playerData.h"
#include "engine/app/Application.h"
#include "engine/audio/Audio.h"
#include "engine/res/ResourceFolder.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"

namespace {

using engine::Vec2;
using Log = std::vector<std::string>;

class TouchButtonTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(res.writeText(touchButton::CLICK_SOUND, "click"));
    playerData::resetForTesting();
    engine::Audio::shared().clearHistory();
    // The click count is read while the event is being delivered, so "(sound 0)" proves that no
    // click had been played at that moment. Events of other types, such as a layer being shown,
    // are dropped here.
    guideManager::getInstance().setObserver([this](const guideEvent& e) {
      if (e.type == "touch") log.push_back("guide " + std::to_string(e.tagID) + sound());
    });
    scene = engine::Scene::create();
    app.director().runWithScene(scene.get());
    app.step(0);
    screen = engine::make<myLayer>("testLayer");
    scene->addChild(screen.get());
  }
  void TearDown() override {
    // The observer captures this fixture and the guide manager outlives it, so it has to be
    // removed before the fixture is destroyed.
    guideManager::getInstance().setObserver({});
    net::getInstance().resetForTesting();
  }

  // " (sound n)": how many clicks were heard so far.
  static std::string sound() {
    std::size_t clicks = 0;
    for (const auto& p : engine::Audio::shared().history()) clicks += p.path == touchButton::CLICK_SOUND;
    return " (sound " + std::to_string(clicks) + ")";
  }

  // The button sits on the point the tests touch. Its size is set by hand because no image is
  // loaded to give it one. The returned reference is additional to the one the screen holds, which
  // matters to a test that wants the button to die.
  engine::Ref<engine::Button> button(int tag, Vec2 at = Vec2(640, 360)) {
    auto b = engine::Button::create();
    b->ignoreContentAdaptWithSize(false);
    b->setContentSize(engine::Size(120, 60));
    b->setPosition(at);
    b->setTag(tag);
    screen->addChild(b.get());
    return b;
  }

  engine::fixtures::ResourceFolder res;
  engine::Application app;
  engine::Ref<engine::Scene> scene;
  engine::Ref<myLayer> screen;
  Log log;
};

TEST_F(TouchButtonTest, ARelease) {
  struct Case {
    const char* what;
    bool withCallback;
    bool soundOn;
    Log expected;
  };
  const Case cases[] = {
      {"callback, sound on", true, true, {"guide 9013 (sound 0)", "callback (sound 0)"}},
      {"callback, sound off", true, false, {"guide 9013 (sound 0)", "callback (sound 0)"}},
      {"no callback: no sound, still the tutorial event", false, true, {"guide 9013 (sound 0)"}},
  };
  // The history is cleared for each case so the count starts at 0 again, and the button is removed
  // at the end so the next case's button is alone at that point.
  for (const Case& c : cases) {
    log.clear();
    engine::Audio::shared().clearHistory();
    playerData::getInstance().soundPlay = c.soundOn;
    auto b = button(9013);
    touchButton::Callback cb;
    if (c.withCallback) {
      cb = [this](engine::Widget* sender, int kind) {
        EXPECT_EQ(kind, TOUCH_ENDED);
        // The pressed tint is already gone when the callback starts, so a callback sees the button
        // in its normal colour.
        EXPECT_EQ(sender->getColor(), COLOR_NORMAL);
        log.push_back("callback" + sound());
      };
    }
    ASSERT_TRUE(touchButton::attach(b.get(), cb));
    EXPECT_TRUE(b->isPressedActionEnabled());
    // Down and up are sent separately so the pressed colour can be read between them.
    app.touchDown(Vec2(640, 360));
    EXPECT_EQ(b->getColor(), COLOR_TOUCH) << c.what;
    app.touchUp(Vec2(640, 360));
    EXPECT_EQ(log, c.expected) << c.what;
    b->removeFromParent();
  }
}

// The release at (100, 100) is far outside a 120 by 60 button placed at (640, 360). Neither the
// callback nor the guide event may follow, but the tint must still be undone.
TEST_F(TouchButtonTest, APressThatSlidesOffRunsNothing) {
  auto b = button(5);
  bool called = false;
  touchButton::attach(b.get(), [&](engine::Widget*, int) { called = true; });
  app.touchDown(Vec2(640, 360));
  app.touchMove(Vec2(100, 100));
  app.touchUp(Vec2(100, 100));
  EXPECT_FALSE(called);
  EXPECT_EQ(b->getColor(), COLOR_NORMAL);
  EXPECT_TRUE(log.empty());
}

TEST_F(TouchButtonTest, OnlyButtonsGetTheBehaviour) {
  auto image = engine::ImageView::create();
  image->setTouchEnabled(true);
  image->ignoreContentAdaptWithSize(false);
  image->setContentSize(engine::Size(100, 100));
  image->setPosition(Vec2(640, 360));
  screen->addChild(image.get());
  bool called = false;
  // The image accepts touches, so the refusal comes from its type. A refused attach leaves no
  // guide event behind either.
  EXPECT_FALSE(touchButton::attach(image.get(), [&](engine::Widget*, int) { called = true; }));
  app.touchAt(Vec2(640, 360));
  EXPECT_FALSE(called);
  EXPECT_TRUE(log.empty());
}

TEST_F(TouchButtonTest, ACallbackThatClosesItsOwnScreenStillHasTheEventAndTheSound) {
  auto b = button(36);
  touchButton::attach(b.get(), [this](engine::Widget*, int) {
    log.push_back("callback" + sound());
    // Removing the screen and dropping the fixture's reference lets the screen and its button go
    // while the button's own handler is still running. The click is still expected after that.
    screen->removeFromParent();
    screen.reset();
  });
  // The weak reference is taken before the test gives up its own strong one. It must read null at
  // the end, which shows that nothing kept the button alive after the touch.
  engine::WeakRef<engine::Button> weak(b);
  b.reset();
  app.touchAt(Vec2(640, 360));
  app.step(0);
  EXPECT_EQ(log, (Log{"guide 36 (sound 0)", "callback (sound 0)"}));
  EXPECT_EQ(sound(), " (sound 1)");
  EXPECT_EQ(weak.get(), nullptr);
}

TEST_F(TouchButtonTest, ADelayLocksTheButtonForThatLong) {
  auto b = button(77);
  int presses = 0;
  touchButton::attach(
      b.get(), [&](engine::Widget*, int) { ++presses; }, 0.5);
  app.touchAt(Vec2(640, 360));
  EXPECT_FALSE(b->isEnabled());
  EXPECT_EQ(b->getColor(), COLOR_DISABLE);
  app.touchAt(Vec2(640, 360));
  // 0.4 s is still inside the 0.5 s lock, so this touch is ignored like the one before it. The
  // next step brings the total to 0.6 s, which ends the lock and restores the colour.
  app.step(0.4);
  app.touchAt(Vec2(640, 360));
  EXPECT_EQ(presses, 1);
  app.step(0.2);
  EXPECT_TRUE(b->isEnabled());
  EXPECT_EQ(b->getColor(), COLOR_NORMAL);
  app.touchAt(Vec2(640, 360));
  EXPECT_EQ(presses, 2);
}

// The tutorial's fight guide waits for the touch that ends a step and then for the screen that touch
// opens: the screen's event must come second.
TEST_F(TouchButtonTest, TheTouchEventComesBeforeTheScreenTheCallbackOpens) {
  // This replaces the observer from SetUp, which would have dropped the layer event.
  guideManager::getInstance().setObserver([this](const guideEvent& e) {
    log.push_back(e.type == "touch" ? "touch " + std::to_string(e.tagID) : "layer " + e.layerName);
  });
  auto b = button(9013);
  touchButton::attach(b.get(), [this](engine::Widget*, int) {
    scene->addChild(engine::make<myLayer>("fightLayer").get());
  });
  app.touchAt(Vec2(640, 360));
  EXPECT_EQ(log, (Log{"touch 9013", "layer fightLayer"}));
}

TEST_F(TouchButtonTest, AListenerAddedLaterKeepsTheBehaviour) {
  auto b = button(12);
  int presses = 0;
  touchButton::attach(b.get(), [&](engine::Widget*, int) { ++presses; });
  Log heard;
  // The listener hears the other touch phases too, so it records the release alone. Its count of 1
  // shows it runs after the click, while the guide event still saw 0.
  b->addTouchEventListener([&](engine::Widget* w, engine::TouchEventType type) {
    if (type == engine::TouchEventType::ENDED) heard.push_back("listener" + sound());
  });
  app.touchDown(Vec2(640, 360));
  EXPECT_EQ(b->getColor(), COLOR_TOUCH);
  app.touchUp(Vec2(640, 360));
  EXPECT_EQ(presses, 1);
  EXPECT_EQ(log, (Log{"guide 12 (sound 0)"}));
  EXPECT_EQ(heard, (Log{"listener (sound 1)"}));
}

TEST_F(TouchButtonTest, SetEnabledExTintsTheWidgetAlone) {
  auto b = button(1);
  auto child = engine::Node::create();
  b->addChild(child.get());
  enableButton::attach(b.get());
  for (bool enabled : {false, true, false}) {
    enableButton::setEnabledEx(b.get(), enabled);
    EXPECT_EQ(b->isEnabled(), enabled);
    EXPECT_EQ(b->getColor(), enabled ? COLOR_NORMAL : COLOR_DISABLE);
    EXPECT_EQ(child->getDisplayedColor(), COLOR_NORMAL);
  }
  int presses = 0;
  // The loop ended on false, so the behaviour is attached to a disabled button. Attaching must not
  // enable it again, hence no press.
  touchButton::attach(b.get(), [&](engine::Widget*, int) { ++presses; });
  app.touchAt(Vec2(640, 360));
  EXPECT_EQ(presses, 0);
}

}  // namespace
