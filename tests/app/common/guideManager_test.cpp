/*
 * Runs the guide in a real scene whose frames are stepped by hand, and checks which step is
 * current, which mask shows and what the progress file holds. Events come from real touches and
 * newly added screens, or are sent directly with `dispatchMessage`; a later `app.step` lets them
 * reach the guide. A mask follows its step only after a further delay, so many tests step 0.5 for
 * the event and 0.3 for the mask. The guide and the player data are singletons, so the fixture
 * resets them around each test and gives the progress file a folder of its own.
 */
#include "app/common/guideManager.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>
#include <vector>

#include "app/common/ParseScriptData.h"
#include "app/common/constants.h"
#include "app/common/guideSteps.h"
#include "app/common/guideText.h"
#include "app/common/maskLayer.h"
#include "app/common/myLayer.h"
#include "app/common/net.h"
#include "app/common/touchButton.h"
#include "app/data/playerData.h"
#include "engine/app/Application.h"
#include "engine/core/Files.h"
#include "engine/core/ReleasePool.h"
#include "engine/input/InputDispatcher.h"
#include "engine/res/ImageResolver.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"

namespace {

using engine::Vec2;
using progress = guideManager::progress;

class GuideTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the chosen name over the X's, so this must be a writable array and not a
    // pointer to the literal.
    char tmpl[] = "/tmp/guide_test_XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    folder = tmpl;
    // The guide keeps its progress in the file `guide` inside this folder, so the path is set
    // before any test loads or saves a step.
    engine::Files::shared().setWritablePath(folder);
    engine::ImageResolver::shared().installForSprites();
    playerData::resetForTesting();
    guide().resetForTesting();
    scene = engine::Scene::create();
    app.director().runWithScene(scene.get());
    app.step(0);
    // Under everything: counts the touches that nothing above took.
    engine::TouchListener below;
    below.onTouchBegan = [this](const engine::Touch&) {
      ++groundTouches;
      return true;
    };
    auto ground = engine::Layer::create();
    // Order -1 puts this layer behind `screen`, which is added at the default order, so buttons
    // and masks hear a touch first.
    scene->addChild(ground.get(), -1);
    app.director().getInputDispatcher().addTouchListener(ground.get(), below);
    // The name given to a myLayer is the one its announcement carries and a layer step waits for.
    screen = engine::make<myLayer>("standIn");
    scene->addChild(screen.get());
  }
  void TearDown() override {
    // The guide is reset first, while the scene its masks hang on still stands. The folder goes
    // last, since the progress file lies in it.
    guide().resetForTesting();
    // The progress file test installs a handler that refers to a local counter, so it must be gone
    // before another test can trigger it.
    setParseFailureHandler({});
    net::getInstance().resetForTesting();
    scene = nullptr;
    app.step(0);
    engine::ReleasePool::drain();
    playerData::resetForTesting();
    engine::Files::shared().removeDirectory(folder);
  }

  static guideManager& guide() { return guideManager::getInstance(); }
  // Gives the player a property record that holds nothing but the level, which `init` looks at
  // when it decides whether a guide may start.
  static void level(int n) {
    playerData::getInstance().setPropData(*parsePayloadRecord("{level=" + std::to_string(n) + "}"));
  }

  // A button with the game's behaviour on `parent`; its press runs `onPress`.
  engine::Button* button(engine::Node* parent, int tag, Vec2 at, std::function<void()> onPress = {}) {
    auto b = engine::Button::create();
    // Turned off so that the size set next counts; the button has no picture to take one from.
    b->ignoreContentAdaptWithSize(false);
    b->setContentSize(engine::Size(120, 60));
    b->setPosition(at);
    b->setTag(tag);
    parent->addChild(b.get());
    touchButton::attach(b.get(), [this, tag, onPress](engine::Widget*, int) {
      presses.push_back(tag);
      if (onPress) onPress();
    });
    // The parent keeps the button alive, so the plain pointer is good only as long as the button
    // stays in the scene.
    return b.get();
  }

  // The masks on the scene.
  std::vector<maskLayer*> masks() const {
    std::vector<maskLayer*> found;
    for (const auto& c : scene->getChildren())
      if (auto* m = dynamic_cast<maskLayer*>(c.get())) found.push_back(m);
    return found;
  }
  // Null stands for no mask as well as for several, so a non-null result also proves that exactly
  // one is showing.
  maskLayer* mask() const {
    auto all = masks();
    return all.size() == 1 ? all.front() : nullptr;
  }
  // Plain colour layers at ZORDER_GUIDE: the blockers and the hint.
  std::size_t blockers() const {
    std::size_t n = 0;
    for (const auto& c : scene->getChildren())
      n += dynamic_cast<engine::LayerColor*>(c.get()) && c->getLocalZOrder() == ZORDER_GUIDE;
    return n;
  }

  // A failed ASSERT leaves only this helper; the calling test runs on.
  void writeProgress(const std::string& text) {
    ASSERT_TRUE(engine::Files::shared().writeFile(folder + "/guide", text));
  }
  std::string progressFile() const { return engine::Files::shared().readFile(folder + "/guide").value_or("(none)"); }

  // Builds a step that waits for a touch on the button `tagID`. The kind keeps its default, which
  // layerRow replaces.
  static guideStepRow clickRow(int tagID, bool maskFlag = true, int textTag = 1, bool passFlag = false) {
    guideStepRow r;
    r.tagID = tagID;
    r.maskFlag = maskFlag;
    r.textTag = textTag;
    r.passFlag = passFlag;
    return r;
  }
  // Builds a step that waits for the screen `layerName` and then masks its button `tagID`. `early`
  // goes into the field `step`: such a step ends on the next touch, or on the announcement of
  // `sLayer` if one is named.
  static guideStepRow layerRow(std::string layerName, int tagID, std::string sLayer = "", bool early = false) {
    guideStepRow r;
    r.kind = guideStepRow::Kind::layer;
    r.layerName = std::move(layerName);
    r.sLayer = std::move(sLayer);
    r.step = early;
    r.tagID = tagID;
    r.passFlag = true;
    return r;
  }

  std::string folder;
  // Members are destroyed in reverse order, so the references to nodes below are released before
  // the application.
  engine::Application app;
  engine::Ref<engine::Scene> scene;
  engine::Ref<myLayer> screen;
  int groundTouches = 0;
  std::vector<int> presses;
};

// A button whose callback opens a screen: the touch ends the click step first, so the layer step
// that follows is current when the screen's announcement reaches the guide, and its mask appears.
TEST_F(GuideTest, AScreenOpenedByTheStepsButtonGetsTheNextStepsMask) {
  button(screen.get(), 501, {300, 300}, [this] {
    auto popup = engine::make<myLayer>("popLayer");
    button(popup.get(), 502, {900, 300});
    scene->addChild(popup.get());
  });
  guide().startGuide({clickRow(501), layerRow("popLayer", 502)});
  // The mask of a click step comes only after a short delay, which half a second covers.
  app.step(0.5);
  ASSERT_NE(mask(), nullptr);
  EXPECT_EQ(mask()->getTarget()->getTag(), 501);

  app.touchAt({300, 300});
  EXPECT_EQ(presses, std::vector<int>{501});
  app.step(0.5);  // both events reach the guide
  // The index counts from 1, so 2 is the layer step: already current, but without a mask until its
  // own delay has passed.
  EXPECT_EQ(guide().currentStepIndex, 2);
  EXPECT_EQ(mask(), nullptr);
  app.step(0.3);
  ASSERT_NE(mask(), nullptr);
  EXPECT_EQ(mask()->getTarget()->getTag(), 502);
  EXPECT_EQ(static_cast<guideStepLayer*>(guide().getCurrentStep())->nState, guideStepLayer::STATE_WAIT_TOUCH);
}

// The same events in the other order (the screen's announcement before the touch): the layer step
// becomes current after its screen went by, and it shows nothing.
TEST_F(GuideTest, AScreenAnnouncedBeforeTheTouchIsMissed) {
  button(screen.get(), 501, {300, 300});
  guide().startGuide({clickRow(501), layerRow("popLayer", 502)});
  app.step(0.5);
  // Both events are sent by hand, which fixes their order. No button is pressed and no popLayer is
  // ever added.
  guide().dispatchMessage(guideEvent::layer("popLayer"));
  guide().dispatchMessage(guideEvent::touch(501));
  app.step(0.5);
  app.step(0.3);
  EXPECT_EQ(guide().currentStepIndex, 2);
  EXPECT_EQ(mask(), nullptr);
}

TEST_F(GuideTest, InitStartsTheGuideTheLevelAndTheProgressAllow) {
  struct Case {
    const char* name;
    int level;
    std::optional<progress> before;
    int loadType;
    progress after;
    int runningSteps;  // 0: no guide
  };
  // The progress fields stand in the order fight, skil, shop, strong. In "level 1 starts over" the
  // stored {1, 1, 1, 1} is cleared and load type 2 then marks the skill guide, which gives {0, 1,
  // 0, 0}. A 2 in the first field wins even over level 1 and stays as it is.
  const Case cases[] = {
      {"past level 7: all ones, nothing starts", 8, std::nullopt, 1, {1, 1, 1, 1}, 0},
      {"no file, level 3: the fight guide", 3, std::nullopt, 1, {1, 0, 0, 0}, 21},
      {"switched off stays off", 3, progress{2, 1, 1, 1}, 1, {2, 1, 1, 1}, 0},
      {"switched off stays off at level 1", 1, progress{2, 1, 1, 1}, 2, {2, 1, 1, 1}, 0},
      {"level 1 starts over", 1, progress{1, 1, 1, 1}, 2, {0, 1, 0, 0}, 2},
      {"the skill guide keeps the rest", 3, progress{1, 0, 0, 1}, 2, {1, 1, 0, 1}, 2},
      {"the skill guide runs once", 3, progress{1, 1, 0, 0}, 2, {1, 1, 0, 0}, 0},
      {"the shop guide", 5, progress{1, 1, 0, 0}, 3, {1, 1, 1, 0}, 4},
      {"the fight guide runs once", 3, progress{1, 0, 0, 0}, 1, {1, 0, 0, 0}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    guide().resetForTesting();
    // A row without `before` needs the file to be missing, not left over from the row above.
    engine::Files::shared().removeFile(folder + "/guide");
    if (c.before) guide().saveStep(*c.before);
    level(c.level);
    guide().init(c.loadType);
    // A guide is marked when it starts, not when it ends: the progress has changed although the
    // first step is still current.
    EXPECT_EQ(guide().loadStep(), c.after);
    EXPECT_EQ(guide().isEnable(), c.runningSteps > 0);
    EXPECT_EQ(guide().maxStep, c.runningSteps);
    EXPECT_EQ(guide().currentStepIndex, c.runningSteps > 0 ? 1 : 0);
  }
}

TEST_F(GuideTest, TheSkipButtonEndsTheGuideAndSwitchesThemOffOnlyEarlyInTheFightGuide) {
  struct Case {
    const char* name;
    progress before;
    progress after;
  };
  // The second and third rows differ from the first in one field each, and either is enough for
  // the skip to leave the progress alone. The 2 written in the first row is the mark that keeps
  // `init` from starting a guide later.
  const Case cases[] = {
      {"the fight guide before its boss chest", {1, 0, 0, 0}, {2, 1, 1, 1}},
      {"the fight guide past its boss chest", {1, 0, 0, 1}, {1, 0, 0, 1}},
      {"the skill guide", {1, 1, 0, 0}, {1, 1, 0, 0}},
  };
  button(screen.get(), 501, {300, 300});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    guide().saveStep(c.before);
    guide().startGuide({clickRow(501), clickRow(501)});
    app.step(0.5);
    ASSERT_NE(mask(), nullptr);
    ASSERT_NE(mask()->passButton, nullptr);
    EXPECT_EQ(mask()->passButton->getTitleText(), "跳过引导");
    ASSERT_TRUE(app.tapNode(mask()->passButton));
    app.step(0);
    EXPECT_FALSE(guide().isEnable());
    EXPECT_EQ(guide().getCurrentStep(), nullptr);
    EXPECT_TRUE(masks().empty());
    EXPECT_EQ(guide().loadStep(), c.after);
    // Nothing of the guide is left: the button answers at once, without a blocker.
    presses.clear();
    app.touchAt({300, 300});
    EXPECT_EQ(presses, std::vector<int>{501});
    EXPECT_EQ(blockers(), 0u);
    app.step(1);
    EXPECT_TRUE(masks().empty());
  }
}

TEST_F(GuideTest, TheMaskLetsOnlyTheTargetAndTheSkipButtonBeTouched) {
  engine::Button* target = button(screen.get(), 501, {300, 300});
  button(screen.get(), 601, {640, 600});
  guide().startGuide({clickRow(501)});
  app.step(0.5);
  maskLayer* m = mask();
  ASSERT_NE(m, nullptr);
  ASSERT_NE(m->passButton, nullptr);
  // {67, 29} is a point in the button's own coordinates. Converting it keeps the test independent
  // of where the mask puts the button.
  const Vec2 skip = m->passButton->convertToWorldSpace({67, 29});
  struct Case {
    const char* name;
    Vec2 at;
    bool taken;
  };
  // `taken` is true where the mask keeps a touch from whatever lies below it.
  const Case cases[] = {
      {"outside", {640, 600}, true},
      {"far outside", {20, 20}, true},
      {"in the hole", {300, 300}, false},
      {"on the skip button", skip, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(m->takesTouchAt(c.at), c.taken);
  }
  // Through the dispatcher: the other button hears nothing, the target is pressed.
  app.touchAt({640, 600});
  EXPECT_TRUE(presses.empty());
  // Zero shows that the mask swallowed the touch; one that merely missed the other button would
  // have been counted by the ground layer.
  EXPECT_EQ(groundTouches, 0);
  // A target out of reach (moved off the screen) lets every touch through, and so does one that has gone.
  target->setPosition(300, 900);
  // If the mask kept blocking while its target cannot be reached, no touch could bring the guide
  // forward and the player would be stuck.
  EXPECT_FALSE(m->takesTouchAt({640, 600}));
  target->setPosition(300, 300);
  // No frame is run in between, so the answer comes from the target's present position and not
  // from one stored when the mask appeared.
  EXPECT_TRUE(m->takesTouchAt({640, 600}));
  target->removeFromParent();
  app.step(0);
  EXPECT_FALSE(m->takesTouchAt({640, 600}));
  app.touchAt({640, 600});
  EXPECT_EQ(presses, std::vector<int>{601});
}

TEST_F(GuideTest, TheDarkMaskHasAHoleABubbleAnArrowAndAParticle) {
  button(screen.get(), 501, {300, 300});
  guide().startGuide({clickRow(501, true, 7)});
  app.step(0.5);
  maskLayer* m = mask();
  ASSERT_NE(m, nullptr);
  ASSERT_NE(m->getOverlay(), nullptr);
  EXPECT_EQ(m->getOverlay()->getContent().size(), 1u);  // one hole
  ASSERT_NE(m->getBubble(), nullptr);
  EXPECT_EQ(static_cast<guideText*>(m->getBubble())->getMessage(), guideTextOf(7));
  EXPECT_FALSE(static_cast<guideText*>(m->getBubble())->isFirstForm());
  ASSERT_NE(m->getArrow(), nullptr);
  // The button is 60 high and stands at 300: 300 + 60 = 360.
  EXPECT_EQ(m->getArrow()->getPosition(), Vec2(300, 360));  // raised by the target's height
  EXPECT_EQ(m->getParticle()->getPosition(), Vec2(300, 300));
  // The arrow's picture carries no tag: the guide's own lookups must never find it.
  EXPECT_EQ(engine::findByTag(m->getArrow(), 1), nullptr);
}

TEST_F(GuideTest, ALayerStepWhoseScreenLacksTheTargetKeepsWaiting) {
  guide().startGuide({layerRow("popLayer", 502)});
  auto first = engine::make<myLayer>("popLayer");
  scene->addChild(first.get());
  app.step(0.5);
  app.step(0.3);
  // The same step object is checked twice. A screen without button 502 neither ends nor replaces
  // the step; it goes back to waiting for the next announcement of that name.
  auto* step = static_cast<guideStepLayer*>(guide().getCurrentStep());
  EXPECT_EQ(step->nState, guideStepLayer::STATE_WAIT_POP);
  EXPECT_TRUE(masks().empty());
  first->removeFromParent();
  auto second = engine::make<myLayer>("popLayer");
  button(second.get(), 502, {640, 360});
  scene->addChild(second.get());
  app.step(0.5);
  app.step(0.3);
  EXPECT_EQ(step->nState, guideStepLayer::STATE_WAIT_TOUCH);
  ASSERT_NE(mask(), nullptr);
}

TEST_F(GuideTest, EarlyMaskStepsEndOnTheNextTouchOrOnTheirSecondScreen) {
  button(screen.get(), 502, {640, 360});
  // Without a second screen: the mask comes with the announcement, and the next touch ends the step,
  // whatever its tag; another screen's announcement does not.
  guide().startGuide({layerRow("standIn", 502, "", true), clickRow(999)});
  // The screen "standIn" has been in the scene since SetUp, before this guide began, so its
  // announcement is sent by hand.
  guide().dispatchMessage(guideEvent::layer("standIn"));
  app.step(0.5);
  ASSERT_NE(mask(), nullptr);
  guide().dispatchMessage(guideEvent::layer("otherLayer"));
  app.step(0.5);
  EXPECT_EQ(guide().currentStepIndex, 1);
  guide().dispatchMessage(guideEvent::touch(12345));
  app.step(0.5);
  EXPECT_EQ(guide().currentStepIndex, 2);
  EXPECT_TRUE(masks().empty());

  // With a second screen: a touch does not end it, that screen's announcement does.
  guide().startGuide({layerRow("standIn", 502, "strongSuccess", true), clickRow(999)});
  guide().dispatchMessage(guideEvent::layer("standIn"));
  app.step(0.5);
  ASSERT_NE(mask(), nullptr);
  // This touch even carries the step's own tag, and the step still waits for its second screen.
  guide().dispatchMessage(guideEvent::touch(502));
  app.step(0.5);
  EXPECT_EQ(guide().currentStepIndex, 1);
  guide().dispatchMessage(guideEvent::layer("strongSuccess"));
  app.step(0.5);
  EXPECT_EQ(guide().currentStepIndex, 2);
}

TEST_F(GuideTest, DelayedActionsOfAGuideThatWasReplacedOrSkippedDoNothing) {
  button(screen.get(), 501, {300, 300});
  button(screen.get(), 601, {900, 300});
  // Replaced during its first step's delay: only the new guide's mask comes.
  guide().startGuide({clickRow(501)});
  // Shorter than the click step's delay, so the action that would show the mask is still pending
  // when the next guide takes over.
  app.step(0.2);
  guide().startGuide({clickRow(601)});
  app.step(0.5);
  ASSERT_EQ(masks().size(), 1u);
  EXPECT_EQ(mask()->getTarget()->getTag(), 601);
  // Replaced while its mask shows: the old step is left, its mask goes.
  guide().startGuide({clickRow(501)});
  app.step(0);
  EXPECT_TRUE(masks().empty());
  app.step(0.5);
  ASSERT_EQ(masks().size(), 1u);
  EXPECT_EQ(mask()->getTarget()->getTag(), 501);
  // Skipped with an event on its way: the event reaches no later guide.
  guide().dispatchMessage(guideEvent::touch(501));
  guide().skip();
  guide().startGuide({clickRow(501), clickRow(601)});
  app.step(0.5);
  // The new first step waits for tag 501 as well, the tag of the event sent before the skip. Had
  // that event survived, the index would be 2 here.
  EXPECT_EQ(guide().currentStepIndex, 1);
  // Skipped during a click step's delay: no mask ever comes.
  guide().skip();
  guide().startGuide({clickRow(501)});
  app.step(0.1);
  guide().skip();
  app.step(1);
  EXPECT_TRUE(masks().empty());
}

// Starts each test inside a boss fight: the first step waits for "beatBossLayer" while the
// special-skill buttons are highlighted, and a timer is set to lock the tabs after five seconds.
// The tests differ in what comes first: the result screen, the lock or a skip.
class HighlightTest : public GuideTest {
 protected:
  void SetUp() override {
    GuideTest::SetUp();
    // The position is worked out before the new tab is stored, so the tabs stand at x = 100, 160,
    // 220, 280 and 340.
    for (int tag : {70, 71, 72, 10363, 52}) tabs.push_back(button(screen.get(), tag, {100.f + 60 * tabs.size(), 40}));
    for (int kind : {1, 2, 3}) button(screen.get(), kind, {400.f + 150 * kind, 150});
    guideStepRow boss = layerRow("beatBossLayer", 447);
    boss.tag = 70;
    // From this progress the tests can tell the outcomes apart: the boss result turns the last
    // field to 1, and a skip before it writes {2, 1, 1, 1}.
    guide().saveStep(1, 0, 0, 0);
    guide().startGuide({boss, clickRow(72)});
  }
  // A single locked tab makes this false.
  bool tabsTouchable() const {
    for (engine::Widget* t : tabs)
      if (!t->isTouchEnabled()) return false;
    return true;
  }
  // The boss result, with its middle chest or without chests (a lost fight).
  void bossResult(bool withChest) {
    // Adding the screen to the scene announces it to the guide; the tests step afterwards so that
    // the event arrives.
    auto result = engine::make<myLayer>("beatBossLayer");
    if (withChest) button(result.get(), 447, {640, 360});
    scene->addChild(result.get());
  }
  std::vector<engine::Widget*> tabs;
};

TEST_F(HighlightTest, TheTabsAreLockedFiveSecondsIntoTheBossFightUntilTheChestsMask) {
  auto* step = static_cast<guideStepLayer*>(guide().getCurrentStep());
  ASSERT_NE(step->skillShow.get(), nullptr);
  EXPECT_EQ(step->skillShow.get()->getChildrenCount(), 3u);  // a particle on each special-skill button
  // The two steps lie on either side of the five-second mark: 4.9 and then 4.9 + 0.2 = 5.1.
  app.step(4.9);
  EXPECT_TRUE(tabsTouchable());
  app.step(0.2);
  EXPECT_FALSE(tabsTouchable());
  bossResult(true);
  app.step(0.5);
  EXPECT_EQ(step->skillShow.get(), nullptr);
  // The last field is already 1 once the result screen has arrived. From here on a skip no longer
  // switches the guides off, as the {1, 0, 0, 1} row of the skip test shows.
  EXPECT_EQ(guide().loadStep(), (progress{1, 0, 0, 1}));
  app.step(0.3);
  ASSERT_NE(mask(), nullptr);
  EXPECT_TRUE(tabsTouchable());
  EXPECT_TRUE(tabs[0]->isEnabled());  // only touch was taken, never the look
}

TEST_F(HighlightTest, AMaskBeforeTheFiveSecondsLeavesTheTabsAlone) {
  app.step(1);
  bossResult(true);
  app.step(0.5);
  app.step(0.3);
  ASSERT_NE(mask(), nullptr);
  // 1 + 0.5 + 0.3 + 5 = 6.8 seconds have now passed, so a timer still running would have locked
  // the tabs.
  app.step(5);
  EXPECT_TRUE(tabsTouchable());
}

TEST_F(HighlightTest, ALostBossFightLeavesTheTabsUsableAndTheStepWaiting) {
  app.step(5.1);
  EXPECT_FALSE(tabsTouchable());
  bossResult(false);
  app.step(0.5);
  app.step(0.3);
  // Without the chest no mask can come, so the result screen itself has to free the tabs.
  // Otherwise a player who lost the fight would be left with dead tabs.
  EXPECT_TRUE(tabsTouchable());
  EXPECT_TRUE(masks().empty());
  EXPECT_EQ(guide().currentStepIndex, 1);
  // Back to waiting for the screen, so a later result that has the chest can still get its mask.
  EXPECT_EQ(static_cast<guideStepLayer*>(guide().getCurrentStep())->nState, guideStepLayer::STATE_WAIT_POP);
}

TEST_F(HighlightTest, AFightLostBeforeTheLockLeavesTheTabsAlone) {
  app.step(1);
  bossResult(false);
  app.step(0.5);
  app.step(0.3);
  // The five seconds run out during this step. The lost fight must therefore stop the timer too,
  // not only lift a lock that is already there.
  app.step(5);
  EXPECT_TRUE(tabsTouchable());
  EXPECT_EQ(guide().currentStepIndex, 1);
}

TEST_F(HighlightTest, ASkipBeforeTheLockLeavesTheTabsAlone) {
  app.step(1);
  guide().skip();
  // The lock belongs to the step that was skipped. If it came now, no step would be left to undo
  // it.
  app.step(5);
  EXPECT_TRUE(tabsTouchable());
  EXPECT_EQ(guide().loadStep(), (progress{2, 1, 1, 1}));
}

TEST_F(GuideTest, TheProgressFileIsSevenLinesAndIsReadAsDataOnly) {
  guide().saveStep(1, 0, 1, 0);
  // The values are written between quotes, yet reading accepts bare numbers as well, as the first
  // case below shows.
  EXPECT_EQ(progressFile(),
            "local data = {\n"
            " fight = \"1\",\n"
            " skil = \"0\",\n"
            " shop = \"1\",\n"
            " strong = \"0\",\n"
            "}\n"
            "return data");
  EXPECT_EQ(guide().loadStep(), (progress{1, 0, 1, 0}));

  int reported = 0;
  setParseFailureHandler([&](std::string_view) { ++reported; });
  struct Case {
    const char* name;
    std::string text;
    progress read;
  };
  // A field that cannot be read falls to 0 on its own: "one" gives 0 while the skil beside it
  // keeps its 1. Text that holds no usable record gives zeros for all four fields.
  const Case cases[] = {
      {"numbers without quotes", "x = {fight = 2, skil = 1, shop = 1, strong = 1}\nreturn x", {2, 1, 1, 1}},
      {"a missing value", "x = {\n fight = \"1\",\n}\nreturn x", {1, 0, 0, 0}},
      {"a value that is no number", "x = {fight = \"one\", skil = \"1\"}", {0, 1, 0, 0}},
      {"code instead of data", "x = {fight = os.execute('rm -rf /')}", {0, 0, 0, 0}},
      {"no record", "return 1", {0, 0, 0, 0}},
      {"braces the wrong way", "} fight = 1 {", {0, 0, 0, 0}},
      {"empty", "", {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    writeProgress(c.text);
    EXPECT_EQ(guide().loadStep(), c.read);
  }
  engine::Files::shared().removeFile(folder + "/guide");
  EXPECT_EQ(guide().loadStep(), progress{});
  // Neither a damaged nor a missing progress file may reach the parse failure handler; it simply
  // counts as no progress.
  EXPECT_EQ(reported, 0);
}

TEST_F(GuideTest, AfterTheLastStepTheGuideIsIdle) {
  button(screen.get(), 501, {300, 300});
  guide().startGuide({clickRow(501)});
  app.step(0.5);
  app.touchAt({300, 300});
  app.step(0.5);
  EXPECT_FALSE(guide().isEnable());
  EXPECT_EQ(guide().getCurrentStep(), nullptr);
  EXPECT_TRUE(masks().empty());
  const std::size_t before = scene->getChildrenCount();
  presses.clear();
  // No frame runs between the two touches, so a blocker put up by the first would swallow the
  // second.
  app.touchAt({300, 300});
  app.touchAt({300, 300});
  EXPECT_EQ(presses.size(), 2u);
  EXPECT_EQ(scene->getChildrenCount(), before);  // no blocker
}

TEST_F(GuideTest, TheHintOfTheLastShopStepStaysUntilTheNextTouchEnds) {
  button(screen.get(), 249, {300, 300});
  guideStepRow last = clickRow(249, false, 0, true);
  last.delayFlag = 3;
  guide().startGuide({last});
  app.step(0.5);
  app.touchAt({300, 300});
  app.step(0.5);
  EXPECT_FALSE(guide().isEnable());
  // The guide is already idle here. The one colour layer left is the hint, which outlives both its
  // step and the guide.
  EXPECT_EQ(blockers(), 1u);
  app.touchAt({900, 600});
  app.step(0);
  EXPECT_EQ(blockers(), 0u);
  // The touch that takes the hint away is swallowed by it and does not reach the layers below.
  EXPECT_EQ(groundTouches, 0);
}

}  // namespace
