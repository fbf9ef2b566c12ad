// The ancestor worship: three offerings, each a button with its name and what it costs, whose press
// makes the offering. Asks for the offerings when it opens and is drawn when they come; it stays open
// after an offering. What the offering brought is the server's to tell.
#pragma once

#include <array>

#include "app/common/Value.h"
#include "app/common/myLayer.h"
#include "app/ui/pressGuard.h"
#include "engine/core/RefCounted.h"

class familyPay : public myLayer {
 public:
  static constexpr const char* NAME = "familyPay";
  static constexpr const char* LAYOUT = "game_scene/main/family/familyPay.csb";
  static constexpr const char* HELP_PAGE = "family";

  struct offeringTags {
    const char* key;
    int button, name, value;
  };
  static constexpr std::array<offeringTags, 3> OFFERINGS{{
      {"item1", 723, 185, 738},
      {"item2", 736, 186, 739},
      {"item3", 737, 187, 740},
  }};
  // No reply tells when an offering was made: a second press within this time is the same one.
  static constexpr double PRESS_GUARD = 0.5;

  familyPay();

  // CMD_FAMILY_PAY_LIST: the window drawn anew from its layout with the three offerings.
  void onUpdate(const Value& reply);

  engine::Node* getLayout() const { return layout.get(); }

 private:
  engine::WeakRef<engine::Node> layout;
  std::array<pressGuard, 3> guards{pressGuard{this, PRESS_GUARD}, pressGuard{this, PRESS_GUARD},
                                   pressGuard{this, PRESS_GUARD}};
};
