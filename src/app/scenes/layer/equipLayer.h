// The character and equipment page of the bottom menu (tab TAG_EQUIP): the character sheet and the
// eight worn slots, drawn from the player data (propData, equipList) that the main scene keeps. A tap
// on a worn item opens the own-item popup in worn mode; a tap on an empty slot says to equip from the
// bag first.
//
// The page asks for the worn list at every construction (CMD_EQUIP_LIST "{}"). With the list already
// in the player data it draws at once; otherwise it stays empty until the list or an attribute
// record arrives. The layout is loaded once, by the first draw.
//
// The page applies a worn item's lock (CMD_ITEM_LOCK kind 2) to the player data itself and redraws
// its slots, and redraws them when a page opened on it (enhancement, re-roll) goes.
#pragma once

#include <vector>

#include "app/common/Value.h"
#include "app/common/myLayer.h"
#include "app/scenes/mainPage.h"
#include "engine/core/Ids.h"
#include "engine/core/RefCounted.h"

namespace engine {
class Widget;
}

class equipLayer : public myLayer, public mainPage {
 public:
  static constexpr const char* LAYOUT = "game_scene/equip/equipScene.csb";
  static constexpr const char* NAME = "equipLayer";
  static constexpr const char* HELP_PAGE = "equip";
  static constexpr int TAG_HELP_2 = 247;
  static constexpr int TAG_PORTRAIT = 1366;
  // The character sheet: field of propData by label tag (gender 1185 and experience 1189 have rules
  // of their own).
  static constexpr int TAG_GENDER = 1185;
  static constexpr int TAG_EXP = 1189;
  struct sheetField {
    int tag;
    const char* field;
  };
  static constexpr sheetField SHEET[] = {
      {1183, "score"},  {1184, "short"},  {1186, "family"}, {1187, "level"},  {1188, "age"},
      {1190, "max_hp"}, {1191, "max_mp"}, {1192, "str"},    {1193, "dex"},    {1194, "con"},
      {1195, "cou"},    {1196, "com"},    {1197, "eff_mp"}, {1198, "Damage"}, {1199, "Defense"}};

  // `parent`: the main scene (held weakly; its return leads back to the hall or the fight view).
  explicit equipLayer(engine::Node* parent);

  void onUpdateProp() override;
  void onUpdateEquip() override;

  void onEquipList(const Value& reply);
  void onCharAttrib(const Value& reply);
  void onItemLock(const Value& reply);

  // A screen added to the page (the enhancement or re-roll page) is watched: the slots are redrawn
  // when it goes.
  bool addChild(engine::Node* child, int z) override;
  using engine::Node::addChild;

  engine::Node* getLayout() const { return layout; }
  // The cell of `slot` ("Boots", ...), or nullptr before the layout.
  engine::Node* slotCell(const char* slot) const;

 private:
  void ensureLayout();
  void onSlotTap(engine::Widget* button);
  void onExitPressed();
  void onHelp();
  void watchPages();

  engine::WeakRef<engine::Node> parent;
  engine::Node* layout = nullptr;
  std::vector<engine::WeakRef<engine::Node>> heldPages;
  engine::TimerId watchTimer;
};
