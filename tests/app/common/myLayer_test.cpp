/*
 * Builds base-layer screens inside a scene and checks what the form given to the constructor
 * decides: the mask, whether touches get through, closing on touch, and registration with net. The
 * fixture and the tests share one log, filled by the guide observer and by the ground below the
 * screens, so the order of its entries is part of what is checked. Registration is read back from
 * the shared net instance, and red points are read from the shared player data.
 */
#include "app/common/myLayer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../ui/UiSceneFixture.h"
#include "app/common/guideManager.h"
#include "app/common/net.h"
#include "app/data/playerData.h"
#include "engine/app/Application.h"
#include "engine/core/ReleasePool.h"
#include "engine/input/InputDispatcher.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

namespace {

using engine::Vec2;

// The dialog fixture, with the screen events written down as well.
class MyLayerTest : public UiSceneFixture {
 protected:
  // The base SetUp runs first because the scene and app come from it. Layer events are logged with
  // the layer's name, other events with their tag number.
  void SetUp() override {
    UiSceneFixture::SetUp();
    guideManager::getInstance().setObserver([this](const guideEvent& e) {
      log.push_back(e.type + " " + (e.type == "layer" ? e.layerName : std::to_string(e.tagID)));
    });
    addGround();
  }
};

TEST_F(MyLayerTest, TheFormsOfTheBaseLayer) {
  struct Case {
    const char* form;
    std::function<engine::Ref<myLayer>()> make;
    bool mask, touchesReachBelow, closesOnTouch, registered;
  };
  // The quiet popup differs from the plain popup in one column only: it masks, blocks and closes
  // alike but is expected not to be registered.
  const Case cases[] = {
      {"plain screen", [] { return engine::make<myLayer>("chatLayer"); }, false, true, false, true},
      {"modal popup", [] { return engine::make<myLayer>("itemLayer", screenForm::popup); }, true, false, true, true},
      {"help page", [] { return engine::make<myLayer>("helpLayer", screenForm::quietPopup); }, true, false, true, false},
      {"popup a touch does not close",
       [] { return engine::make<myLayer>("bossLayer", screenForm::fixedPopup); }, true, false, false, true},
      {"mask only", [] { return engine::make<myLayer>("maskLayer", screenForm::shaded); }, true, true, false,
       true},
  };
  for (const Case& c : cases) {
    auto layer = c.make();
    scene->addChild(layer.get());
    // Cleared after the layer is built and added, so a last entry of "below" can only come from
    // the touch that follows.
    log.clear();
    app.touchAt(Vec2(640, 360));
    app.step(0);

    EXPECT_EQ(layer->getMask() != nullptr, c.mask) << c.form;
    if (layer->getMask()) {
      EXPECT_EQ(layer->getMask()->getOpacity(), 128) << c.form;
      // The mask has to be the first child, since children are drawn in order and the screen's
      // content must lie on top of it.
      EXPECT_EQ(layer->getChildren().front().get(), layer->getMask()) << c.form;
    }
    // The empty check comes first because back() on an empty vector is undefined.
    EXPECT_EQ(!log.empty() && log.back() == "below", c.touchesReachBelow) << c.form;
    // A closed layer has lost its parent, but the local Ref still holds it, so it can be queried.
    EXPECT_EQ(layer->getParent() == nullptr, c.closesOnTouch) << c.form;
    EXPECT_EQ(net::getInstance().isRegistered(layer.get()), c.registered) << c.form;
    layer->removeEventListener();
    layer->removeFromParent();
  }
}

// A screen that looks, while its own content is being built, at what the base part has done.
class probeLayer : public myLayer {
 public:
  // C++ runs the base constructor to its end before this body, so the body sees whatever the base
  // part has already done.
  explicit probeLayer(std::vector<std::string>& log) : myLayer("probeLayer") {
    log.push_back(net::getInstance().isRegistered(this) ? "content: registered" : "content: unregistered");
  }
};

TEST_F(MyLayerTest, RegistrationAndTheScreenEventComeBeforeTheScreensOwnContent) {
  // Replaces the fixture's observer with one that notes the layer count at the moment of the
  // event. A count of 1 shows that registration came before the event.
  guideManager::getInstance().setObserver([this](const guideEvent& e) {
    log.push_back(e.type + " " + e.layerName + " (" + std::to_string(net::getInstance().layerCount()) +
                  " registered)");
  });
  auto layer = engine::make<probeLayer>(log);
  EXPECT_EQ(log, (std::vector<std::string>{"layer probeLayer (1 registered)", "content: registered"}));
  EXPECT_EQ(net::getInstance().layerCount(), 1u);
  EXPECT_EQ(layer->layerName, "probeLayer");
}

TEST_F(MyLayerTest, ADestroyedScreenIsNeverCalledAndUnregisteringRemovesIt) {
  { auto gone = engine::make<myLayer>("goneLayer"); }
  engine::ReleasePool::drain();
  auto kept = engine::make<myLayer>("keptLayer");
  // The count includes goneLayer although its Ref has ended, so layerCount is not the number of
  // screens still held.
  EXPECT_EQ(net::getInstance().layerCount(), 2u);
  kept->removeEventListener();
  EXPECT_FALSE(net::getInstance().isRegistered(kept.get()));
  EXPECT_FALSE(kept->onRecive(1, "{}"));
}

TEST_F(MyLayerTest, RedPointsFollowThePlayerData) {
  auto layer = engine::make<myLayer>("hallLayer");
  auto on = engine::Node::create(), off = engine::Node::create(), unknown = engine::Node::create();
  // The first two nodes start with the opposite of the visibility expected, so the refresh must
  // really write both. The third starts hidden, and its key has no entry in the player data.
  off->setVisible(true);
  on->setVisible(false);
  unknown->setVisible(false);
  for (auto* n : {on.get(), off.get(), unknown.get()}) layer->addChild(n);
  layer->redpoint = {{"mail", on.get()}, {"task", off.get()}, {"never", unknown.get()}};
  auto& points = playerData::getInstance().redpointList;
  points["mail"] = 1;
  points["task"] = 0;
  layer->onRefreshRedpoint();
  EXPECT_TRUE(on->isVisible());
  EXPECT_FALSE(off->isVisible());
  EXPECT_FALSE(unknown->isVisible());
}

}  // namespace
