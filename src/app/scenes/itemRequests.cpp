/*
 * Turns actions on items, equipment, skills and recipes into request bodies and hands them to the
 * shared connection. A request with arguments checks its values, writes the body and sends it only
 * if the writer returned a text, so a false result means that nothing went out. Nothing is
 * remembered between calls; repeating a call sends the request again.
 */
#include "app/scenes/itemRequests.h"

#include "app/common/Body.h"
#include "app/common/ParseScriptData.h"
#include "app/common/cmd.h"
#include "app/common/constants.h"
#include "app/common/net.h"

namespace {

// For requests whose one argument is the key "ItemID"; with id 25 the body holds ItemID=25.
// Requests that spell the key "itemid" build their own body.
bool sendItem(int msg, const Value& itemId, bool wait) {
  if (!itemId.isNumber()) return false;
  std::optional<std::string> body = Body().bare("ItemID", itemId).str();
  if (!body) return false;
  net::getInstance().sendPacket(msg, *body, wait);
  return true;
}

}  // namespace

// The caller chooses whether the wait overlay covers the screen until the answer.
void sendEquipList(bool wait) {
  net::getInstance().sendPacket(CMD_EQUIP_LIST, "{}", wait);
}

void sendItemList(bool wait) {
  net::getInstance().sendPacket(CMD_ITEM_LIST, "{}", wait);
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

bool sendItemUse(const Value& itemId, const Value& count) {
  if (!itemId.isNumber() || !count.isNumber()) return false;
  std::optional<std::string> body = Body().bare("ItemID", itemId).field("count", count).str();
  if (!body) return false;
  net::getInstance().sendPacket(CMD_ITEM_USE, *body);
  return true;
}

// Both checks come before the send, so a refused id leaves the lock request unsent; kind and lock
// are passed on without a range check.
bool sendItemLock(const Value& itemId, int kind, int lock) {
  if (!itemId.isNumber()) return false;
  std::optional<std::string> body =
      Body().separator(", ").bare("itemid", itemId).field("kind", kind).field("lock", lock).str();
  if (!body) return false;
  net::getInstance().sendPacket(CMD_ITEM_LOCK, *body);
  return true;
}

void sendSkillList() {
  net::getInstance().sendPacket(CMD_SKILL_LIST, "{}", true);
}

bool sendSkillUpgrade(const Value& name) {
  std::optional<std::string> body;
  // Text that cannot stand bare is quoted. This test must come first, because the next branch
  // takes every string and would write such text without quotes.
  if (name.isString() && !isBareText(name.textView()))
    body = Body().quoted("long", name.textView()).str();
  else if (name.isString() || name.isNumber())
    body = Body().bare("long", name).str();
  // Also catches a name that is neither text nor number: no branch filled the body, so it is still
  // empty.
  if (!body) return false;
  net::getInstance().sendPacket(CMD_SKILL_UPG, *body);
  return true;
}

bool sendOthersEquipDetail(int flag, const Value& idx, int part) {
  int msg = 0;
  if (flag == FLAG_RANK)
    msg = CMD_RANK_EQUIP_DETAIL;
  else if (flag == FLAG_FRIEND)
    msg = CMD_PLAYER_EQUIP_DETAIL;
  // An unknown flag leaves msg at 0 and is refused here, which relies on neither command having
  // the number 0.
  if (msg == 0 || !idx.isNumber()) return false;
  std::optional<std::string> body = Body().bare("idx", idx).field("part", part).str();
  if (!body) return false;
  net::getInstance().sendPacket(msg, *body, true);
  return true;
}

// Shares its command with sendItemDetail; only the added count tells the two requests apart.
bool askItemDetail(const Value& itemId, const Value& count) {
  if (!itemId.isNumber() || !count.isNumber()) return false;
  std::optional<std::string> body = Body().bare("ItemID", itemId).field("count", count).str();
  if (!body) return false;
  net::getInstance().sendPacket(CMD_ITEM_DETAIL, *body, true);
  return true;
}

bool sendEquipUpgradeQuery(const Value& itemId) {
  return sendItem(CMD_EQUIP_UPGRADE_QUERY, itemId, false);
}

bool sendEquipUpgrade(const Value& itemId) {
  return sendItem(CMD_EQUIP_UPGRADE, itemId, false);
}

void sendItemUnionList() {
  net::getInstance().sendPacket(CMD_ITEM_UNION_LIST, "{}", false);
}

// Unlike its neighbours it returns nothing, so a caller cannot tell when the body failed and the
// request was dropped.
void sendItemUnion(int step, long long count) {
  std::optional<std::string> body =
      Body().equals(" =").field("item", Value(step)).field("count", Value(count)).str();
  if (body) net::getInstance().sendPacket(CMD_ITEM_UNION, *body, false);
}

namespace {

// Both recipe requests have the same body, with the recipe under "value"; the command alone
// separates asking for the formula from making the drug.
bool sendRecipe(int msg, const Value& recipe) {
  if (!recipe.isNumber()) return false;
  std::optional<std::string> body = Body().bare("value", recipe).str();
  if (!body) return false;
  net::getInstance().sendPacket(msg, *body, false);
  return true;
}

}  // namespace

void sendMakeDrugList() {
  net::getInstance().sendPacket(CMD_MAKE_DRUG_LIST, "{}", false);
}

bool sendMakeDrugFormula(const Value& recipe) {
  return sendRecipe(CMD_MAKE_DRUG_FORMULA, recipe);
}

bool sendMakeDrug(const Value& recipe) {
  return sendRecipe(CMD_MAKE_DRUG, recipe);
}

bool sendRefreshQuery(const Value& itemId) {
  if (!itemId.isNumber()) return false;
  std::optional<std::string> body = Body().bare("itemid", itemId).str();
  if (!body) return false;
  net::getInstance().sendPacket(CMD_REFRESH_QUERY, *body);
  return true;
}

bool sendEquipRefresh(const Value& itemId, bool master) {
  if (!itemId.isNumber()) return false;
  Body body;
  body.bare("ItemID", itemId);
  // Without master the key is left out altogether, not sent as 0.
  if (master) body.field("kind", 1);
  std::optional<std::string> text = body.str();
  if (!text) return false;
  net::getInstance().sendPacket(CMD_EQUIP_REFRESH, *text);
  return true;
}

bool sendEquipRefreshSave(const Value& itemId) {
  return sendItem(CMD_EQUIP_REFRESH_SAVE, itemId, false);
}
