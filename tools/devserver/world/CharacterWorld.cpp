// The character's items: the worn list and the bag as the lists carry them, each item's detail, the
// lock, taking off and putting on, selling, breaking up and using a stack, the workshop's enhancement
// and attribute re-roll. Every change is sent as the list message the client applies (CMD_EQUIP_DEL,
// CMD_EQUIP_ADD, CMD_ITEM_DEL, CMD_ITEM_ADD, CMD_BASE_CHANGED, CMD_RED_POINTS) before the command's own
// answer. What a real server refuses is refused here with no answer at all: an item the player does not
// have, a locked item sold or broken up, something that is no equipment put on, a stack that cannot be
// used, an enhancement or a re-roll without its stones and money.
#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/common/cmd.h"
#include "app/common/constants.h"
#include "app/data/playerData.h"
#include "engine/core/Logger.h"
#include "world/Subsystems.h"
#include "world/World.h"

namespace devserver {

namespace {

// The fields an item has in the lists; everything else of a record is its detail.
constexpr const char* LIST_FIELDS[] = {"ItemID", "SortIdx", "ImageIdx", "bordercolor", "Count",
                                       "Lock",   "type",    "level",    "particle"};

bool isListField(std::string_view key) {
  return std::any_of(std::begin(LIST_FIELDS), std::end(LIST_FIELDS), [&](const char* f) { return key == f; });
}

std::string bagKey(const Value& id) {
  return "item" + id.asString();
}

std::optional<long long> idOf(const Value& v) {
  if (!v.isNumber()) return std::nullopt;
  const double n = v.asNumber();
  if (n != static_cast<double>(static_cast<long long>(n)) || n <= 0) return std::nullopt;
  return v.asInt64();
}

// Splits a whole record into its list record and its detail.
void split(const Value& whole, Value& list, Value& detail) {
  list = Value::table();
  detail = Value::table();
  for (const Value::Field& f : whole.fields()) {
    if (!f.key.isString()) continue;
    (isListField(f.key.textView()) ? list : detail).set(f.key.textView(), f.value);
  }
}

// The list record and the detail together, as the detail replies carry them.
Value detailOf(const WorldPlayer& p, const Value& list) {
  Value whole = list;
  for (const Value::Field& f : p.itemDetails[bagKey(list["ItemID"])].fields())
    if (f.key.isString() && !whole.has(f.key.textView())) whole.set(f.key.textView(), f.value);
  return whole;
}

// The worn slot holding item `id`, or nothing.
std::optional<std::string> wornSlotOf(const WorldPlayer& p, long long id) {
  for (const Value::Field& f : p.worn.fields())
    if (f.key.isString() && idOf(f.value["ItemID"]) == id) return std::string(f.key.textView());
  return std::nullopt;
}

Value* bagItem(WorldPlayer& p, long long id) {
  Value* item = p.bag.find("item" + std::to_string(id));
  return item && item->isTable() ? item : nullptr;
}

Value idBody(const char* key, const Value& id) {
  Value body = Value::table();
  body.set(key, id);
  return body;
}

void removeFromBag(WorldPlayer& p, const Value& id, World::outbox& out) {
  p.bag.erase(bagKey(id));
  out.change(CMD_ITEM_DEL, idBody("ItemID", id));
}

void addToBag(WorldPlayer& p, const Value& item, World::outbox& out) {
  p.bag.set(bagKey(item["ItemID"]), item);
  out.change(CMD_ITEM_ADD, item);
}

void equipList(World&, const World::request& r, World::outbox& out) {
  out.reply(CMD_EQUIP_LIST, r.player.worn);
}

void itemList(World&, const World::request& r, World::outbox& out) {
  out.reply(CMD_ITEM_LIST, r.player.bag);
}

void equipDetail(World&, const World::request& r, World::outbox& out) {
  const std::optional<long long> id = idOf(r.data["ItemID"]);
  if (!id) return;
  const std::optional<std::string> slot = wornSlotOf(r.player, *id);
  if (!slot) return;
  out.reply(CMD_EQUIP_DETAIL, detailOf(r.player, r.player.worn[*slot]));
}

// The detail of a bag item. A request with a count asks for a template item (a reward's icon), which
// is not the bag's.
void itemDetail(World& world, const World::request& r, World::outbox& out) {
  if (r.data.has("count")) {
    // A template item: its whole record and the count asked about.
    const Value& item = world.templateItem(r.data["ItemID"]);
    if (!r.data["ItemID"].isNumber() || !item.isTable() || item.fieldCount() == 0) return;
    Value reply = item;
    reply.set("Count", r.data["count"]);
    out.reply(CMD_ITEM_DETAIL_EXT, reply);
    return;
  }
  const std::optional<long long> id = idOf(r.data["ItemID"]);
  if (!id) return;
  if (const Value* item = bagItem(r.player, *id)) out.reply(CMD_ITEM_DETAIL, detailOf(r.player, *item));
}

// Another player's worn item, answered with the command it was asked with.
void othersEquipDetail(World& world, const World::request& r, World::outbox& out, std::uint32_t msg) {
  const Value& idx = r.data["idx"];
  const Value& part = r.data["part"];
  if (!idx.isNumber() || !part.isNumber()) return;
  const Value& item = world.othersItem(idx, part);
  if (item.isTable() && item.fieldCount() > 0) out.reply(msg, item);
}

void itemLock(World&, const World::request& r, World::outbox& out) {
  const std::optional<long long> id = idOf(r.data["itemid"]);
  const int kind = r.data["kind"].asInt(0);
  const Value& lock = r.data["lock"];
  if (!id || !lock.isNumber() || (lock.asNumber() != 0 && lock.asNumber() != 1)) return;
  Value* item = nullptr;
  if (kind == 1) {
    item = bagItem(r.player, *id);
  } else if (kind == 2) {
    if (const std::optional<std::string> slot = wornSlotOf(r.player, *id)) item = r.player.worn.find(*slot);
  }
  if (!item) return;
  item->set("Lock", Value(lock.asInt()));
  Value reply = Value::table();
  reply.set("itemid", r.data["itemid"]);
  reply.set("kind", Value(kind));
  reply.set("lock", Value(lock.asInt()));
  out.reply(CMD_ITEM_LOCK, reply);
}

// The bag's marker of equipment: on when a piece came into the bag by a take-off, off once one is
// put on.
void bagMarker(bool on, World::outbox& out) {
  Value marker = Value::table();
  marker.set("name", Value("bag_equip"));
  marker.set("enable", Value(on ? 1 : 0));
  out.change(CMD_RED_POINTS, marker);
}

void equipTakeoff(World&, const World::request& r, World::outbox& out) {
  const std::optional<long long> id = idOf(r.data["ItemID"]);
  if (!id) return;
  const std::optional<std::string> slot = wornSlotOf(r.player, *id);
  if (!slot) return;
  const Value item = r.player.worn[*slot];
  r.player.worn.set(*slot, Value::table());
  out.change(CMD_EQUIP_DEL, idBody("ItemID", item["ItemID"]));
  addToBag(r.player, item, out);
  bagMarker(true, out);
}

void itemEquip(World&, const World::request& r, World::outbox& out) {
  const std::optional<long long> id = idOf(r.data["ItemID"]);
  if (!id) return;
  Value* found = bagItem(r.player, *id);
  if (!found) return;
  const Value item = *found;
  const char* slot = playerData::slotName(item["type"].asInt(0));
  if (!slot) return;  // no equipment
  removeFromBag(r.player, item["ItemID"], out);
  const Value old = r.player.worn[slot];
  if (idOf(old["ItemID"])) {
    out.change(CMD_EQUIP_DEL, idBody("ItemID", old["ItemID"]));
    addToBag(r.player, old, out);
  }
  r.player.worn.set(slot, item);
  out.change(CMD_EQUIP_ADD, item);
  bagMarker(false, out);
}

// Selling and breaking up ask nothing on the client, so a locked item is what protects it here.
void itemSell(World&, const World::request& r, World::outbox& out) {
  const std::optional<long long> id = idOf(r.data["ItemID"]);
  if (!id) return;
  const Value* found = bagItem(r.player, *id);
  if (!found || (*found)["Lock"].flag()) return;
  const Value item = *found;
  const long long count = std::max<long long>(1, item["Count"].asInt64(1));
  const long long price = detailOf(r.player, item)["price"].asInt64(0);
  r.player.itemDetails.erase(bagKey(item["ItemID"]));
  removeFromBag(r.player, item["ItemID"], out);
  const long long silver = r.player.character["silver"].asInt64(0) + price * count;
  r.player.character.set("silver", Value(silver));
  Value change = Value::table();
  change.set("silver", Value(silver));
  out.change(CMD_BASE_CHANGED, change);
}

// Breaking up a piece of equipment gives one enhancement stone.
void itemBroke(World&, const World::request& r, World::outbox& out) {
  const std::optional<long long> id = idOf(r.data["ItemID"]);
  if (!id) return;
  const Value* found = bagItem(r.player, *id);
  if (!found || (*found)["Lock"].flag() || !(*found).has("type")) return;
  const Value item = *found;
  r.player.itemDetails.erase(bagKey(item["ItemID"]));
  removeFromBag(r.player, item["ItemID"], out);
  const int stone = TABLE_STONE["强化石"];
  for (const Value::Field& f : r.player.bag.fields()) {
    if (f.value["SortIdx"].asInt(0) != stone || f.value.has("type")) continue;
    Value more = f.value;
    more.set("Count", Value(more["Count"].asInt64(1) + 1));
    addToBag(r.player, more, out);
    return;
  }
  Value fresh = Value::table();
  fresh.set("ItemID", Value(r.player.nextItemId++));
  fresh.set("SortIdx", Value(stone));
  fresh.set("ImageIdx", Value(101));
  fresh.set("bordercolor", Value(2));
  fresh.set("Count", Value(1));
  fresh.set("Lock", Value(0));
  r.player.itemDetails.set(bagKey(fresh["ItemID"]),
                           Value::table().set("short", Value("强化石")).set("price", Value(100)));
  addToBag(r.player, fresh, out);
}

// Using some of a stack that its detail marks usable (CanUse): the stack shrinks (CMD_ITEM_ADD) or
// goes (CMD_ITEM_DEL), each one used adds the detail's `gives` to the character ({silver=1000}: a
// pouch; CMD_BASE_CHANGED with the new figures), and a hint names what was used. A count that is no
// whole number from 1 to the stack's, equipment, or an item that cannot be used: no answer.
void itemUse(World&, const World::request& r, World::outbox& out) {
  const std::optional<long long> id = idOf(r.data["ItemID"]);
  const std::optional<long long> count = idOf(r.data["count"]);
  if (!id || !count) return;
  const Value* found = bagItem(r.player, *id);
  if (!found || found->has("type")) return;
  const Value item = *found;
  const Value detail = detailOf(r.player, item);
  const long long stack = item["Count"].asInt64(1);
  if (!detail.has("CanUse") || *count > stack) return;
  if (*count == stack) {
    r.player.itemDetails.erase(bagKey(item["ItemID"]));
    removeFromBag(r.player, item["ItemID"], out);
  } else {
    Value rest = item;
    rest.set("Count", Value(stack - *count));
    addToBag(r.player, rest, out);
  }
  Value change = Value::table();
  for (const Value::Field& f : detail["gives"].fields()) {
    if (!f.key.isString() || !f.value.isNumber()) continue;
    const long long now = r.player.character[f.key.textView()].asInt64(0) + f.value.asInt64(0) * *count;
    r.player.character.set(f.key.textView(), Value(now));
    change.set(f.key.textView(), Value(now));
  }
  if (change.fieldCount() > 0) out.change(CMD_BASE_CHANGED, change);
  Value hint = Value::table();
  hint.set("message", Value("使用了 " + detail["short"].asString("物品") + " ×" + std::to_string(*count)));
  out.change(CMD_HINT_WINDOW, hint);
}


// The enhancement. An attempt at level n costs 1 + n / 6 enhancement stones and 500 x (n + 1) silver;
// each failed one adds 20 luck (`exp`), and the attempt whose luck would reach the level's dividend
// (50 + 20 x stars) succeeds: one level more, the main value 5 higher, the luck back to 0. Nothing
// above level 47; without the stones or the silver, no answer.
constexpr int TOP_LEVEL = 47;
constexpr int LUCK_STEP = 20;
constexpr int MAIN_STEP = 5;
constexpr const char* STONE_NAME = "强化石";
constexpr const char* SILVER_NAME = "银两";

long long stonesFor(int level) {
  return 1 + level / 6;
}
long long silverFor(int level) {
  return 500LL * (level + 1);
}

Value costOf(const char* name, long long count) {
  Value cost = Value::table();
  cost.set("name", Value(name));
  cost.set("count", Value(count));
  return cost;
}

// The stones of kind `name` in the bag (stacks of material, not equipment).
long long stonesInBag(const WorldPlayer& p, const char* name = STONE_NAME) {
  long long sum = 0;
  for (const Value::Field& f : p.bag.fields())
    if (f.value["SortIdx"].asInt(0) == TABLE_STONE[name] && !f.value.has("type"))
      sum += f.value["Count"].asInt64(1);
  return sum;
}

// Takes `count` stones of kind `name` from the bag's stacks, each change sent as the bag's list message.
void takeStones(WorldPlayer& p, long long count, World::outbox& out, const char* name = STONE_NAME) {
  std::vector<Value> stacks;
  for (const Value::Field& f : p.bag.fields())
    if (f.value["SortIdx"].asInt(0) == TABLE_STONE[name] && !f.value.has("type")) stacks.push_back(f.value);
  for (Value stack : stacks) {
    if (count <= 0) return;
    const long long have = stack["Count"].asInt64(1);
    const long long used = std::min(have, count);
    count -= used;
    if (used == have) {
      p.itemDetails.erase(bagKey(stack["ItemID"]));
      removeFromBag(p, stack["ItemID"], out);
    } else {
      stack.set("Count", Value(have - used));
      addToBag(p, stack, out);
    }
  }
}

void equipUpgradeQuery(World&, const World::request& r, World::outbox& out) {
  const std::optional<long long> id = idOf(r.data["ItemID"]);
  if (!id) return;
  const std::optional<std::string> slot = wornSlotOf(r.player, *id);
  if (!slot) return;
  const Value whole = detailOf(r.player, r.player.worn[*slot]);
  const int level = whole["level"].asInt(0);
  Value reply = Value::table();
  reply.set("ItemID", whole["ItemID"]);
  // The next level's main value; the client raises the level itself.
  if (whole["main"].isTable()) {
    Value main = whole["main"];
    main.set("value", Value(main["value"].asInt64(0) + MAIN_STEP));
    reply.set("main", main);
  }
  reply.set("bill", costOf(STONE_NAME, stonesFor(level)));
  reply.set("money", costOf(SILVER_NAME, silverFor(level)));
  out.reply(CMD_EQUIP_UPGRADE_QUERY, reply);
}

void equipUpgrade(World&, const World::request& r, World::outbox& out) {
  const std::optional<long long> id = idOf(r.data["ItemID"]);
  if (!id) return;
  const std::optional<std::string> slot = wornSlotOf(r.player, *id);
  if (!slot) return;
  WorldPlayer& p = r.player;
  Value list = p.worn[*slot];
  const int level = list["level"].asInt(0);
  if (level >= TOP_LEVEL) return;
  const long long silver = p.character["silver"].asInt64(0);
  if (stonesInBag(p) < stonesFor(level) || silver < silverFor(level)) return;
  takeStones(p, stonesFor(level), out);
  p.character.set("silver", Value(silver - silverFor(level)));
  Value change = Value::table();
  change.set("silver", Value(silver - silverFor(level)));
  out.change(CMD_BASE_CHANGED, change);

  Value detail = p.itemDetails[bagKey(list["ItemID"])];
  if (!detail.isTable()) detail = Value::table();
  const long long luck = detail["exp"].asInt64(0) + LUCK_STEP;
  const bool success = luck >= playerData::getLuckDividend(level);
  if (success) {
    list.set("level", Value(level + 1));
    p.worn.set(*slot, list);
    detail.set("exp", Value(0));
    if (detail["main"].isTable()) {
      Value main = detail["main"];
      main.set("value", Value(main["value"].asInt64(0) + MAIN_STEP));
      detail.set("main", main);
    }
  } else {
    detail.set("exp", Value(luck));
  }
  p.itemDetails.set(bagKey(list["ItemID"]), detail);
  Value reply = detailOf(p, p.worn[*slot]);
  reply.set("success", Value(success ? 1 : 0));
  out.reply(CMD_EQUIP_DETAIL, reply);
}

// The attribute re-roll. A master re-roll costs 2 re-roll stones and 25 gold, a normal one 1 stone and
// 1250 silver; without them, or for an item not worn or without its four extra values, there is no
// answer. The costs go out first; then the proposal: each extra value changes by a number drawn from
// the world's seeded generator (-1 to +4 for a master re-roll, -3 to +3 for a normal one, never below
// 0), and the quality moves one step the way the sum went. The proposal is kept until a save applies
// it (a full detail answers) or the next re-roll replaces it; a save without one has no answer.
constexpr const char* REROLL_STONE = "洗炼石";
constexpr const char* EXTRAS[] = {"ext1", "ext2", "ext3", "ext4"};
struct rerollKind {
  long long stones;
  const char* currency;
  long long price;
  int lowest, highest;
};
constexpr rerollKind MASTER_REROLL{2, "gold", 25, -1, 4};
constexpr rerollKind NORMAL_REROLL{1, "silver", 1250, -3, 3};

void equipRefresh(World& world, const World::request& r, World::outbox& out) {
  const std::optional<long long> id = idOf(r.data["ItemID"]);
  if (!id) return;
  const std::optional<std::string> slot = wornSlotOf(r.player, *id);
  if (!slot) return;
  WorldPlayer& p = r.player;
  const Value whole = detailOf(p, p.worn[*slot]);
  for (const char* key : EXTRAS)
    if (!whole[key]["value"].isNumber()) return;
  const rerollKind& kind = r.data["kind"].asInt(0) == 1 ? MASTER_REROLL : NORMAL_REROLL;
  const long long money = p.character[kind.currency].asInt64(0);
  if (stonesInBag(p, REROLL_STONE) < kind.stones || money < kind.price) return;
  takeStones(p, kind.stones, out, REROLL_STONE);
  p.character.set(kind.currency, Value(money - kind.price));
  Value change = Value::table();
  change.set(kind.currency, Value(money - kind.price));
  out.change(CMD_BASE_CHANGED, change);

  Value reply = Value::table();
  reply.set("itemid", whole["ItemID"]);
  Value proposal = Value::table();
  long long sum = 0;
  for (const char* key : EXTRAS) {
    const long long saved = whole[key]["value"].asInt64(0);
    const long long span = kind.highest - kind.lowest + 1;
    const long long drawn = kind.lowest + static_cast<long long>(world.random()() % static_cast<std::uint64_t>(span));
    const long long moved = std::max(drawn, -saved);
    sum += moved;
    reply.set(key, Value(moved));
    proposal.set(key, Value(saved + moved));
  }
  const Value& quality = whole["particle"];
  if (quality["max_value"].isNumber()) {
    const long long most = quality["max_value"].asInt64(0);
    const long long step = sum > 0 ? 1 : sum < 0 ? -1 : 0;
    Value particle = Value::table();
    particle.set("value", Value(std::clamp(quality["value"].asInt64(0) + step, 0LL, most)));
    particle.set("max_value", Value(most));
    reply.set("particle", particle);
    proposal.set("particle", particle);
  }
  p.rerolls.set(bagKey(whole["ItemID"]), proposal);
  out.reply(CMD_EQUIP_REFRESH, reply);
}

void equipRefreshSave(World&, const World::request& r, World::outbox& out) {
  const std::optional<long long> id = idOf(r.data["ItemID"]);
  if (!id) return;
  const std::optional<std::string> slot = wornSlotOf(r.player, *id);
  if (!slot) return;
  WorldPlayer& p = r.player;
  Value list = p.worn[*slot];
  const std::string key = bagKey(list["ItemID"]);
  const Value proposal = p.rerolls[key];
  if (!proposal.isTable() || proposal.fieldCount() == 0) return;
  p.rerolls.erase(key);
  Value detail = p.itemDetails[key];
  for (const char* ext : EXTRAS) {
    Value extra = detail[ext];
    if (!extra.isTable() || !proposal[ext].isNumber()) continue;
    extra.set("value", proposal[ext]);
    detail.set(ext, extra);
  }
  p.itemDetails.set(key, detail);
  if (proposal["particle"].isTable()) {
    list.set("particle", proposal["particle"]);
    p.worn.set(*slot, list);
  }
  out.reply(CMD_EQUIP_DETAIL, detailOf(p, p.worn[*slot]));
}

}  // namespace

void giveStartItems(WorldPlayer& p, const Value& worn, const Value& bag) {
  long long highest = 0;
  auto take = [&](const Value& whole, Value& list) {
    Value detail;
    split(whole, list, detail);
    if (const std::optional<long long> id = idOf(list["ItemID"])) {
      highest = std::max(highest, *id);
      if (detail.fieldCount() > 0) p.itemDetails.set(bagKey(list["ItemID"]), detail);
    }
  };
  for (const Value::Field& f : worn.fields()) {
    if (!f.key.isString()) continue;
    Value list = Value::table();
    if (f.value.fieldCount() > 0) take(f.value, list);
    p.worn.set(f.key.textView(), list);
  }
  for (const Value& whole : bag.entries()) {
    Value list;
    take(whole, list);
    if (idOf(list["ItemID"])) p.bag.set(bagKey(list["ItemID"]), list);
  }
  p.nextItemId = std::max(p.nextItemId, highest + 1);
}

void setStackCount(WorldPlayer& p, const Value& item, long long count, World::outbox& out) {
  if (count <= 0) {
    p.itemDetails.erase(bagKey(item["ItemID"]));
    removeFromBag(p, item["ItemID"], out);
    return;
  }
  Value stack = item;
  stack.set("Count", Value(count));
  addToBag(p, stack, out);
}

void putInBag(WorldPlayer& p, const Value& whole, World::outbox& out) {
  Value list, detail;
  split(whole, list, detail);
  p.itemDetails.set(bagKey(list["ItemID"]), detail);
  addToBag(p, list, out);
}

void addCharacterWorld(World& world) {
  world.on(CMD_EQUIP_LIST, equipList);
  world.on(CMD_ITEM_LIST, itemList);
  world.on(CMD_EQUIP_DETAIL, equipDetail);
  world.on(CMD_ITEM_DETAIL, itemDetail);
  world.on(CMD_ITEM_LOCK, itemLock);
  world.on(CMD_EQUIP_TAKEOFF, equipTakeoff);
  world.on(CMD_ITEM_EQUIP, itemEquip);
  world.on(CMD_ITEM_SELL, itemSell);
  world.on(CMD_ITEM_BROKE, itemBroke);
  world.on(CMD_ITEM_USE, itemUse);
  world.on(CMD_EQUIP_UPGRADE_QUERY, equipUpgradeQuery);
  world.on(CMD_EQUIP_UPGRADE, equipUpgrade);
  // CMD_REFRESH_QUERY has no answer: the re-roll page asks it and reads nothing back.
  world.on(CMD_EQUIP_REFRESH, equipRefresh);
  world.on(CMD_EQUIP_REFRESH_SAVE, equipRefreshSave);
  world.on(CMD_RANK_EQUIP_DETAIL, [](World& w, const World::request& r, World::outbox& out) {
    othersEquipDetail(w, r, out, CMD_RANK_EQUIP_DETAIL);
  });
  world.on(CMD_PLAYER_EQUIP_DETAIL, [](World& w, const World::request& r, World::outbox& out) {
    othersEquipDetail(w, r, out, CMD_PLAYER_EQUIP_DETAIL);
  });
}

}  // namespace devserver
