// Top-ups: the eight offers of the recharge screen, a payment order for one of them, and the VIP
// record. There is no channel here to take the money: with the scenario's `paysandbox on` the world
// plays the channel's confirmation itself, a second after the order, crediting the gold (ten ingots a
// yuan), the cumulative top-up and the VIP level it gives, and telling the client the way a game
// server does (CMD_BASE_CHANGED, then CMD_RECHARGE_SUCCESS). With the sandbox off an order is only
// handed out. The world keeps per player, in `recharge`: `sum` (yuan topped up), `first` (the
// first-recharge gift: 0 not yet topped up, 1 claimable, 2 claimed) and the count of orders issued.
#include <algorithm>
#include <array>
#include <string>

#include "app/common/cmd.h"
#include "world/Subsystems.h"
#include "world/World.h"

namespace devserver {

namespace {

struct offerEntry {
  int rmb;
  bool marked;  // the offer's "double" marker
};

constexpr offerEntry OFFERS[] = {{6, false},   {12, false},  {30, false},  {50, false},
                                 {98, false},  {198, true},  {328, true},  {648, true}};
constexpr long long GOLD_PER_YUAN = 10;
constexpr double CONFIRM_SECONDS = 1;
// The cumulative top-up that takes a player from level L to L + 1 (L = 1..14).
constexpr std::array<long long, 14> NEXT_LEVEL{30,   100,  250,   450,   750,   1000,  1500,
                                               2500, 4000, 7000, 11000, 16000, 22000, 30000};
// What a level-1 character of the scenario has topped up before the server ran.
constexpr long long LEVEL_ONE_SUM = 6;
constexpr const char* BAD_AMOUNT = "充值金额无效";

long long levelFor(long long sum) {
  if (sum <= 0) return 0;
  long long level = 1;
  for (long long mark : NEXT_LEVEL) level += sum >= mark ? 1 : 0;
  return std::min<long long>(level, 15);
}

// The recharge state, made on first use from the level the character record names.
Value& rechargeOf(WorldPlayer& p) {
  if (!p.recharge["sum"].isNumber()) {
    const long long level = std::clamp<long long>(p.character["viplevel"].asInt64(0), 0, 15);
    const long long sum = level == 0 ? 0 : level == 1 ? LEVEL_ONE_SUM : NEXT_LEVEL[static_cast<std::size_t>(level - 2)];
    p.recharge.set("sum", Value(sum));
    p.recharge.set("first", Value(sum > 0 ? 1 : 0));
    p.recharge.set("orders", Value(0));
  }
  return p.recharge;
}

void rechargeList(World&, const World::request&, World::outbox& out) {
  Value list = Value::table();
  int n = 0;
  for (const offerEntry& o : OFFERS) {
    ++n;
    Value item = Value::table();
    item.set("img", Value("recharge_" + std::to_string(n)));
    item.set("min_img", Value("recharge_gold"));
    item.set("caption", Value(std::to_string(o.rmb * GOLD_PER_YUAN) + "金锭"));
    item.set("rmb", Value(o.rmb));
    item.set("db", Value(o.marked ? 1 : 0));
    list.set("item" + std::to_string(n), item);
  }
  out.reply(CMD_RECHARGE_LIST, list);
}

void rechargeRmb(World& w, const World::request& r, World::outbox& out) {
  const Value& amount = r.data["rmb"];
  const offerEntry* offer = nullptr;
  for (const offerEntry& o : OFFERS)
    if (amount.isNumber() && amount.asNumber(0) == o.rmb) offer = &o;
  if (!offer) {
    Value hint = Value::table();
    hint.set("message", Value(BAD_AMOUNT));
    out.reply(CMD_HINT_WINDOW, hint);
    return;
  }
  Value& state = rechargeOf(r.player);
  const long long serial = state["orders"].asInt64(0) + 1;
  state.set("orders", Value(serial));
  const long long gold = offer->rmb * GOLD_PER_YUAN;
  std::string ext = std::to_string(serial);
  ext = "DEV" + std::string(ext.size() < 8 ? 8 - ext.size() : 0, '0') + ext;
  // What a channel's payment service is handed: the order, the product and the role.
  Value order = Value::table();
  order.set("EXT", Value(ext));
  order.set("Product_Id", Value("gold_" + std::to_string(offer->rmb)));
  order.set("Product_Name", Value(std::to_string(gold) + "金锭"));
  order.set("Product_Price", Value(offer->rmb));
  order.set("Product_Count", Value(1));
  order.set("Coin_Name", Value("金锭"));
  order.set("Coin_Rate", Value(GOLD_PER_YUAN));
  order.set("Role_Id", Value(r.player.account));
  order.set("Role_Name", r.player.character["short"]);
  order.set("Role_Grade", r.player.character["level"]);
  order.set("Server_Id", Value(static_cast<long long>(r.player.areaId)));
  out.reply(CMD_RECHARGE_RMB, order);
  if (!w.paySandbox()) return;

  // The sandbox confirms the payment: the world is credited now, the client hears it a moment later.
  const long long sum = state["sum"].asInt64(0) + offer->rmb;
  state.set("sum", Value(sum));
  const long long purse = r.player.character["gold"].asInt64(0) + gold;
  const long long level = std::max<long long>(levelFor(sum), r.player.character["viplevel"].asInt64(0));
  r.player.character.set("gold", Value(purse));
  r.player.character.set("viplevel", Value(level));
  Value base = Value::table();
  base.set("gold", Value(purse));
  base.set("viplevel", Value(level));
  out.after(CONFIRM_SECONDS, CMD_BASE_CHANGED, base);
  Value success = Value::table();
  success.set("value", Value(gold));
  out.after(CONFIRM_SECONDS, CMD_RECHARGE_SUCCESS, success);
  if (state["first"].asInt64(0) == 0) {
    state.set("first", Value(1));
    Value marker = Value::table();
    marker.set("name", Value("act_first_recharge"));
    marker.set("enable", Value(1));
    out.after(CONFIRM_SECONDS, CMD_RED_POINTS, marker);
  }
  // A top-up of the month card's price starts the month card.
  if (Value red = activityTopUp(r.player, offer->rmb); !red.isNil()) out.after(CONFIRM_SECONDS, CMD_RED_POINTS, red);
}

void vipQuery(World&, const World::request& r, World::outbox& out) {
  Value& state = rechargeOf(r.player);
  Value record = Value::table();
  record.set("viplevel", Value(r.player.character["viplevel"].asInt64(0)));
  record.set("sum_recharge", state["sum"]);
  out.reply(CMD_VIP_QUERY, record);
}

}  // namespace

void addPayWorld(World& world) {
  world.on(CMD_RECHARGE_LIST, rechargeList);
  world.on(CMD_RECHARGE_RMB, rechargeRmb);
  world.on(CMD_VIP_QUERY, vipQuery);
}

}  // namespace devserver
