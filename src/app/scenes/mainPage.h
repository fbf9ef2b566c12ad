// What the main scene asks of its pages when the player data changes under them. The hall and the
// equipment page redraw from the player data when the main scene tells them; every other page leaves
// these alone. A page is an engine node; the main scene finds this side of it by a cast.
#pragma once

class mainPage {
 public:
  virtual ~mainPage() = default;

  // The hall: the player's figures in its header changed (level, silver, gold, VIP level, ...).
  virtual void onUpdatePlayerdata() {}
  // The equipment page: the character's attributes changed.
  virtual void onUpdateProp() {}
  // The equipment page: a worn slot changed.
  virtual void onUpdateEquip() {}
};
