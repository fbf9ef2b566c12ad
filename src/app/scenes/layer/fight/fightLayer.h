// The fight view: the page behind the main scene's fight tab. The fight runs on the server; the view
// shows it as the server's messages describe it: the combatants as cards, a scrolling log of fight
// lines that can be paused, the special skills, and the buttons of the map chooser, the hourly
// estimate and the world map. In an explorable place it switches to exploration: the enemy cards go
// and a panel with eight direction buttons, the heal and the toggles of the map view and of the list
// of characters present is shown. It also opens the dialog card of a character when the server asks.
//
// The view keeps no game state that outlives it: the place and the cooldowns live in the player
// data, and a new view learns the place from the next CMD_MAP_INFO.
//
// It registers with the connection before the cards and panels it opens, so it handles every message
// before they do: a place is stored before the map view redraws from it, the fight state is set
// before the cards see it.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/common/Value.h"
#include "app/common/myLayer.h"
#include "app/scenes/layer/fight/fightCard.h"
#include "engine/core/Ids.h"
#include "engine/core/RefCounted.h"

namespace engine {
class Button;
class ListView;
class Node;
class Sprite;
class Text;
class Widget;
}  // namespace engine

class fightLayer : public myLayer {
 public:
  static constexpr const char* NAME = "fightLayer";
  static constexpr const char* LAYOUT = "game_scene/fight/fightMain.csb";

  // Tags of the layout.
  static constexpr int TAG_TITLE = 205;
  static constexpr int TAG_LOG = 194;
  static constexpr int TAG_STATISTICS = 160;
  static constexpr int TAG_CHOOSER = 10363;
  static constexpr int TAG_CHOOSER_MARKER = 626;
  static constexpr int TAG_EXPLORE = 52;
  static constexpr int TAG_PAUSE = 30;
  static constexpr int TAG_PAUSE_STATE = 77;
  static constexpr std::array<int, 3> TAG_SKILLS = {9364, 9065, 9366};
  static constexpr std::array<int, 3> TAG_SKILL_COUNTS = {22, 23, 24};
  static constexpr int TAG_PANEL = 53;
  static constexpr int TAG_MAP_TOGGLE = 54;
  static constexpr int TAG_LIST_TOGGLE = 55;
  static constexpr int TAG_HEAL = 23;  // inside the panel; the second countdown label has the same tag
  static constexpr int TAG_HEAL_COUNT = 27;
  static constexpr int TAG_DIRECTION_FIRST = 362;  // 362 to 369: direction slots 1 to 8
  static constexpr int DIRECTIONS = 8;

  static constexpr const char* RED_POINT = "fight_map";
  static constexpr const char* PICTURE_PAUSED = "button/act_stop.png";
  static constexpr const char* PICTURE_RUNNING = "button/act_do.png";
  static constexpr const char* FOUND_TIP = "级开放探索!";

  // The log: line width, and the most lines one message adds (the list keeps no more anyway).
  static constexpr float LOG_WIDTH = 882;
  static constexpr std::size_t MESSAGE_LINES = 50;
  static constexpr float LOG_SCROLL = 0.1f;
  // Card placement: own panels from 285 down, enemy cards from -15 down, 120 apart; at most this many
  // a camp (a page with more would stack them off the screen).
  static constexpr float OWN_TOP = 285;
  static constexpr float ENEMY_TOP = -15;
  static constexpr float CARD_STEP = 120;
  static constexpr int CARDS_PER_CAMP = 8;
  // The gains panel's variant for the hourly estimate.
  static constexpr int PROFIT_HOURLY = 3;

  // The special skills and the heal: countdown slots 1 to 3 are the skills by kind, 4 the heal.
  static constexpr int HEAL_SLOT = 4;
  static constexpr int HEAL_DELAY = 5;  // the heal's cooldown lasts 6 seconds
  static constexpr const char* HEAL_PICTURE = "treat";
  static constexpr std::array<const char*, 4> TICK_EVENTS = {
      "EVENT_TICK_COUNT", "EVENT_TICK_COUNT_TWO", "EVENT_TICK_COUNT_THREE", "EVENT_TICK_COUNT_FOUR"};
  static constexpr std::array<const char*, 3> SKILL_SOUNDS = {"music/weapon.mp3", "music/fist.mp3",
                                                              "music/blade.mp3"};
  static constexpr const char* LOW_MP_TIP = "少侠，你的内力不足";
  static constexpr double LOW_MP = 10;  // a skill needs more inner power than this

  fightLayer();
  ~fightLayer() override;

  // ---- Messages
  void onMsgFight(const Value& t);
  void onTollgateList(const Value& t);
  void onPerformAttack(const Value& t);
  void onFightPage(const Value& t);
  void onMapInfo(const Value& t);
  void onFightReport(const Value& t);
  void onFightAttrib(const Value& t);
  void onRedPoints(const Value& t);
  void onPopWindow(const Value& t);

  // ---- The log
  // Appends the lines of `text` unless the log is paused (then they are lost).
  void showTextEx(std::string_view text);
  void togglePause();

  // ---- The special skills and the heal
  // A touch on a skill button: its tag is the kind once the list has named it.
  void useSkill(engine::Widget* button);
  void useHeal();
  // A countdown event of slot 1 to 4 with `val` seconds left.
  void onTickEvent(int slot, int val);
  // The radial sweep over the button of `slot` with "button/<picture>.png": a full one for a fresh
  // use, the rest of it when the label shows a running countdown, none when the label is hidden.
  void onCountdownEffect(int slot, const std::string& picture, engine::Text* label);
  engine::Button* getSkillButton(int kind) const;
  engine::Text* getSkillCount(int kind) const;
  engine::Button* getHealButton() const { return healButton; }
  engine::Text* getHealCount() const { return healCount; }
  int getCooldown(int slot) const;
  engine::Node* getSweep(int slot) const;

  // ---- Modes and moves (after a place has been stored in the player data)
  void modeSwitch();
  // The move of direction slot `slot` (1 to 8): its command and value, then who is there. Nothing
  // when the slot has no usable command or value.
  void moveTo(int slot);

  // ---- Sub-views
  void closeMapScene();
  void closeNpcScene();
  // Whether the dialog card is open (alive and attached): the card needs no flag cleared when it goes.
  bool isPopWindow() const;
  bool isMapSceneOpen() const;
  bool isNpcSceneOpen() const;

  // ---- Widgets
  engine::Node* getLayout() const { return layout; }
  engine::Text* getTitle() const { return title; }
  engine::ListView* getLog() const { return log; }
  engine::Widget* getPanel() const { return panel; }
  engine::Button* getDirection(int slot) const;

  // A direction slot as the current place gives it.
  struct directionSlot {
    engine::Button* button = nullptr;
    std::optional<int> cmd;
    Value value;
  };

  // ---- Fields (names as the sub-views know them)
  bool stop = false;              // the log is paused
  double realmp = 0;              // the own inner power as an own card last reported it
  std::optional<int> fightState;  // COMBAT_START or COMBAT_END after the first fight-state message
  std::vector<engine::Ref<engine::Node>> itemTable;  // the cards
  Value attackTable = Value::table();                // the special skills
  engine::WeakRef<engine::Node> mapScene;            // the map view
  engine::WeakRef<engine::Node> npcScene;            // the list of characters present
  engine::WeakRef<engine::Node> popWindow;           // the dialog card
  engine::WeakRef<engine::Node> chooser;             // the map chooser
  engine::WeakRef<engine::Node> profit;              // the gains panel
  engine::WeakRef<engine::Node> skillFlash;          // the current skill-name flash

 private:
  void wireButtons();
  void removeCards(bool keepOwn);
  void openMapScene();
  void openNpcScene();
  void openFound();

  // The special skills and the heal (fightSkills.cpp).
  void setupHeal();
  void setupSkills();
  void setupSkillButtons();
  void onFightStateChanged();

  // The four countdown listeners on the player data, taken off when the view goes.
  struct tickListeners {
    std::vector<engine::ListenerId> ids;
    ~tickListeners();
  };
  std::array<engine::Button*, 3> skillButtons{};  // by kind; their tags become the kinds
  std::array<engine::Text*, 3> skillCounts{};
  engine::Button* healButton = nullptr;
  engine::Text* healCount = nullptr;
  // Each slot's cooldown number d (the cooldown lasts d + 1 seconds), the seconds its label shows and
  // its sweep; slots 1 to 3 are the skills, 4 the heal.
  std::array<int, 5> cooldowns{0, 0, 0, 0, HEAL_DELAY};
  std::array<int, 5> remaining{};
  std::array<engine::WeakRef<engine::Node>, 5> sweeps;
  tickListeners ticks;

  engine::Node* layout = nullptr;
  engine::Text* title = nullptr;
  engine::ListView* log = nullptr;
  engine::Widget* statistics = nullptr;
  engine::Widget* panel = nullptr;
  engine::Sprite* pauseState = nullptr;
  std::array<directionSlot, DIRECTIONS> directions;
};
