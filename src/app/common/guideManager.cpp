/*
 * Runs a tutorial as a list of steps, one current at a time, and moves on when the current step
 * accepts an event. dispatchMessage holds an event back behind a touch blocker, then onEvent
 * receives it through the subscription, passes it to the step's excute and, on true, calls exit
 * and nextStep. Steps delay their own work through later and block. Those callbacks hold plain
 * step pointers, so they run only while the run number and step index are unchanged; code that
 * empties the steps must therefore also raise run. The progress file decides in init which guide
 * may start.
 */
#include "app/common/guideManager.h"

#include <cmath>

#include "app/common/ParseScriptData.h"
#include "app/common/constants.h"
#include "app/common/guideSteps.h"
#include "app/common/guideText.h"
#include "app/common/maskLayer.h"
#include "app/common/myLayer.h"
#include "app/data/playerData.h"
#include "app/ui/screenKit.h"
#include "engine/core/Files.h"
#include "engine/core/Logger.h"
#include "engine/input/InputDispatcher.h"
#include "engine/scene/Director.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Widget.h"
#include "framework/scheduler.h"

namespace {

// A transparent layer that takes every touch, on the current scene at ZORDER_GUIDE.
engine::WeakRef<engine::Node> addBlocker(engine::Color4B colour = engine::Color4B{0, 0, 0, 0},
                                         std::function<void()> onEnded = {}) {
  engine::Scene* scene = currentScene();
  if (!scene) return {};
  auto layer = engine::LayerColor::create(colour);
  myLayer::takeTouches(layer.get(), std::move(onEnded));
  scene->addChild(layer.get(), ZORDER_GUIDE);
  // The scene keeps the layer alive from here on. The handle is empty when there was no scene, and
  // turns empty once the layer is destroyed, so callers test it before use.
  return engine::WeakRef<engine::Node>(layer.get());
}

void removeNode(const engine::WeakRef<engine::Node>& node) {
  // Does nothing for a node that is gone or already detached, so several clean-up paths may name
  // the same node.
  if (engine::Node* n = node.get(); n && n->getParent()) n->removeFromParent();
}

engine::Vec2 screenCentre() {
  engine::Size s = engine::Director::instance().getVisibleSize();
  return {s.width / 2, s.height / 2};
}

}  // namespace

guideEvent guideEvent::layer(const std::string& layerName) {
  guideEvent e;
  e.name = guideManager::GUIDE_EVENT;
  e.type = "layer";
  e.layerName = layerName;
  return e;
}

// layerName stays empty, and that is what lets an early-mask step with an empty sLayer end on the
// next touch.
guideEvent guideEvent::touch(int tagID) {
  guideEvent e;
  e.name = guideManager::GUIDE_EVENT;
  e.type = "touch";
  e.tagID = tagID;
  return e;
}

// ---------------------------------------------------------------------------------------------------
// Click step

guideStepClick::guideStepClick(guideManager* parent, int tagID, int tagIDparent, bool maskFlag, int textTag,
                               int delayFlag, bool passFlag)
    : parent(parent),
      tagID(tagID),
      tagIDparent(tagIDparent),
      maskFlag(maskFlag),
      textTag(textTag),
      delayFlag(delayFlag),
      passFlag(passFlag) {}

guideStepClick::~guideStepClick() = default;

bool guideStepClick::buildMask() {
  maskLayer* mask = maskLayer::guideMask(parent, tagID, tagIDparent, maskFlag, textTag, passFlag);
  // Stored even when null, so a failed build leaves the step without a mask and a later attempt is
  // still possible.
  currentMask = mask;
  return mask != nullptr;
}

void guideStepClick::enter() {
  const double delay = delayFlag == 5 ? guideManager::LONG_DELAY : guideManager::CLICK_DELAY;
  // Touches are blocked for the whole delay, so with delayFlag 5 the player waits five seconds.
  // Capturing this is sound because block drops the callback once the step is no longer current.
  parent->block(delay, [this] {
    if (!currentMask.get()) buildMask();
  });
}

bool guideStepClick::excute(const guideEvent& event) {
  // The mask is not consulted: the touch finishes the step even when no mask could be built.
  if (event.type != "touch" || event.tagID != tagID) return false;
  // The callback must name a layer that exists only after addBlocker returns, so both share a
  // handle that is filled in afterwards. The hint does not belong to the step: exit leaves it on
  // the scene, and it stays until it is touched.
  if (delayFlag == 3) {
    // The hint after the touch: a dark layer with text 14 that the end of the next touch removes.
    auto hint = std::make_shared<engine::WeakRef<engine::Node>>();
    *hint = addBlocker(engine::Color4B{0, 0, 0, 165}, [hint] { removeNode(*hint); });
    if (engine::Node* layer = hint->get()) {
      auto text = engine::make<guideText>(guideTextOf(14), false);
      text->setPosition(screenCentre());
      layer->addChild(text.get());
    }
  }
  return true;
}

// Runs when the step finishes and when clearStep cuts it short, possibly before any mask was
// built, so a missing mask is normal here.
void guideStepClick::exit() {
  if (maskLayer* mask = currentMask.get(); mask && mask->getParent()) mask->removeFromParent();
  currentMask.reset();
}

// ---------------------------------------------------------------------------------------------------
// Layer step

guideStepLayer::guideStepLayer(guideManager* parent, std::string layerName, std::string sLayer, int tagID,
                               int tagIDparent, bool step, bool maskFlag, int textTag, int tag, bool passFlag)
    : guideStepClick(parent, tagID, tagIDparent, maskFlag, textTag, 0, passFlag),
      layerName(std::move(layerName)),
      sLayer(std::move(sLayer)),
      step(step),
      tag(tag) {}

void guideStepLayer::enter() {
  // Unlike the click step, no mask is timed here; excute builds it once the awaited screen is
  // announced.
  nState = STATE_WAIT_POP;
  if (tag == GUIDE_NO_TAG) return;
  engine::Scene* scene = currentScene();
  if (!scene) return;
  // The special-skill highlight: particles on the three special-skill buttons, text 12 over a layer
  // that takes touches for five seconds, then the tabs and the map buttons are locked until the
  // awaited screen has its mask (or turns out to have no target).
  auto show = engine::Layer::create();
  scene->addChild(show.get(), ZORDER_GUIDE);
  skillShow = engine::WeakRef<engine::Node>(show.get());
  for (int skill : {1, 2, 3}) {
    engine::Node* button = engine::findByTag(scene, skill);
    if (!button) continue;
    auto particle = engine::ParticleSystem::create(maskLayer::CLICK_PARTICLE);
    particle->setPosition(maskLayer::screenBox(button).center());
    show->addChild(particle.get());
  }
  // The text is a child of this blocker, so removing the blocker takes both away.
  engine::WeakRef<engine::Node> textLayer = addBlocker();
  if (engine::Node* layer = textLayer.get()) {
    auto text = engine::make<guideText>(guideTextOf(12), false);
    text->setPosition(screenCentre());
    layer->addChild(text.get());
  }
  highlightText = textLayer;
  parent->later(guideManager::HIGHLIGHT_LOCK_DELAY, [this] {
    // The skillShow test below covers the gap between the screen's announcement, when excute
    // removes the highlight, and the moment 0.3 seconds later when nState changes. Without it the
    // widgets could be locked in between.
    removeNode(highlightText);
    // Nothing is locked once the awaited screen has opened (with its target or without).
    if (nState != STATE_WAIT_POP || currentMask.get() || !skillShow.get()) return;
    parent->lockTag(tag);
    for (int locked : guideManager::LOCKED_TAGS) parent->lockTag(locked);
  });
}

void guideStepLayer::removeHighlight() {
  removeNode(skillShow);
  skillShow.reset();
  removeNode(highlightText);
  highlightText.reset();
}

// The early-mask mode builds the mask as soon as the awaited screen is announced and ends on
// sLayer. The other mode waits a little longer, needs a mask to go on, and ends on the touch of
// tagID.
bool guideStepLayer::excute(const guideEvent& event) {
  if (step) {
    if (nState == STATE_WAIT_POP) {
      if (event.layerName == layerName && !currentMask.get()) {
        buildMask();
        // The state moves on even when the target was not found, so in this mode a missing mask
        // does not hold up the guide.
        nState = STATE_WAIT_TOUCH;
      }
      return false;
    }
    // Touch events carry an empty layerName, so an empty sLayer is matched by the touch of any
    // widget, whatever its tag.
    return nState == STATE_WAIT_TOUCH && event.layerName == sLayer;
  }
  // Once strong is 1 the progress is no longer exactly 1, 0, 0, 0, so skip stops switching off the
  // other guides from this step on.
  if (tagID == 447) parent->saveStep(1, 0, 0, 1);
  if (nState == STATE_WAIT_POP) {
    if (event.layerName == layerName) {
      removeHighlight();
      parent->block(guideManager::LAYER_DELAY, [this] {
        // nState stays at STATE_WAIT_POP during the delay, so a second announcement of the screen
        // can start a second block. The first callback that builds the mask makes the later one
        // stop here.
        if (nState != STATE_WAIT_POP || currentMask.get()) return;
        if (buildMask()) {
          nState = STATE_WAIT_TOUCH;
        } else {
          // The screen opened without the target (a boss fight lost): nothing stays locked, and the
          // step waits for the screen's next opening.
          parent->undoLock();
        }
      });
    }
    return false;
  }
  // A touch that arrives before the mask is built does not count, unlike in a click step.
  return nState == STATE_WAIT_TOUCH && event.type == "touch" && event.tagID == tagID;
}

void guideStepLayer::exit() {
  // Removes the highlight and the locks before the mask, so a finished step leaves no widget
  // disabled for the next one.
  removeHighlight();
  parent->undoLock();
  guideStepClick::exit();
}

// ---------------------------------------------------------------------------------------------------
// Manager

guideManager& guideManager::getInstance() {
  // Created on first use and kept until the program ends, so timers may hold the manager's
  // pointer; only the steps need the run and index check.
  static guideManager instance;
  return instance;
}

void guideManager::resetForTesting() {
  clearStep();
  removeAllEventListeners();
  subscription = {};
  lastInit = 0;
}

void guideManager::subscribe() {
  // onEvent empties the handle when it drops the listeners, so the next guide subscribes again.
  // Without this test each start would add a listener and every event would be handled several
  // times.
  if (subscription.valid()) return;
  subscription = addEventListener(GUIDE_EVENT, [this](const engine::Event& e) {
    // The pointer form of any_cast gives null for data of another type, which is then ignored
    // without an exception.
    if (const auto* event = std::any_cast<guideEvent>(&e.data)) onEvent(*event);
  });
}

void guideManager::init(int loadType) {
  // Recorded before the checks, so requested() reports the ask even when no guide starts.
  lastInit = loadType;
  subscribe();
  const int level = playerData::getInstance().propData["level"].asInt(0);
  if (level > 7) {
    // Marks everything as done, so no guide starts for this progress later either.
    saveStep(1, 1, 1, 1);
    return;
  }
  progress p = loadStep();
  // 2 is what skip writes. The test stands before the level 1 reset, so a new character does not
  // bring the guides back after that.
  if (p.fight == 2) return;
  if (level == 1) {
    // At level 1 earlier marks are dropped: a file with 1, 0, 0, 0 is set to zeros, and loadType 1
    // starts the fight guide again.
    if (!(p == progress{})) saveStep(0, 0, 0, 0);
    p = progress{};
  }
  if (loadType == 1 && p.fight == 0) {
    loadFight();
  } else if (loadType == 2 && p.skil == 0) {
    loadSkil();
  } else if (loadType == 3 && p.shop == 0) {
    loadShop();
  }
}

void guideManager::dispatchMessage(const guideEvent& event) {
  if (observer) observer(event);
  // Between guides nothing listens: the event is dropped without blocking the screen.
  if (!enable) return;
  // Taken when the event is handed in, so the callback can tell whether the guide has changed
  // during the delay.
  const unsigned stamp = run;
  engine::WeakRef<engine::Node> blocker = addBlocker();
  performWithDelayGlobal(
      [this, blocker, stamp, event] {
        // Must come before the run check: a guide skipped in the meantime would otherwise leave
        // its blocker on the screen.
        removeNode(blocker);
        // An event of a guide that has been skipped or replaced since goes nowhere.
        if (run != stamp) return;
        // Only the run is compared, not the step index, so the event goes to whichever step is
        // current when the delay ends.
        dispatchEvent(engine::Event{GUIDE_EVENT, event});
      },
      EVENT_DELAY);
}

void guideManager::insertClickStep(guideManager* owner, int tagID, int tagIDparent, bool maskFlag, int textTag,
                                   int delayFlag, bool passFlag) {
  // Appends only. maxStep is set by startGuide after the whole table is in, and a step added later
  // would lie beyond the point where onEvent ends the guide.
  steps.push_back(std::make_unique<guideStepClick>(owner, tagID, tagIDparent, maskFlag, textTag, delayFlag, passFlag));
}

void guideManager::insertLayerStep(guideManager* owner, std::string layerName, std::string sLayer, int tagID,
                                   int tagIDparent, bool step, bool maskFlag, int textTag, int tag, bool passFlag) {
  steps.push_back(std::make_unique<guideStepLayer>(owner, std::move(layerName), std::move(sLayer), tagID,
                                                   tagIDparent, step, maskFlag, textTag, tag, passFlag));
}

void guideManager::startGuide(const std::vector<guideStepRow>& rows) {
  // A guide that was running is left properly first: its mask, highlight and lock go.
  clearStep();
  subscribe();
  for (const guideStepRow& r : rows) {
    if (r.kind == guideStepRow::Kind::click) {
      insertClickStep(this, r.tagID, r.tagIDparent, r.maskFlag, r.textTag, r.delayFlag, r.passFlag);
    } else {
      insertLayerStep(this, r.layerName, r.sLayer, r.tagID, r.tagIDparent, r.step, r.maskFlag, r.textTag, r.tag,
                      r.passFlag);
    }
  }
  maxStep = static_cast<int>(steps.size());
  // Set before enter, because the step's timers record the current index and are dropped when it
  // differs.
  currentStepIndex = 1;
  if (guideStepClick* first = getCurrentStep()) first->enter();
  enable = true;
}

void guideManager::loadFight() {
  const progress p = loadStep();
  saveStep(1, p.skil, p.shop, p.strong);
  startGuide(fightGuideSteps());
}

void guideManager::loadSkil() {
  const progress p = loadStep();
  startGuide(skillGuideSteps());
  // The mark is set when the guide starts, not when it ends, so init does not offer a guide left
  // halfway again unless the level 1 reset clears the marks.
  saveStep(p.fight, 1, p.shop, p.strong);
}

void guideManager::loadShop() {
  const progress p = loadStep();
  startGuide(shopGuideSteps());
  saveStep(p.fight, p.skil, 1, p.strong);
}

void guideManager::clearStep() {
  // The step must be left while it still exists, so exit comes before steps.clear().
  if (guideStepClick* current = getCurrentStep()) current->exit();
  undoLock();
  steps.clear();
  currentStepIndex = 0;
  maxStep = 0;
  enable = false;
  // Makes callbacks stamped with the old run void. Only equality is tested, so wrapping round to 0
  // does no harm.
  ++run;
}

guideStepClick* guideManager::getCurrentStep() const {
  // The index counts from 1. Both 0 (no guide) and one past the last step give null, which
  // nextStep and onEvent take as the end.
  if (currentStepIndex < 1 || currentStepIndex > static_cast<int>(steps.size())) return nullptr;
  return steps[static_cast<std::size_t>(currentStepIndex - 1)].get();
}

void guideManager::nextStep() {
  ++currentStepIndex;
  if (guideStepClick* step = getCurrentStep()) {
    step->enter();
  } else {
    ENGINE_LOG_INFO("already reach the last step!");
  }
}

void guideManager::onEvent(const guideEvent& event) {
  guideStepClick* step = getCurrentStep();
  if (!step) {
    ENGINE_LOG_INFO("current guide step is nil, remove all event listener");
    removeAllEventListeners();
    subscription = {};
    return;
  }
  if (step->excute(event)) {
    // exit must run before nextStep, whose enter puts up the next step's blocker and highlight.
    // The step pointer stays valid until the list is cleared below.
    step->exit();
    nextStep();
  }
  // With five steps, nextStep after the fifth leaves the index at 6, which is maxStep + 1. The
  // last step has already been left by then, so clearStep is not needed.
  if (currentStepIndex == maxStep + 1) {
    // The guide has ended: nothing of it acts any more.
    steps.clear();
    currentStepIndex = 0;
    maxStep = 0;
    enable = false;
    ++run;
  }
}

void guideManager::skip() {
  clearStep();
  // Any other progress is kept as it is, so skipping the skill or shop guide ends just that one.
  if (loadStep() == progress{1, 0, 0, 0}) saveStep(2, 1, 1, 1);
}

void guideManager::later(double delay, std::function<void()> fn) {
  const unsigned stamp = run;
  const int index = currentStepIndex;
  performWithDelayGlobal(
      [this, stamp, index, fn = std::move(fn)] {
        if (delivering(stamp, index)) fn();
      },
      delay);
}

void guideManager::block(double delay, std::function<void()> after) {
  const unsigned stamp = run;
  const int index = currentStepIndex;
  engine::WeakRef<engine::Node> blocker = addBlocker();
  performWithDelayGlobal(
      [this, blocker, stamp, index, after = std::move(after)] {
        // The blocker goes even when the step is no longer current; only the follow-up is dropped.
        // A guide skipped 0.2 seconds into a 0.5 second block frees the screen 0.3 seconds later.
        removeNode(blocker);
        if (after && delivering(stamp, index)) after();
      },
      delay);
}

void guideManager::lockTag(int tag) {
  engine::Scene* scene = currentScene();
  if (!scene) return;
  auto* widget = dynamic_cast<engine::Widget*>(engine::findByTag(scene, tag));
  // A widget that is already off is not recorded, so undoLock does not enable what other code
  // disabled, and locking a tag twice records it once.
  if (!widget || !widget->isTouchEnabled()) return;
  widget->setTouchEnabled(false);
  locked.emplace_back(widget);
}

void guideManager::undoLock() {
  // Widgets destroyed since they were locked have empty handles and are passed over. Clearing the
  // list makes a second call do nothing.
  for (const auto& w : locked)
    if (engine::Widget* widget = w.get()) widget->setTouchEnabled(true);
  locked.clear();
}

// ---------------------------------------------------------------------------------------------------
// Progress file

std::string guideManager::progressText(const progress& p) {
  // Numbers are written as quoted texts: fight 1 gives the line ' fight = "1",'. readProgress
  // accepts this form and bare numbers.
  auto line = [](const char* key, int value) {
    return std::string(" ") + key + " = \"" + std::to_string(value) + "\",\n";
  };
  return "local data = {\n" + line("fight", p.fight) + line("skil", p.skil) + line("shop", p.shop) +
         line("strong", p.strong) + "}\nreturn data";
}

guideManager::progress guideManager::readProgress(const std::string& text) {
  // Takes the part from the first "{" to the last "}", so the "local data =" and "return data"
  // around the record never reach the parser.
  const std::size_t open = text.find('{');
  const std::size_t close = text.rfind('}');
  if (open == std::string::npos || close == std::string::npos || close < open) return {};
  std::optional<Value> record = parsePayloadRecord(std::string_view(text).substr(open, close - open + 1));
  if (!record || !record->isTable()) return {};
  auto number = [&](const char* key) {
    const Value& v = record->get(key);
    double n = 0;
    if (v.isNumber()) return v.asInt(0);
    // The finite and 1e9 tests keep the cast within the range of int. A fraction is cut off, so
    // "2.7" gives 2, and a text that fails a test gives 0.
    if (v.isString() && readPayloadNumber(v.textView(), n) && std::isfinite(n) && std::fabs(n) < 1e9)
      return static_cast<int>(n);
    return 0;
  };
  return progress{number("fight"), number("skil"), number("shop"), number("strong")};
}

void guideManager::saveStep(int fight, int skil, int shop, int strong) {
  engine::Files& files = engine::Files::shared();
  const std::string path = files.writablePath() + PROGRESS_FILE;
  // Compared as whole text with the file. A file that cannot be read compares unequal, so the
  // first save writes it.
  const std::string text = progressText({fight, skil, shop, strong});
  // Written once per change: the boss-chest step asks for the same progress on every event.
  if (files.readFile(path) == text) return;
  std::string error;
  if (!files.writeFile(path, text, &error))
    ENGINE_LOG_WARN("guide progress not written: %s", error.c_str());
}

guideManager::progress guideManager::loadStep() const {
  engine::Files& files = engine::Files::shared();
  engine::Files::ReadOptions options;
  options.maxBytes = 4096;  // the file is a few lines; anything larger is not ours
  // Read from the file on each call with no copy kept in memory, so it sees the last successful
  // saveStep. A missing file gives zeros, which init takes as no guide done yet.
  std::optional<std::string> text = files.readFile(files.writablePath() + PROGRESS_FILE, options);
  return text ? readProgress(*text) : progress{};
}
