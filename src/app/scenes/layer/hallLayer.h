// The hall: the home page of the world, the main scene's first page and the page its home tab and every
// return to the hall open. It shows the player header (level, combat score, silver, gold, name, head
// image, VIP level, sect emblem), the feature buildings (three of them locked below a level) and the
// lanterns, the event buttons the server switches on and off in two side columns.
//
// Each hall asks the server for the home-page state when it is made, opens the screens of its
// buildings and lanterns on top of itself (by module name, so a screen not yet built costs one line),
// and handles the replies of the requests its lanterns send. The open lanterns are kept in the player
// data by the main scene, which hears the lantern messages first; the hall only lays them out.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "app/common/Value.h"
#include "app/common/myLayer.h"
#include "app/scenes/mainPage.h"
#include "engine/core/RefCounted.h"

namespace engine {
class Button;
class ImageView;
class Node;
class Text;
}  // namespace engine

class mainScene;

class hallScene : public myLayer, public mainPage {
 public:
  static constexpr const char* NAME = "hallScene";
  static constexpr const char* LAYOUT = "game_scene/main/hallScene.csb";

  // The header.
  static constexpr int TAG_LEVEL = 41;
  static constexpr int TAG_SCORE = 1128;
  static constexpr int TAG_SILVER = 37;
  static constexpr int TAG_GOLD = 22;
  static constexpr int TAG_NAME = 1649;
  static constexpr int TAG_HEAD = 45;
  static constexpr int TAG_VIP = 44;
  static constexpr int TAG_EMBLEM = 136;
  // The buildings, and the widget around the recharge button where the tutorial cuts its hole.
  static constexpr int TAG_PK = 161;
  static constexpr int TAG_FAMILY = 163;
  static constexpr int TAG_SHOP = 162;
  static constexpr int TAG_FACTORY = 9165;
  static constexpr int TAG_FOUND = 166;
  static constexpr int TAG_EXERCISE = 164;
  static constexpr int TAG_RECHARGE = 249;
  static constexpr int TAG_RECHARGE_HOLE = 194;
  // The lock covers, each inside its building.
  static constexpr int TAG_PK_COVER = 299;
  static constexpr int TAG_EXERCISE_COVER = 303;
  static constexpr int TAG_FOUND_COVER = 301;

  // The lantern columns: kinds above 10 on the left, the others on the right, each stacked from the
  // top down.
  static constexpr float LEFT_X = 65;
  static constexpr float RIGHT_X = 1210;
  static constexpr float TOP_Y = 430;
  static constexpr float STEP_Y = 86;

  static constexpr const char* HEAD_IMAGE = "head/head";   // + number + ".png", from the sheets
  static constexpr const char* EMBLEM = "common/family_";  // + sect number + ".png", its own file
  static constexpr const char* BOSS_WAIT = "距离下一次挑战时间 ";

  // What a building or lantern does when it is touched.
  enum class action {
    none,     // lanterns 4 and 5: nothing is settled for them
    screen,   // opens `module` on the hall with `arg` as its record
    request,  // sends its request "{}" with the wait overlay
  };
  struct building {
    int tag;
    const char* module;
    bool buttonBehaviour;  // the button behaviour (tint, sound, tutorial event), else a plain touch
    int openLevel;         // 0: always open
    const char* lockedText;
    int cover;  // the lock cover's tag inside the building, or 0
    const char* redpoint;
    int marker;  // the red point's tag inside the building, or 0
  };
  struct lantern {
    int kind;
    int tag;
    action act;
    const char* module;
    void (*send)();
    const char* redpoint;
    int marker;
  };
  static const std::array<building, 7> BUILDINGS;
  // In the order the columns are filled.
  static const std::array<lantern, 10> LANTERNS;

  // What each screen opened from here is made with (its record through openScreen): the exploration
  // map gets true (choosing a city opens the fight view), the activity screen its first page; the
  // others an empty record (the screens that need the main scene take the current one).
  static Value argumentOf(const char* module);

  explicit hallScene(mainScene* parent);

  // The header from the character record of the player data.
  void onUpdatePlayerdata() override;
  // The open lanterns of the player data in their columns; the others hidden.
  void onRefreshLantern();
  // The lock covers by the current level: shown below the opening level, hidden at it and above and
  // while no character record has come (level 0).
  void refreshCovers();

  // The replies.
  void onVipQuery(const Value& t);
  void onCharAttrib(const Value& t);
  void onRegistList(const Value& t);
  void onLanternChanged(const Value& t);
  void onRedPoints(const Value& t);
  void onWorldBossJoin(const Value& t);
  void onSevendayGift(const Value& t);
  void onSevendayLimitBuy(const Value& t);

  // The lantern of `kind`, or nullptr.
  engine::Button* lanternOf(int kind) const;
  engine::Button* buildingOf(int tag) const;
  engine::Node* getLayout() const { return layerhall; }

  // ---- Fields (names as the other screens know them)
  engine::Node* layerhall = nullptr;
  engine::WeakRef<mainScene> parent;
  engine::Text* lv = nullptr;
  engine::Text* score = nullptr;
  engine::Text* sliver = nullptr;
  engine::Text* gold = nullptr;
  engine::Text* playername = nullptr;
  engine::ImageView* playerimage = nullptr;
  engine::Text* vip = nullptr;
  engine::ImageView* playerFamily = nullptr;
  engine::Node* pkCover = nullptr;
  engine::Node* exerciseCover = nullptr;
  engine::Node* foundCover = nullptr;
  struct lanternButton {
    int flag;
    engine::Button* button;
  };
  std::vector<lanternButton> lanternbutton;
  engine::WeakRef<engine::Node> worldLayer;
  engine::WeakRef<engine::Node> sevendayScreen;
  engine::WeakRef<engine::Node> limitScreen;

 private:
  void wireBuildings();
  void wireLanterns();
  void openBuilding(const building& b);
  void openLantern(const lantern& l);
  // A floating tip on the hall.
  void tip(const std::string& text);
  // Opens `module` on the hall with `record`; nullptr (one line) while it is not part of the build.
  engine::Node* open(const char* module, const Value& record);
  // The one-entry replies of the seven-day screens open nothing, nor does a reply while the screen it
  // would open (`shown`) is open.
  void openWithFullReply(const char* module, engine::WeakRef<engine::Node>& shown, const Value& t);
};
