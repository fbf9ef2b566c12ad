// What the screens of the character and items send: each request written by the body writer, ids
// exactly as the server sent them, on the one connection. A body that cannot be written (an id that
// is not a number) sends nothing and gives false.
#pragma once

class Value;

// CMD_EQUIP_LIST "{}", under the wait overlay when `wait`.
void sendEquipList(bool wait = false);
// CMD_ITEM_LIST "{}", under the wait overlay when `wait`.
void sendItemList(bool wait);
// CMD_EQUIP_DETAIL / CMD_ITEM_DETAIL "{ItemID=<id>}" under the wait overlay.
bool sendEquipDetail(const Value& itemId);
bool sendItemDetail(const Value& itemId);
// The item actions "{ItemID=<id>}", without the wait overlay.
bool sendEquipTakeoff(const Value& itemId);
bool sendItemEquip(const Value& itemId);
bool sendItemBroke(const Value& itemId);
bool sendItemSell(const Value& itemId);
// CMD_ITEM_USE "{ItemID=<id>,count=<n>}", without the wait overlay.
bool sendItemUse(const Value& itemId, const Value& count);
// CMD_ITEM_LOCK "{itemid=<id>, kind=<1 bag|2 worn>, lock=<0|1>}".
inline constexpr int LOCK_KIND_BAG = 1;
inline constexpr int LOCK_KIND_WORN = 2;
bool sendItemLock(const Value& itemId, int kind, int lock);

// CMD_SKILL_LIST "{}" under the wait overlay.
void sendSkillList();
// CMD_SKILL_UPG "{long=<name>}": the name bare when it reads back as itself, quoted otherwise (a name
// with a blank or a comma). False, and nothing sent, when the name is neither a text nor a number.
bool sendSkillUpgrade(const Value& name);

// Another player's worn item: CMD_RANK_EQUIP_DETAIL (FLAG_RANK) or CMD_PLAYER_EQUIP_DETAIL
// (FLAG_FRIEND) "{idx=<idx>,part=<part>}" under the wait overlay, the id as received. False, and
// nothing sent, for any other flag or an id that is no number.
bool sendOthersEquipDetail(int flag, const Value& idx, int part);

// CMD_ITEM_DETAIL "{ItemID=<id>,count=<n>}" under the wait overlay: the detail of an item not (yet) the
// player's, with the number of pieces on offer. False, and nothing sent, when either is no number.
bool askItemDetail(const Value& itemId, const Value& count);

// The workshop's enhancement: CMD_EQUIP_UPGRADE_QUERY (the next level and its costs) and
// CMD_EQUIP_UPGRADE (one attempt), "{ItemID=<id>}" without the wait overlay.
bool sendEquipUpgradeQuery(const Value& itemId);
bool sendEquipUpgrade(const Value& itemId);

// The workshop's stone combining: CMD_ITEM_UNION_LIST "{}" (the counts by step) and CMD_ITEM_UNION
// "{item =<step>,count =<n>}", both without the wait overlay.
void sendItemUnionList();
void sendItemUnion(int step, long long count);
// The workshop's drug making, without the wait overlay: CMD_MAKE_DRUG_LIST "{}", and
// CMD_MAKE_DRUG_FORMULA / CMD_MAKE_DRUG "{value=<recipe>}" (false, nothing sent, for a value that is
// no number).
void sendMakeDrugList();
bool sendMakeDrugFormula(const Value& recipe);
bool sendMakeDrug(const Value& recipe);
// The workshop's attribute re-roll, all without the wait overlay: CMD_REFRESH_QUERY "{itemid=<id>}"
// (the key in lower case), CMD_EQUIP_REFRESH "{ItemID=<id>}" or, the master re-roll,
// "{ItemID=<id>,kind=1}", and CMD_EQUIP_REFRESH_SAVE "{ItemID=<id>}".
bool sendRefreshQuery(const Value& itemId);
bool sendEquipRefresh(const Value& itemId, bool master);
bool sendEquipRefreshSave(const Value& itemId);
