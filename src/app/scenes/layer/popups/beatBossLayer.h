// The result of a fight against a map's guardian boss, raised by CMD_TOLLGATE_STATUS. On a victory the
// player picks one of three closed chests; the server answers with the three prizes and marks the
// player's; the chests open in a fixed sequence (the player's first, whichever was touched) and the
// popup closes itself. On a defeat a short panel shows for 3 seconds.
//
//   openScreen("beatBossLayer", scene, status, ZORDER_UI);   // status: {success=1,message='...'}
#pragma once

#include <array>

#include "app/common/Value.h"
#include "app/ui/popupLayer.h"

class beatBossLayer : public popupLayer {
 public:
  static constexpr const char* SUCCESS_LAYOUT = "game_scene/fight/bossSuccess.csb";
  static constexpr const char* FAILURE_LAYOUT = "game_scene/fight/bossFailure.csb";
  static constexpr const char* CHEST_EFFECT = "game_scene/fight/effect/chestEffect.csb";
  static constexpr const char* ITEM_EFFECT = "game_scene/fight/effect/itemEffect.csb";
  static constexpr const char* BURST = "particle/openchestPlist.plist";

  static constexpr int TAG_PANEL = 135;
  static constexpr int TAG_MESSAGE = 137;
  static constexpr std::array<int, 3> TAG_CHESTS{446, 447, 448};
  static constexpr std::array<int, 3> TAG_OPENED{142, 143, 144};
  static constexpr std::array<int, 3> TAG_CELLS{145, 156, 167};
  static constexpr int TAG_CLOSE = 331;
  static constexpr int TAG_FAILURE_CLOSE = 397;
  static constexpr int TAG_EFFECT_CELL = 57;     // the item cell inside the prize effect
  static constexpr int TAG_HINT = 7100;          // "choose a chest", gone once one is chosen
  static constexpr int TAG_CHEST_EFFECT = 7101;  // tags of what the sequence puts on the panel
  static constexpr int TAG_PRIZE_EFFECT = 7104;

  static constexpr double FAILURE_SECONDS = 3;
  // How long a chosen chest waits for its prizes before the close button shows anyway.
  static constexpr double ANSWER_SECONDS = 5;
  static constexpr double CHEST_SECONDS = 0.75;
  static constexpr double PRIZE_SECONDS = 0.6;
  static constexpr double GROW_SECONDS = 0.5;
  static constexpr double LINGER_SECONDS = 3;
  static constexpr float RISE = 100;

  explicit beatBossLayer(const Value& status);

  // The chest at `position` (1 to 3) touched: the first touch asks for the prizes, later ones do
  // nothing.
  void chooseChest(int position);
  void onGetGift(const Value& reply);

  bool isVictory() const { return victory; }
  int chosenChest() const { return chosen; }
  // The player's prize position from the prize reply, 0 before it (or when it marked none).
  int prizePosition() const { return prize; }
  bool isBusy() const { return busy; }

 private:
  engine::Node* panel() const;
  // Hides the chest's button and puts a chest effect in its place.
  void coverChest(int position);
  // Removes the chest effect, shows the opened chest and the prize cell growing up out of it.
  void openChest(int position, bool burst);
  void placePrizeEffect();
  void showClose();

  bool victory = false;
  int chosen = 0;
  int prize = 0;
  bool busy = false;
  std::array<Value, 3> prizes;
};
