// The arena: the player's own rank card with the daily prize and the challenge counters, three
// opponents with a button for a new batch, a challenge per opponent (free while challenges are left,
// then bought with gold ingots after a confirm dialog) and the ranking list. Made empty: the screen
// is drawn when the server's card comes, and built anew from its layout on every card.
//
// A challenge turns the main scene's page to a new fight view; the hall and the arena go with the old
// page. An opponent's picture opens the player card over the arena.
#pragma once

#include <array>
#include <optional>

#include "app/common/Value.h"
#include "app/common/myLayer.h"
#include "engine/core/RefCounted.h"

class mainScene;

class pkLayer : public myLayer {
 public:
  static constexpr const char* NAME = "pkLayer";
  static constexpr const char* LAYOUT = "game_scene/main/pkScene.csb";
  static constexpr const char* HELP_PAGE = "pk";

  // The own card.
  static constexpr int TAG_NAME = 879;
  static constexpr int TAG_LEVEL = 883;
  static constexpr int TAG_RANK = 1373;
  static constexpr int TAG_FAMILY = 880;
  static constexpr int TAG_SCORE = 882;
  static constexpr int TAG_PRIZE = 881;
  static constexpr int TAG_FIGHTED = 1377;
  static constexpr int TAG_FIGHTS = 500;
  static constexpr int TAG_HEAD = 1384;
  static constexpr int TAG_FREE_HINT = 1733;
  static constexpr int TAG_RANKING = 678;
  static constexpr int TAG_NEW_BATCH = 1381;
  // The opponents' panels, for "item1" to "item3".
  static constexpr int TAG_PANELS[3] = {1566, 1579, 1592};
  // Inside a panel.
  static constexpr int TAG_OPPONENT_NAME = 1638;
  static constexpr int TAG_OPPONENT_FAMILY = 1639;
  static constexpr int TAG_OPPONENT_LEVEL = 1640;
  static constexpr int TAG_OPPONENT_RANK = 1641;
  static constexpr int TAG_OPPONENT_SCORE = 1642;
  static constexpr int TAG_OPPONENT_HEAD = 1538;
  static constexpr int TAG_CHALLENGE = 1703;
  static constexpr int TAG_PICTURE = 74;

  static constexpr const char* OWN_HEAD = "head/pic";          // + Head_Image + ".png", a sheet frame
  static constexpr const char* OPPONENT_HEAD = "head/head";    // + head_image + ".png", a sheet frame
  static constexpr const char* PRIZE_UNIT = " 金锭";
  static constexpr const char* PRICE_ASK = "您是否花费 ";
  static constexpr const char* PRICE_ASK_END = " 金锭购买本次挑战?";
  // An opponent's fields as the panel shows them when the record lacks them.
  static constexpr const char* DEFAULT_NAME = "玩家的名字";
  static constexpr const char* DEFAULT_FAMILY = "玩家的门派";
  static constexpr const char* DEFAULT_LEVEL = "0";
  static constexpr const char* DEFAULT_RANK = "999";
  static constexpr const char* DEFAULT_SCORE = "0";
  static constexpr int DEFAULT_HEAD = 1;

  // The gold ingots a bought challenge costs with `fightcount` free challenges a day: 10 for 5, five
  // more for each further free one; never below 0.
  static long long challengePrice(long long fightcount);

  // `main` is held weakly: the challenge turns its page.
  explicit pkLayer(mainScene* main);

  // CMD_RANK_INFO: builds the screen anew from the layout and writes the own card.
  void onUpdate(const Value& reply);
  // CMD_RANK_OPPONENTS: the three panels (kept and applied to every later build).
  void onRankOpponents(const Value& reply);
  // One opponent into the panel `panelTag`; the defaults for what the record lacks.
  void onUpdatePlayer(const Value& record, int panelTag);
  // CMD_RANK_TOPLIST: the ranking list over the arena.
  void onRankToplist(const Value& reply);

  // The challenge of the opponent `idx` (as received): free while challenges are left, else the
  // confirm dialog with the price.
  void onChallenge(const Value& idx);

  bool freeChallengeLeft() const { return fightedcount < fightcount; }
  long long getFightedCount() const { return fightedcount; }
  long long getFightCount() const { return fightcount; }
  // The layout of the last build, or nullptr before the first card.
  engine::Node* getLayout() const { return layout.get(); }

 private:
  void openFightView();
  void openDetails(const Value& idx);

  engine::WeakRef<mainScene> main;
  engine::WeakRef<engine::Node> layout;
  std::optional<Value> opponents;
  std::array<std::optional<Value>, 3> panelIds;  // the opponent each panel shows, once one is shown
  long long fightedcount = 0;
  long long fightcount = 0;
};
