// The shop: eight lots drawn from a small catalogue, bought with gold or silver at their discount, a
// refresh that costs gold, and the money exchange (the day's first free, then gold for silver, as
// many a day as the VIP level allows). A purchase goes out as CMD_BASE_CHANGED with the purse left,
// then the CMD_SHOP_BUY reply; a refused one is answered with a hint and a reply with result 0. The
// world keeps no clock: every list says the goods change in SHOP_PERIOD seconds.
#include <algorithm>
#include <string>

#include "app/common/cmd.h"
#include "world/Subsystems.h"
#include "world/World.h"

namespace devserver {

namespace {

constexpr int LOTS = 8;
constexpr long long ALL_GOODS = 9;  // the buy-all id
constexpr long long SHOP_PERIOD = 7200;
constexpr long long REFRESH_GOLD = 20;
constexpr long long EXCHANGE_GOLD = 10;
constexpr long long EXCHANGE_SILVER = 5000;
constexpr long long EXCHANGES_BASE = 5;
constexpr long long EXCHANGES_PER_VIP = 2;

constexpr const char* NO_GOLD = "元宝不足";
constexpr const char* NO_SILVER = "银两不足";
constexpr const char* NO_GOODS = "该商品已售出";
constexpr const char* NO_EXCHANGES = "今日兑换次数已用完";

struct catalogueEntry {
  const char* name;
  int image, border, price, count, discount, gold, itemId;
};

constexpr catalogueEntry CATALOGUE[] = {
    {"金创药", 101, 2, 50, 5, 8, 0, 9001},   {"大还丹", 102, 4, 30, 1, 10, 1, 9002},
    {"玄铁", 103, 3, 200, 3, 7, 0, 9003},    {"经验丹", 104, 2, 12, 10, 10, 1, 9004},
    {"强化石", 105, 5, 80, 2, 9, 0, 9005},   {"洗髓丹", 106, 6, 100, 1, 5, 1, 9006},
    {"天山雪莲", 107, 4, 600, 1, 10, 0, 9007}, {"乌金丝", 108, 3, 45, 4, 8, 0, 9008},
    {"九转丹", 109, 5, 60, 2, 8, 1, 9009},   {"精铁", 110, 2, 20, 10, 10, 0, 9010},
};

long long lotPrice(const Value& lot) {
  return lot["price"].asInt64(0) * lot["Count"].asInt64(0) * lot["discount"].asInt64(10) / 10;
}

// Eight lots by slot ("item1" .. "item8"), goods ids going on from the last ones given (never 9).
void drawGoods(World& world, WorldPlayer& player) {
  Value goods = Value::table();
  long long next = std::max<long long>(player.shop["nextIdx"].asInt64(100), 100);
  constexpr int SIZE = static_cast<int>(std::size(CATALOGUE));
  const int first = static_cast<int>(world.random()() % SIZE);
  for (int slot = 1; slot <= LOTS; ++slot) {
    const catalogueEntry& c = CATALOGUE[(first + slot - 1) % SIZE];
    Value lot = Value::table();
    lot.set("idx", Value(next++));
    lot.set("name", Value(c.name));
    lot.set("discount", Value(c.discount));
    lot.set("ImageIdx", Value(c.image));
    lot.set("bordercolor", Value(c.border));
    lot.set("price", Value(c.price));
    lot.set("Count", Value(c.count));
    lot.set("gold", Value(c.gold));
    lot.set("ItemID", Value(c.itemId));
    goods.set("item" + std::to_string(slot), lot);
  }
  player.goods = std::move(goods);
  player.shop.set("nextIdx", Value(next));
}

Value fullList(const WorldPlayer& player) {
  Value list = player.goods;
  list.set("NextTime", Value(SHOP_PERIOD));
  return list;
}

void shopList(World& world, const World::request& r, World::outbox& out) {
  if (r.player.goods.fieldCount() == 0 && !r.player.shop["drawn"].flag()) {
    drawGoods(world, r.player);
    r.player.shop.set("drawn", Value(1));
  }
  // The client keeps the goods for the run: after the first list it hears only the time.
  if (r.player.shop["listed"].flag()) {
    Value time = Value::table();
    time.set("NextTime", Value(SHOP_PERIOD));
    out.reply(CMD_SHOP_LIST, time);
    return;
  }
  r.player.shop.set("listed", Value(1));
  out.reply(CMD_SHOP_LIST, fullList(r.player));
}

void shopRefresh(World& world, const World::request& r, World::outbox& out) {
  const long long gold = r.player.character["gold"].asInt64(0);
  if (gold < REFRESH_GOLD) {
    hint(out, NO_GOLD);
    return;
  }
  setMoney(r.player, "gold", gold - REFRESH_GOLD, out);
  drawGoods(world, r.player);
  r.player.shop.set("listed", Value(1));
  out.reply(CMD_SHOP_LIST, fullList(r.player));
}

Value buyReply(int result, const Value& id) {
  Value body = Value::table();
  body.set("result", Value(result));
  body.set("id", id);
  return body;
}

// Buys the lot under `key` when the purse allows: the purse changes and the lot leaves the goods.
// False, with nothing changed, when it does not.
bool buyLot(WorldPlayer& player, const std::string& key, World::outbox& out, const char** refusal) {
  const Value lot = player.goods[key];
  const long long cost = lotPrice(lot);
  const char* purse = lot["gold"].flag() ? "gold" : "silver";
  const long long have = player.character[purse].asInt64(0);
  if (cost < 0 || have < cost) {
    *refusal = lot["gold"].flag() ? NO_GOLD : NO_SILVER;
    return false;
  }
  setMoney(player, purse, have - cost, out);
  player.goods.erase(key);
  out.reply(CMD_SHOP_BUY, buyReply(1, lot["idx"]));
  return true;
}

void shopBuy(World&, const World::request& r, World::outbox& out) {
  const Value& id = r.data["id"];
  const char* refusal = NO_GOODS;
  if (id.isNumber() && id.asInt64(0) == ALL_GOODS) {
    std::vector<std::string> keys;
    for (const Value::Field& f : r.player.goods.fields()) keys.emplace_back(f.key.textView());
    bool any = false;
    for (const std::string& key : keys) any = buyLot(r.player, key, out, &refusal) || any;
    if (!any) {
      hint(out, refusal);
      out.reply(CMD_SHOP_BUY, buyReply(0, id));
    }
    return;
  }
  for (const Value::Field& f : r.player.goods.fields()) {
    if (!(f.value["idx"] == id)) continue;
    const std::string key(f.key.textView());
    if (!buyLot(r.player, key, out, &refusal)) {
      hint(out, refusal);
      out.reply(CMD_SHOP_BUY, buyReply(0, id));
    }
    return;
  }
  hint(out, NO_GOODS);
  out.reply(CMD_SHOP_BUY, buyReply(0, id));
}

void shopExchange(World&, const World::request& r, World::outbox& out) {
  WorldPlayer& p = r.player;
  const long long vip = p.character["viplevel"].asInt64(0);
  const long long allowance = EXCHANGES_BASE + EXCHANGES_PER_VIP * std::max<long long>(vip, 0);
  long long count = p.shop["exchange_count"].asInt64(0);
  long long gold = p.character["gold"].asInt64(0), silver = p.character["silver"].asInt64(0);
  const bool all = r.data["all"].asInt64(0) == 1;
  const long long before = count;
  const char* refusal = nullptr;
  do {
    if (count >= allowance) {
      refusal = NO_EXCHANGES;
      break;
    }
    const long long cost = count == 0 ? 0 : EXCHANGE_GOLD;
    if (gold < cost) {
      refusal = NO_GOLD;
      break;
    }
    gold -= cost;
    silver += EXCHANGE_SILVER;
    ++count;
  } while (all);
  if (count > before) {
    p.character.set("gold", Value(gold));
    p.character.set("silver", Value(silver));
    Value base = Value::table();
    base.set("gold", Value(gold));
    base.set("silver", Value(silver));
    out.change(CMD_BASE_CHANGED, base);
    p.shop.set("exchange_count", Value(count));
    if (before == 0) {
      Value red = Value::table();
      red.set("name", Value("shop_exchange_money"));
      red.set("enable", Value(0));
      out.change(CMD_RED_POINTS, red);
    }
  } else if (refusal) {
    hint(out, refusal);
  }
  Value record = Value::table();
  record.set("exchange_count", Value(count));
  record.set("max_exchange_count", Value(allowance));
  record.set("vipLevel", Value(vip));
  out.reply(CMD_SHOP_EXCHANGE_MONEY, record);
}

}  // namespace

void addShopWorld(World& world) {
  world.on(CMD_SHOP_LIST, shopList);
  world.on(CMD_SHOP_REFRESH, shopRefresh);
  world.on(CMD_SHOP_BUY, shopBuy);
  world.on(CMD_SHOP_EXCHANGE_MONEY, shopExchange);
}

}  // namespace devserver
