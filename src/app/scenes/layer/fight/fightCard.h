// What the fight view asks of a combatant card, and how a card is made. The card itself (its bars,
// numbers and effects) is a screen of its own, registered under the module name "peopleLayer"; the
// view fetches the factory afresh for every fight page and finds this side of a card by a cast.
#pragma once

#include <functional>
#include <string>

#include "app/common/Value.h"
#include "engine/core/RefCounted.h"
#include "engine/scene/Node.h"

class fightLayer;

// One combatant of a fight page, as the card is made from it. The id goes back exactly as received.
struct combatant {
  Value id;
  int camp = 0;  // 1 own side, 2 enemy side
  std::string name;
  double hp = 0;
  double mp = 0;
  double max_hp = 0;
  double max_mp = 0;
  int level = 0;
  int image = 0;  // portrait number, 0 for none
};

class fightCard {
 public:
  virtual ~fightCard() = default;
  // The height of the own side's panel inside the card: the view stacks the own cards with it.
  virtual void setPanelPosY(float y) = 0;
  virtual const Value& getId() const = 0;
  virtual int getCamp() const = 0;
};

// The registered class of "peopleLayer": a card for `who`, whose parent is `view` (an own card
// writes the view's realmp). The card is a node that is also a fightCard.
using cardFactory = std::function<engine::Ref<engine::Node>(const combatant& who, fightLayer* view)>;
