// The own-item popup: one piece of the player's own equipment with its detail (name, class, stars,
// attributes, quality, luck, score, description, price) and its actions, in one of two modes:
//   worn (FLAG_EQUIP), opened from a slot of the equipment page: take off, enhance, re-roll, lock;
//   bag (FLAG_PACKAGE), opened from an equipment cell of the bag: equip, break up, sell, lock.
//
//   equipShow::open(page, FLAG_EQUIP, itemId);   // added to the current scene, above the page
//
// The detail comes from the player data when it is known there, else from the server
// (CMD_EQUIP_DETAIL / CMD_ITEM_DETAIL "{ItemID=<id>}" under the wait overlay); until it comes the
// popup shows only its mask. The layout is loaded by the first draw and redrawn by later ones.
//
// The actions ask nothing and wait for nothing: the lists change through the server's list
// messages, which the main scene and the pages apply. The lock is the one action that stays open:
// the reply to CMD_ITEM_LOCK sets the mark and the caption, and the press is guarded until then.
//
// Enhance and re-roll open the pages "strongLayer" and "refreshLayer" on the popup's parent with
// pageRequest(flag, record): {flag=<FLAG_EQUIP_UPGRADE|FLAG_EQUIP_REFRESH>, record=<copy of the
// detail shown>}. Until those pages are part of the build the buttons only close the popup.
#pragma once

#include "app/common/Value.h"
#include "app/common/constants.h"
#include "app/common/myLayer.h"
#include "app/ui/pressGuard.h"
#include "engine/core/RefCounted.h"

class equipShow : public myLayer {
 public:
  static constexpr const char* LAYOUT = "game_scene/common/equipShow.csb";
  static constexpr const char* NAME = "equipShow";
  static constexpr int TAG_ENHANCE = 9217;
  static constexpr int TAG_REFRESH = 218;
  static constexpr int TAG_WEAR = 219;  // equip or take off
  static constexpr int TAG_WEAR_CAPTION = 890;
  static constexpr int TAG_BROKE = 220;
  static constexpr int TAG_SELL = 221;
  static constexpr int TAG_LOCK = 3396;
  static constexpr int TAG_LOCK_CAPTION = 888;
  static constexpr int TAG_CLOSE = 775;
  static constexpr const char* TAKE_OFF_CAPTION = "卸 下";
  static constexpr const char* EQUIP_CAPTION = "装 备";
  // The highest enhancement level: no enhance button there.
  static constexpr int TOP_LEVEL = 47;
  static constexpr const char* STRONG_PAGE = "strongLayer";
  static constexpr const char* REFRESH_PAGE = "refreshLayer";

  // `parent`: the page that opened the popup (held weakly); `flag` FLAG_EQUIP or FLAG_PACKAGE;
  // `itemId` the item as the page's cell names it. Asks for the detail or draws it at once.
  equipShow(engine::Node* parent, int flag, Value itemId);

  // Makes the popup and adds it to the current scene. nullptr without a scene.
  static equipShow* open(engine::Node* parent, int flag, const Value& itemId);
  // What enhance and re-roll hand to their page.
  static Value pageRequest(int flag, const Value& record);

  // Draws the popup from a detail record; each draw replaces the one before.
  void onUpdate(const Value& detail);

  void onItemDetail(const Value& reply);
  void onEquipDetail(const Value& reply);
  void onItemLock(const Value& reply);

  int getFlag() const { return flag; }
  const Value& getItemId() const { return itemId; }
  int getLockState() const { return lockState; }
  // The layout, or nullptr while the popup waits for its detail.
  engine::Node* getLayout() const { return layout; }
  // How many times the layout was loaded (once at most).
  int layoutLoads() const { return loads; }

 private:
  bool worn() const { return flag == FLAG_EQUIP; }
  void loadLayout();
  void showLock(const Value& lockFlag);
  void close();
  void onWear();
  void onLockPressed();
  void openPage(const char* module, int pageFlag);

  engine::WeakRef<engine::Node> parent;
  int flag;
  Value itemId;
  int lockState = 0;
  engine::Node* layout = nullptr;
  int loads = 0;
  Value shown = Value::table();  // the record last drawn, for enhance and re-roll
  pressGuard lockGuard{this};
};
