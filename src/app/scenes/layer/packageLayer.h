// The bag page of the bottom menu (tab TAG_PACKAGE): up to 32 of the player's bag records on two
// tabs, materials (records without `type`) and equipment (records with `type`), drawn from the
// player data's bag list in its order. A tap on an equipment cell opens the own-item popup in bag
// mode; a tap on a material cell opens the material popup on the page.
//
// The page asks for the bag at every construction (CMD_ITEM_LIST "{}"): with the list cached it
// draws at once and asks quietly, otherwise it asks under the wait overlay and draws on the reply.
// The main scene has applied every list message to the player data before the page hears it.
// While the material popup is open the list messages do not redraw the page; the popup's close
// redraws it once. The page applies a bag item's lock (CMD_ITEM_LOCK kind 1) itself and redraws,
// also while the popup is open. Records past the 32nd of a tab are not shown (there is no paging).
#pragma once

#include "app/common/Value.h"
#include "app/common/myLayer.h"
#include "app/scenes/mainPage.h"
#include "engine/core/RefCounted.h"

namespace engine {
class Widget;
}

class packageLayer : public myLayer, public mainPage {
 public:
  static constexpr const char* LAYOUT = "game_scene/package/packageScene.csb";
  static constexpr const char* NAME = "packageLayer";
  static constexpr int CELLS = 32;
  static constexpr int FIRST_CELL = 3177;  // cell n has the tag 3177 + 4 x (n - 1)
  static constexpr int CELL_STEP = 4;
  static constexpr int TAG_MATERIALS = 2482;
  static constexpr int TAG_EQUIPMENT = 2481;
  static constexpr int TAG_RED_POINT = 471;  // inside the equipment tab
  static constexpr const char* RED_POINT = "bag_equip";
  static constexpr const char* SHOWN_TAB = "button/btnRed.png";
  static constexpr const char* OTHER_TAB = "button/btnGray.png";
  static constexpr const char* NO_EQUIPMENT_TIP = "可能不存在该装备！";
  static constexpr const char* NO_MATERIAL_TIP = "可能不存在该材料！";
  enum tab { MATERIALS = 1, EQUIPMENT = 2 };

  // `parent`: the main scene (held weakly; the exit returns through it).
  explicit packageLayer(engine::Node* parent);

  static constexpr int cellTag(int n) { return FIRST_CELL + CELL_STEP * (n - 1); }

  // Draws the cells of the shown tab from the bag list.
  void onUpdate();

  void onItemList(const Value& reply);
  void onItemChanged(const Value& reply);
  void onRedPoints(const Value& reply);
  void onItemLock(const Value& reply);

  // The material popup went by one of its own close paths: the list is drawn again.
  void onMaterialClosed();

  // Shows tab `which` (the same tab again does nothing).
  void showTab(tab which);

  tab shownTab() const { return shown; }
  bool isMaterial() const { return materialOpen; }
  engine::Node* getLayout() const { return layout; }
  // Cell n (1 to 32), or nullptr before the layout.
  engine::Node* cell(int n) const;
  // How many times the cells were drawn.
  int draws() const { return drawCount; }

 private:
  void ensureLayout();
  void onCellTap(engine::Widget* button);

  engine::WeakRef<engine::Node> parent;
  engine::Node* layout = nullptr;
  tab shown = MATERIALS;
  bool materialOpen = false;
  int drawCount = 0;
};
