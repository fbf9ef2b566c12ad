// The main scene: the one scene of the world, current from the entry into the world until the player
// leaves it, goes back to the login or the link is renewed. It carries the bottom menu (seven tabs and
// the settings button), the experience bar and exactly one current page (the hall or the page of a
// tab); popups, notices and effects raised by the server's messages are added to the scene itself and
// stay when the page changes.
//
// It asks the server to enter the world at every construction, loads the sprite sheets every page
// shares, plays the background music, answers the Back key with the settings dialog, renews the link
// after a long pause in the background and, whenever the link has been renewed, logs in again with
// the session id and makes way for a fresh main scene on the hall.
#pragma once

#include <array>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "app/common/Value.h"
#include "app/common/baseScene.h"
#include "app/ui/textRoll.h"
#include "engine/core/Geometry.h"
#include "engine/core/Ids.h"
#include "engine/core/RefCounted.h"

namespace engine {
class Button;
class LoadingBar;
class Node;
class Widget;
}  // namespace engine

class mainPage;

class mainScene : public baseScene, public textRoll::owner {
 public:
  static constexpr const char* NAME = "mainScene";
  static constexpr const char* LAYOUT = "game_scene/main/scene.csb";
  static constexpr const char* MUSIC = "music/bjmusic.mp3";

  // The bottom menu. The skills and quests tabs have no page constant of their own elsewhere.
  static constexpr int TAG_SKILL = 73;
  static constexpr int TAG_TASK = 164;
  static constexpr int TAG_SETUP = 279;
  static constexpr int TAG_EXP = 385;
  // Height of the bottom menu with the experience bar on its upper edge: pages leave it free.
  static constexpr float MENU_HEIGHT = 96;

  // The sheets every page draws from (items, heads, maps, NPCs, cities, experience).
  static constexpr std::array<const char*, 9> SHEETS = {
      "png_resource/mapPlist1.plist",  "png_resource/mapPlist2.plist",  "png_resource/mapPlist3.plist",
      "png_resource/npcpeople1.plist", "png_resource/npcpeople2.plist", "png_resource/itemPlist1.plist",
      "png_resource/itemPlist2.plist", "png_resource/cityPlist.plist",  "png_resource/expPlist.plist"};

  // Seconds in the background after which the link is renewed on the way back.
  static constexpr double RENEW_AFTER = 60;
  // Waiting notices kept per queue; a flood beyond it is dropped (logged).
  static constexpr std::size_t MAX_WAITING = 32;

  // How a page of the main scene is made: registered as a module under its name ("hallLayer",
  // "fightLayer", "equipLayer", "skillLayer", "packageLayer", "taskLayer", "chatLayer") and handed
  // the main scene (the fight view ignores it; the chat page opens on world chat).
  using pageFactory = std::function<engine::Ref<engine::Node>(mainScene* main)>;
  // The popups that messages raise are screens of the registry (openScreen), made with the message's
  // record: "upgradeLayer", "beatBossLayer", "successTip", "detailLayer", "equipDetail", the recharge
  // screen "rechargeLayer" (with an empty record) and the feature-unlocked notice "openNewLayer" (with
  // {value=<feature>}; it calls cleanOpenNew(itself) on its parent, the main scene, when it goes). The
  // profit report ("profitLayer") is the one that also takes its kind, so it is registered as this:
  using profitFactory = std::function<engine::Ref<engine::Node>(int kind, const Value& record)>;

  // One tab of the bottom menu.
  struct tabSpec {
    int tag;
    const char* module;  // the page's module name
    const char* line;    // the console line when it opens
    bool passButton;     // the button is disabled while its page shows
    bool opensAgain;     // opens also when its page already shows (a fresh page replaces it)
  };
  static const std::array<tabSpec, 7> TABS;

  // A scrolling notice waiting for its line.
  struct rollEntry {
    std::string msg;
    int id = textRoll::BOTTOM;  // 1 top, 0 bottom
    int loop = 1;               // passes
  };

  // The feature values the notice knows: the arena, the trial, exploration.
  static constexpr std::array<int, 3> FEATURES = {1, 2, 3};
  // Kinds of the profit report raised here: the offline time and the exploration statistics.
  static constexpr int PROFIT_OFFLINE = 1;
  static constexpr int PROFIT_VENTURE = 4;
  // The experience bar's effects: where the level-gain burst starts on the bar, and how long both run.
  static constexpr float LEVEL_BURST_X = 380;
  static constexpr float BAR_EFFECT_TIME = 1;
  static constexpr const char* BAR_TRAVEL = "particle/luckPlist.plist";
  static constexpr const char* BAR_LEVEL = "particle/expPlist.plist";
  // Seconds between the first character record and the start of the tutorial.
  static constexpr double GUIDE_DELAY = 1;
  static constexpr const char* RECHARGE_ASK = "您的金锭不足，是否前往充值?";
  static constexpr const char* WHISPER_LINE = "[color=FFFF00]%s 对 你 说：%s[/color]";

  mainScene();
  ~mainScene() override;

  // The main scene that is the current scene, or nullptr.
  static mainScene* current();
  // The page of `module`, made through the registry; nullptr (the registry logs the one line) while
  // that page is not part of the build or its factory gives nothing.
  engine::Ref<engine::Node> makePage(std::string_view module);

  // ---- Pages
  // Makes `layer` the current page of tab `tag`, disabling `button`; with `isreturn` closes the
  // current page and returns to the hall or the fight view, whichever the player data names.
  void onClosePreLayer(int tag, engine::Node* layer, engine::Widget* button, bool isreturn = false);
  // Adds `page` to the scene and makes it the current page of tab `tag`.
  void showPage(int tag, engine::Node* page, engine::Widget* button);
  // A new fight view as the current page, the fight button disabled. False (the page kept) while the
  // fight view cannot be made.
  bool showFightPage();
  // The exit of a bottom-menu page: back to the hall or the fight view.
  void returnToMainPage() { onClosePreLayer(0, nullptr, nullptr, true); }
  // Presses tab `tag` as its button would (the tab table's rule applies).
  void openTab(int tag);
  // The current page seen as a main page, or nullptr.
  mainPage* currentPage() const;

  // ---- The bottom menu
  engine::Node* getLayout() const { return scene; }
  engine::Button* tabButton(int tag) const;
  engine::Button* getFightButton() const { return fightButton; }
  engine::Button* getChatButton() const { return chatButton; }
  engine::Button* getSetupButton() const { return btnSetup; }
  engine::LoadingBar* getExpBar() const { return proExp; }
  void onRefreshRedpoint();

  // ---- Notices
  void queueRoll(rollEntry entry);
  void showTextRoll();
  void cleanRoll(int id) override;
  void queueFeature(int value);
  void openNewFunction();
  // The shown notice `notice` has gone; a call for any other notice (or none) changes nothing.
  void cleanOpenNew(const engine::Node* notice);

  // ---- The server's state messages (the reply table; each handler logs its line)
  void onCharAttrib(const Value& t);
  void onBaseChanged(const Value& t);
  void onOfflineNotice(const Value& t);
  void onOfflineVenture(const Value& t);
  void onLeaveWorld(const Value& t);
  void onEquipList(const Value& t);
  void onEquipAdd(const Value& t);
  void onEquipDel(const Value& t);
  void onItemList(const Value& t);
  void onItemAdd(const Value& t);
  void onItemDel(const Value& t);
  void onSkillChg(const Value& t);
  void onSkillAdd(const Value& t);
  void onSkillDel(const Value& t);
  void onRedPoints(const Value& t);
  void onHintWindow(const Value& t);
  void onFloatWord(const Value& t);
  void onMsgScroll(const Value& t);
  void onRechargeTips(const Value& t);
  void onRechargeSuccess(const Value& t);
  void onWhisperGuy(const Value& t);
  void onMsgWhisper(const Value& t);
  void onReconnect(const Value& t);
  void onTollgateStatus(const Value& t);
  void onItemDetailExt(const Value& t);
  void onShopBuy(const Value& t);
  void onShowLocation(const Value& t);
  void onNewSystemOpen(const Value& t);
  void onLanternOpen(const Value& t);
  void onLanternClose(const Value& t);
  // The filled fraction of the experience bar for `exp` of `nextExp`: only when both are numbers and
  // the requirement is above 0, held to 0..1.
  static std::optional<float> ratio(const Value& exp, const Value& nextExp);
  // The experience bar from the held record and the new values: mode 1 for a character record, mode
  // 2 for a base change (see ratio for when it moves).
  void moveExpBar(int mode, const Value& held, const Value& change);
  // The quests tab from level OPEN_FOUND on; below it the chat tab takes the quests tab's place.
  void placeQuestTab(int level);
  // True once the server has sent the player away (CMD_RECONNECT): no renewal, no re-login.
  bool isKicked() const { return kicked; }

  // ---- Link and background
  void onStatus(const engine::Event& event) override;
  void enterBackground();
  void enterForeground();

  void onEnter() override;
  void onExit() override;

  // ---- Fields (names as the other screens know them)
  engine::Node* scene = nullptr;  // the layout, centred
  engine::Button* homeButton = nullptr;
  engine::Button* fightButton = nullptr;
  engine::Button* equipButton = nullptr;
  engine::Button* skillButton = nullptr;
  engine::Button* packageButton = nullptr;
  engine::Button* chatButton = nullptr;
  engine::Button* taskButton = nullptr;
  engine::Button* btnSetup = nullptr;
  engine::LoadingBar* proExp = nullptr;
  std::map<std::string, engine::WeakRef<engine::Node>> redpoint;
  int pretag = 0;  // 0 before the first page
  engine::WeakRef<engine::Widget> prebutton;
  engine::WeakRef<engine::Node> prelayer;
  std::deque<rollEntry> upRoll;
  std::deque<rollEntry> downRoll;
  engine::WeakRef<engine::Node> upobj;
  engine::WeakRef<engine::Node> downobj;
  std::optional<std::deque<int>> openlist;
  engine::WeakRef<engine::Node> openobj;
  std::optional<long long> recordTime;
  int exptag = 100;
  int scoretag = 9999;
  int guide = 1;
  engine::WeakRef<engine::Node> guideCover;  // the layer that takes every touch until the tutorial starts

 private:
  void table();
  void wireMenu();
  void unsubscribe();
  bool addWaiting(std::deque<rollEntry>& queue, rollEntry entry);

  void refreshEquipPage();
  void openProfit(int kind, const Value& t);
  void startGuide();

  engine::ListenerId backgroundListener;
  engine::ListenerId foregroundListener;
  engine::Vec2 questPlace;  // where the layout puts the quests tab
  engine::Vec2 chatPlace;   // where the layout puts the chat tab
  bool leaving = false;
  bool kicked = false;
};
