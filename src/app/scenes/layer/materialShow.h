// The material popup: one stack of the bag that is no equipment (stones, drugs, pouches) with its
// detail, opened by the bag page on itself. The player uses one, ten or all of the stack, sells it
// or locks it; none of these closes the popup or waits: the server's list messages update it, and
// the deletion of its item (the last one used, or the stack sold) closes it.
//
//   addChild(engine::make<materialShow>(page, itemId, [page] { page->onMaterialClosed(); }).get());
//
// The layout is loaded at construction. The detail comes from the player data when it is known
// there, else from the server (CMD_ITEM_DETAIL "{ItemID=<id>}" under the wait overlay); until it
// comes the popup shows its layout with the image 3331 and no use buttons.
//
// The popup's own ways to close (its close button, a touch outside its widgets, the deletion of its
// item) run `closed` first and then remove the popup; being removed with the page runs nothing.
#pragma once

#include <functional>

#include "app/common/Value.h"
#include "app/common/myLayer.h"
#include "app/ui/pressGuard.h"
#include "engine/core/RefCounted.h"

class materialShow : public myLayer {
 public:
  static constexpr const char* LAYOUT = "game_scene/common/materialsShow.csb";
  static constexpr const char* NAME = "materialShow";
  static constexpr int TAG_CELL = 3413;
  static constexpr int TAG_NAME = 3424;
  static constexpr int TAG_DESCRIPTION = 3475;
  static constexpr int TAG_PRICE = 37;
  static constexpr int TAG_WAITING = 3331;
  static constexpr int TAG_USE_ONE = 3371;
  static constexpr int TAG_USE_TEN = 3370;
  static constexpr int TAG_USE_ALL = 342;
  static constexpr int TAG_SELL = 3382;
  static constexpr int TAG_LOCK = 7252;
  static constexpr int TAG_LOCK_CAPTION = 92;
  static constexpr int TAG_CLOSE = 3349;
  static constexpr const char* PRICE_UNIT = "银两";
  // From this count on use-ten shows in place of use-all.
  static constexpr int TEN = 10;

  // `parent`: the bag page (held weakly); `itemId` the item as the page's cell names it; `closed`
  // what the popup's own close paths run while the parent is there.
  materialShow(engine::Node* parent, Value itemId, std::function<void()> closed = {});

  // Draws the popup from a detail record; every step only with its field.
  void onUpdate(const Value& detail);

  void onItemDetail(const Value& reply);
  void onItemLock(const Value& reply);
  void onItemAdd(const Value& reply);
  void onItemDel(const Value& reply);

  // The popup's own close: `closed` (while the parent is there), then removal.
  void close();

  const Value& getItemId() const { return itemId; }
  int getLockState() const { return lockState; }
  engine::Node* getLayout() const { return layout; }

 private:
  void showLock(const Value& lockFlag);
  void showCount(const Value& count);
  void showUseButtons(const Value& count);
  void use(const Value& count);
  void useAll();
  void onLockPressed();

  engine::WeakRef<engine::Node> parent;
  Value itemId;
  std::function<void()> closed;
  engine::Node* layout = nullptr;
  int lockState = 0;
  bool usable = false;  // the last detail drawn had CanUse
  pressGuard useGuard{this};
  pressGuard lockGuard{this};
};
