// The first-recharge gift of the hall's lantern 14: one gift of up to four rewards, claimable once the
// player has topped up. The screen asks for its state when it is made and is drawn from the full
// reply; the short reply marks the claim done.
#pragma once

#include <array>
#include <memory>

#include "app/common/Value.h"
#include "app/ui/offerAction.h"
#include "app/ui/popupLayer.h"

class firstLayer : public popupLayer {
 public:
  static constexpr const char* NAME = "firstLayer";
  static constexpr const char* LAYOUT = "game_scene/main/lantern/firstRecharge.csb";
  static constexpr std::array<int, 4> REWARD_CELLS = {5247, 5258, 5269, 5280};
  static constexpr int TAG_CLAIM = 4309;
  static constexpr int TAG_CLAIM_CAPTION = 4311;
  static constexpr int TAG_RECHARGE = 4310;
  static constexpr int TAG_CLOSE = 2396;

  // Sends CMD_RECHARGE_FIRST "{}"; the window shows once the full reply is in.
  firstLayer();

  // Draws the screen from a full reply (any field count but one).
  void onUpdate(const Value& reply);

  const std::shared_ptr<offerAction>& getAction() const { return action; }
  bool isDrawn() const { return action != nullptr; }

 private:
  void onRechargeFirst(const Value& reply);
  void openRecharge();

  std::shared_ptr<offerAction> action;
};
