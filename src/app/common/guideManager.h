// The tutorial guide: three short guides (the fight guide, the skill guide and the shop guide) that
// lead a new player by covering the screen with a mask that leaves one widget free, pointing at it
// with an arrow and a click particle and, on most steps, a text bubble.
//
// The guide learns what happens from tutorial events: every base layer announces its layer name when
// it is constructed and every button with the button behaviour reports its tag when it is released
// (a few screens report a touch themselves). While a guide runs, each event lays a transparent
// blocker over the scene for half a second and reaches the current step half a second late, after
// the screen that sent it has finished building. Between guides events are dropped at once.
//
//   guideManager& guide = guideManager::getInstance();
//   guide.init(1);                                    // the main scene: the fight guide, if due
//   guide.dispatchMessage(guideEvent::touch(914));    // a control that reports its own touch
//
// Every delayed action (the mask after a step's delay, the lock of the special-skill highlight, the
// delivery of an event) is stamped with the run it belongs to and runs only while that run and that
// step are still current; every node a timer touches is held by a weak handle. So a guide that was
// skipped or replaced leaves nothing behind that acts later.
//
// The progress lives in the file "guide" of the writable folder (four numbers: fight, skil, shop,
// strong). It is read as data only, through the payload parser; an unreadable file counts as zeros.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/EventSource.h"
#include "engine/core/Ids.h"
#include "engine/core/RefCounted.h"

namespace engine {
class Node;
class Button;
class Widget;
}  // namespace engine
class guideManager;
class maskLayer;

// One tutorial event: a screen announcing itself ("layer", with its layer name) or a button
// reporting its release ("touch", with its layout tag).
struct guideEvent {
  std::string name;
  std::string type;
  std::string layerName;
  int tagID = -1;

  static guideEvent layer(const std::string& layerName);
  static guideEvent touch(int tagID);
};

// No tag given (no parent widget, no highlight).
inline constexpr int GUIDE_NO_TAG = -1;

// A step that waits for the touch of one widget. Its mask comes 0.5 seconds after the step starts
// (5 seconds with `delayFlag` 5) when the widget is there; without the widget no mask is shown and
// the step still waits for its touch.
class guideStepClick {
 public:
  guideStepClick(guideManager* parent, int tagID, int tagIDparent, bool maskFlag, int textTag, int delayFlag,
                 bool passFlag);
  virtual ~guideStepClick();
  guideStepClick(const guideStepClick&) = delete;
  guideStepClick& operator=(const guideStepClick&) = delete;

  virtual void enter();
  // True when the event finishes the step.
  virtual bool excute(const guideEvent& event);
  virtual void exit();
  virtual bool isLayerStep() const { return false; }

  guideManager* parent;
  int tagID;
  int tagIDparent;
  bool maskFlag;
  int textTag;    // 1 to 14: the bubble's text; 20: only the arrow is raised by half the target's height
  int delayFlag;  // 5: mask after 5 seconds; 3: the hint with text 14 after the touch
  bool passFlag;  // true: no skip button
  engine::WeakRef<maskLayer> currentMask;

 protected:
  // Builds this step's mask on the current scene when the target is there; false otherwise.
  bool buildMask();
};

// A step that waits for a screen, then for a touch (or, in the early-mask mode, for a second screen
// or the next touch).
class guideStepLayer : public guideStepClick {
 public:
  static constexpr int STATE_NULL = 0;
  static constexpr int STATE_WAIT_POP = 1;
  static constexpr int STATE_WAIT_TOUCH = 2;

  guideStepLayer(guideManager* parent, std::string layerName, std::string sLayer, int tagID, int tagIDparent,
                 bool step, bool maskFlag, int textTag, int tag, bool passFlag);

  void enter() override;
  bool excute(const guideEvent& event) override;
  void exit() override;
  bool isLayerStep() const override { return true; }

  std::string layerName;
  std::string sLayer;  // empty: the next reported touch ends the early-mask step
  bool step;           // the early-mask mode
  int tag;             // set: the special-skill highlight while waiting, with this tag locked too
  int nState = STATE_WAIT_POP;
  engine::WeakRef<engine::Node> skillShow;

 private:
  void removeHighlight();
  engine::WeakRef<engine::Node> highlightText;
};

// The parameters of one step, as the guides' tables give them.
struct guideStepRow {
  enum class Kind { click, layer };
  Kind kind = Kind::click;
  std::string layerName;  // layer steps: the screen awaited
  std::string sLayer;     // early-mask steps: the screen that ends the step (empty: the next touch)
  int tagID = GUIDE_NO_TAG;
  int tagIDparent = GUIDE_NO_TAG;
  bool step = false;  // early-mask mode
  bool maskFlag = false;
  int textTag = 0;  // 0: no text
  int tag = GUIDE_NO_TAG;
  int delayFlag = 0;
  bool passFlag = false;
};

class guideManager : public engine::EventSource {
 public:
  static constexpr const char* GUIDE_EVENT = "guide_event";
  static constexpr const char* PROGRESS_FILE = "guide";
  // The delays, in seconds.
  static constexpr double EVENT_DELAY = 0.5;
  static constexpr double CLICK_DELAY = 0.5;
  static constexpr double LONG_DELAY = 5;
  static constexpr double LAYER_DELAY = 0.3;
  static constexpr double HIGHLIGHT_LOCK_DELAY = 5;
  // The widgets the special-skill highlight locks besides its own tag: the bottom tabs and the fight
  // view's map and exploration buttons.
  static constexpr std::array<int, 8> LOCKED_TAGS = {71, 72, 73, 74, 164, 2193, 10363, 52};

  struct progress {
    int fight = 0;
    int skil = 0;
    int shop = 0;
    int strong = 0;
    bool operator==(const progress&) const = default;
  };

  static guideManager& getInstance();

  // Subscribes (once) to the tutorial events and starts guide `loadType` (1 fight, 2 skill, 3 shop)
  // when the character's level and the progress allow.
  void init(int loadType);
  // The last guide asked for, 0 before any ask.
  int requested() const { return lastInit; }
  // Test programs only: ends any guide, drops the subscriptions and forgets the asks.
  void resetForTesting();

  // Hands in an event. While no guide runs it is dropped.
  void dispatchMessage(const guideEvent& event);
  bool isEnable() const { return enable; }

  // Sees every event handed in, whether or not a guide runs. The input recorder and the tests use
  // it to follow what the screens report; nothing of the guide depends on it.
  using Observer = std::function<void(const guideEvent&)>;
  void setObserver(Observer fn) { observer = std::move(fn); }

  void insertClickStep(guideManager* parent, int tagID, int tagIDparent, bool maskFlag, int textTag,
                       int delayFlag, bool passFlag);
  void insertLayerStep(guideManager* parent, std::string layerName, std::string sLayer, int tagID,
                       int tagIDparent, bool step, bool maskFlag, int textTag, int tag, bool passFlag);

  // Build and start one guide from its table (guideSteps.h).
  void loadFight();
  void loadSkil();
  void loadShop();
  // Starts a guide made of `rows`: replaces the running one (whose current step is left first).
  void startGuide(const std::vector<guideStepRow>& rows);

  // Leaves the current step, empties the steps and ends the guide.
  void clearStep();
  guideStepClick* getCurrentStep() const;
  void nextStep();
  void onEvent(const guideEvent& event);

  void saveStep(int fight, int skil, int shop, int strong);
  void saveStep(const progress& p) { saveStep(p.fight, p.skil, p.shop, p.strong); }
  progress loadStep() const;
  static std::string progressText(const progress& p);
  static progress readProgress(const std::string& text);

  // The skip button's action: the mask goes, the guide ends, and during the fight guide before its
  // boss-chest step (progress exactly 1, 0, 0, 0) every guide is switched off for good.
  void skip();

  // --- For the steps.
  // Runs `fn` after `delay` seconds when this run and this step are still current.
  void later(double delay, std::function<void()> fn);
  // A transparent layer that takes every touch, over the current scene at ZORDER_GUIDE, removed after
  // `delay` seconds; then `after` runs when the run and the step are still current.
  void block(double delay, std::function<void()> after = {});
  // Locks (touch off) the widget with `tag` on the current scene; undoLock enables again every
  // widget that was locked.
  void lockTag(int tag);
  void undoLock();

  std::vector<std::unique_ptr<guideStepClick>> steps;
  int currentStepIndex = 0;  // from 1; 0: none
  int maxStep = 0;
  bool enable = false;  // false at creation: no guide runs
  // Which run the guide is in: a new guide, a skip or an end starts another.
  unsigned run = 0;

 private:
  guideManager() = default;
  // Hears the tutorial events; once, however often a guide starts.
  void subscribe();
  bool delivering(unsigned stamp, int index) const { return run == stamp && currentStepIndex == index; }
  Observer observer;
  int lastInit = 0;
  engine::ListenerId subscription;
  std::vector<engine::WeakRef<engine::Widget>> locked;
};
