// The sect prestige window over the sect screen: the twelve sects, each with its total score, in
// twelve places; a sect's row opens the ranking of its members. Asks for the list when it opens and is
// drawn when the list comes. While it stands, the sect screen leaves the ranking replies to it.
//
// The sect screen is held weakly: the window may outlive it for a moment (both go together when the
// screen is removed), and its flag is cleared only while it lives.
#pragma once

#include <vector>

#include "app/common/Value.h"
#include "app/common/myLayer.h"
#include "engine/core/RefCounted.h"

namespace engine {
class Widget;
}
class familyLayer;

class familyPrestige : public myLayer {
 public:
  static constexpr const char* NAME = "familyPrestige";
  static constexpr const char* LAYOUT = "game_scene/main/family/familyPrestige.csb";

  static constexpr int TAG_FIRST_PLACE = 1787;
  static constexpr int PLACE_STEP = 6;
  static constexpr int PLACES = 12;
  static constexpr int TAG_ROW = 1790;
  static constexpr int TAG_NAME = 1791;
  static constexpr int TAG_TOTAL = 1792;

  // The tag of place `n` (1 to 12).
  static constexpr int placeTag(int n) { return TAG_FIRST_PLACE + PLACE_STEP * (n - 1); }

  // Sets the parent's `prestige`; the caller adds the window to the parent.
  explicit familyPrestige(familyLayer* parent);

  // CMD_RANK_FAMILY_LIST: the window drawn anew from its layout, one row per sect place named.
  void onUpdate(const Value& reply);
  // CMD_RANK_FAMILY_TOPLIST: the in-sect ranking list on this window.
  void onRankFamilyToplist(const Value& reply);

  void onExit() override;

  engine::Node* getLayout() const { return layout.get(); }
  // The rows made by the last list, by place (nullptr for a place left empty).
  engine::Widget* rowAt(int place) const;

 private:
  engine::WeakRef<familyLayer> parent;
  engine::WeakRef<engine::Node> layout;
  std::vector<engine::WeakRef<engine::Widget>> rows;
};
