#include "app/scenes/itemRequests.h"

#include "app/common/Body.h"
#include "app/common/cmd.h"
#include "app/common/net.h"

namespace {

bool sendItem(int msg, const Value& itemId, bool wait) {
  if (!itemId.isNumber()) return false;
  std::optional<std::string> body = Body().bare("ItemID", itemId).str();
  if (!body) return false;
  net::getInstance().sendPacket(msg, *body, wait);
  return true;
}

}  // namespace

void sendEquipList() {
  net::getInstance().sendPacket(CMD_EQUIP_LIST, "{}");
}

bool sendEquipDetail(const Value& itemId) {
  return sendItem(CMD_EQUIP_DETAIL, itemId, true);
}

bool sendItemDetail(const Value& itemId) {
  return sendItem(CMD_ITEM_DETAIL, itemId, true);
}

bool sendEquipTakeoff(const Value& itemId) {
  return sendItem(CMD_EQUIP_TAKEOFF, itemId, false);
}

bool sendItemEquip(const Value& itemId) {
  return sendItem(CMD_ITEM_EQUIP, itemId, false);
}

bool sendItemBroke(const Value& itemId) {
  return sendItem(CMD_ITEM_BROKE, itemId, false);
}

bool sendItemSell(const Value& itemId) {
  return sendItem(CMD_ITEM_SELL, itemId, false);
}

bool sendItemLock(const Value& itemId, int kind, int lock) {
  if (!itemId.isNumber()) return false;
  std::optional<std::string> body =
      Body().separator(", ").bare("itemid", itemId).field("kind", kind).field("lock", lock).str();
  if (!body) return false;
  net::getInstance().sendPacket(CMD_ITEM_LOCK, *body);
  return true;
}
