// The sect screen, the hall's sect building: three buttons, the standing of the twelve sects (the
// prestige window), the ranking within the player's own sect and the ancestor worship. Every value is
// the server's: the screen shows the replies and sends the choices.
//
// A ranking reply belongs to the prestige window while one is open over the screen (`prestige`): the
// screen hears every message before the window, which registered after it, and leaves the reply to
// the window. Otherwise the screen opens the ranking list on itself.
#pragma once

#include "app/common/Value.h"
#include "app/common/myLayer.h"

class familyLayer : public myLayer {
 public:
  static constexpr const char* NAME = "familyLayer";
  static constexpr const char* LAYOUT = "game_scene/main/family/familyScene.csb";
  static constexpr const char* REDPOINT = "family_regist";

  static constexpr int TAG_PRESTIGE = 1244;
  static constexpr int TAG_RANKING = 1245;
  static constexpr int TAG_WORSHIP = 1246;
  static constexpr int TAG_REDPOINT = 1077;

  familyLayer();

  // CMD_RANK_FAMILY_TOPLIST: the in-sect ranking list on this screen, unless a prestige window is open.
  void onRankFamilyToplist(const Value& reply);
  void onRedPoints(const Value& reply);

  engine::Node* getLayout() const { return layout; }

  // True while a prestige window is open over the screen; the window sets and clears it.
  bool prestige = false;

 private:
  engine::Node* layout = nullptr;
};
