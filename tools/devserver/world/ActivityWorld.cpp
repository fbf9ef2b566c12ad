// The activities of the activity lantern. The daily limited buy: three lines of goods for gold, each
// bought once. The month card: started by a top-up of 30 yuan, a reward a day while it runs (the world
// keeps no clock: one claim per card). The VIP welfare: twelve lines, line n for VIP level n, each
// claimed once by a player of that level or above. The gift code ABC123, once per account. Every
// refusal is a hint, and the answer tells the client the line's status as it stands, so a refused
// press can be pressed again. The red points of the three pages go out before each page's answer and
// with every change.
#include <string>

#include "app/common/cmd.h"
#include "world/Subsystems.h"
#include "world/World.h"

namespace devserver {

namespace {

constexpr long LIMIT_LINES = 3;
constexpr long VIP_LINES = 12;
constexpr long long CDKEY_GOLD = 50;
constexpr const char* CDKEY = "ABC123";

constexpr const char* NO_GOLD = "元宝不足";
constexpr const char* BOUGHT = "今日已购买";
constexpr const char* BUY_DONE = "购买成功";
constexpr const char* NO_CARD = "少侠尚未购买月卡";
constexpr const char* CLAIMED = "今日已领取";
constexpr const char* CLAIM_DONE = "领取成功";
constexpr const char* VIP_LOW = "VIP等级不足";
constexpr const char* CDKEY_DONE = "兑换成功，获得元宝50";
constexpr const char* CDKEY_USED = "该CDKEY已使用";
constexpr const char* CDKEY_UNKNOWN = "CDKEY无效";

struct rewardEntry {
  int itemId, image, border, count;
};

Value rewardOf(const rewardEntry& e) {
  Value r = Value::table();
  r.set("ItemID", Value(e.itemId));
  r.set("ImageIdx", Value(e.image));
  r.set("bordercolor", Value(e.border));
  r.set("Count", Value(e.count));
  return r;
}

struct limitLine {
  long long needgold;
  rewardEntry rewards[3];
  int count;
};

constexpr limitLine LIMIT[] = {
    {60, {{9001, 101, 2, 5}, {9004, 104, 2, 10}}, 2},
    {120, {{9005, 105, 5, 2}, {9003, 103, 3, 3}, {9008, 108, 3, 4}}, 3},
    {300, {{9007, 107, 4, 1}, {9006, 106, 6, 1}, {9009, 109, 5, 2}}, 3},
};

constexpr rewardEntry MONTH_REWARDS[] = {{9002, 102, 4, 1}, {9004, 104, 2, 20}, {9010, 111, 2, 10}};

// Line n of the VIP welfare: one to four rewards, more for higher levels.
Value vipRewards(long n) {
  constexpr rewardEntry POOL[] = {{9001, 101, 2, 10}, {9002, 102, 4, 2}, {9005, 105, 5, 3}, {9007, 107, 4, 1}};
  Value rewards = Value::table();
  const long count = 1 + (n - 1) / 3;  // lines 1-3: one, 4-6: two, 7-9: three, 10-12: four
  for (long k = 0; k < count && k < 4; ++k) {
    rewardEntry e = POOL[k];
    e.count *= static_cast<int>(n);
    rewards.set("item" + std::to_string(k + 1), rewardOf(e));
  }
  return rewards;
}

Value hint(const char* message) {
  Value body = Value::table();
  body.set("message", Value(message));
  return body;
}

Value redPoint(const char* name, bool on) {
  Value body = Value::table();
  body.set("name", Value(name));
  body.set("enable", Value(on ? 1 : 0));
  return body;
}

Value& state(WorldPlayer& p, const char* part) {
  if (!p.activity.has(part)) p.activity.set(part, Value::table());
  return *p.activity.find(part);
}

long long gold(const WorldPlayer& p) {
  return p.character["gold"].asInt64(0);
}

void setGold(WorldPlayer& p, long long value, World::outbox& out) {
  p.character.set("gold", Value(value));
  Value base = Value::table();
  base.set("gold", Value(value));
  out.change(CMD_BASE_CHANGED, base);
}

// ---- The daily limited buy

bool limitBought(WorldPlayer& p, long n) {
  return state(p, "limit")[std::to_string(n)].flag();
}

bool anyLimitLeft(WorldPlayer& p) {
  for (long n = 1; n <= LIMIT_LINES; ++n)
    if (!limitBought(p, n)) return true;
  return false;
}

void limitBuy(World&, const World::request& r, World::outbox& out) {
  Value reply = Value::table();
  for (long n = 1; n <= LIMIT_LINES; ++n) {
    const limitLine& l = LIMIT[n - 1];
    Value line = Value::table();
    line.set("enable", Value(limitBought(r.player, n) ? 0 : 1));
    line.set("needgold", Value(l.needgold));
    for (int k = 0; k < l.count; ++k) line.set("item" + std::to_string(k + 1), rewardOf(l.rewards[k]));
    reply.set("line" + std::to_string(n), line);
  }
  out.change(CMD_RED_POINTS, redPoint("act_limit_buy", anyLimitLeft(r.player)));
  out.reply(CMD_LIMIT_BUY, reply);
}

void limitBuyGet(World&, const World::request& r, World::outbox& out) {
  const Value& kind = r.data["kind"];
  const long n = kind.isNumber() ? static_cast<long>(kind.asInt64(0)) : 0;
  if (n < 1 || n > LIMIT_LINES || kind.asNumber(0) != static_cast<double>(n)) return;
  Value answer = Value::table();
  answer.set("idx", Value(n));
  if (limitBought(r.player, n)) {
    out.reply(CMD_HINT_WINDOW, hint(BOUGHT));
    answer.set("enable", Value(0));
    out.reply(CMD_LIMIT_BUY_GET, answer);
    return;
  }
  const long long price = LIMIT[n - 1].needgold;
  if (gold(r.player) < price) {
    out.reply(CMD_HINT_WINDOW, hint(NO_GOLD));
    answer.set("enable", Value(1));
    out.reply(CMD_LIMIT_BUY_GET, answer);
    return;
  }
  setGold(r.player, gold(r.player) - price, out);
  state(r.player, "limit").set(std::to_string(n), Value(1));
  out.change(CMD_RED_POINTS, redPoint("act_limit_buy", anyLimitLeft(r.player)));
  out.reply(CMD_HINT_WINDOW, hint(BUY_DONE));
  answer.set("enable", Value(0));
  out.reply(CMD_LIMIT_BUY_GET, answer);
}

// ---- The month card

int monthStatus(WorldPlayer& p) {
  Value& m = state(p, "month");
  if (m["days"].asInt64(0) <= 0) return 0;
  return m["claimed"].flag() ? 2 : 1;
}

void monthCard(World&, const World::request& r, World::outbox& out) {
  Value reply = Value::table();
  reply.set("remain", Value(state(r.player, "month")["days"].asInt64(0)));
  reply.set("enable", Value(monthStatus(r.player)));
  for (int k = 0; k < 3; ++k) reply.set("item" + std::to_string(k + 1), rewardOf(MONTH_REWARDS[k]));
  out.change(CMD_RED_POINTS, redPoint("act_month_gift", monthStatus(r.player) == 1));
  out.reply(CMD_MONTH_CARD, reply);
}

void monthCardGet(World&, const World::request& r, World::outbox& out) {
  const int status = monthStatus(r.player);
  if (status != 1) out.reply(CMD_HINT_WINDOW, hint(status == 0 ? NO_CARD : CLAIMED));
  if (status == 1) {
    state(r.player, "month").set("claimed", Value(1));
    out.change(CMD_RED_POINTS, redPoint("act_month_gift", false));
    out.reply(CMD_HINT_WINDOW, hint(CLAIM_DONE));
  }
  Value answer = Value::table();
  answer.set("enable", Value(monthStatus(r.player)));
  out.reply(CMD_MONTH_CARD, answer);
}

// ---- The VIP welfare

long vipLevel(const WorldPlayer& p) {
  return static_cast<long>(p.character["viplevel"].asInt64(0));
}

int vipStatus(WorldPlayer& p, long n) {
  if (state(p, "vip")[std::to_string(n)].flag()) return 2;
  return vipLevel(p) >= n ? 1 : 0;
}

bool anyVipClaimable(WorldPlayer& p) {
  for (long n = 1; n <= VIP_LINES; ++n)
    if (vipStatus(p, n) == 1) return true;
  return false;
}

void vipWelfare(World&, const World::request& r, World::outbox& out) {
  Value reply = Value::table();
  for (long n = 1; n <= VIP_LINES; ++n) {
    Value line = vipRewards(n);
    line.set("vip", Value(n));
    line.set("enable", Value(vipStatus(r.player, n)));
    reply.set("line" + std::to_string(n), line);
  }
  out.change(CMD_RED_POINTS, redPoint("act_vip_gift", anyVipClaimable(r.player)));
  out.reply(CMD_VIP_WELFARE, reply);
}

void vipWelfareGet(World&, const World::request& r, World::outbox& out) {
  const Value& kind = r.data["kind"];
  const long n = kind.isNumber() ? static_cast<long>(kind.asInt64(0)) : 0;
  if (n < 1 || n > VIP_LINES || kind.asNumber(0) != static_cast<double>(n)) return;
  const int status = vipStatus(r.player, n);
  if (status == 1) {
    state(r.player, "vip").set(std::to_string(n), Value(1));
    out.change(CMD_RED_POINTS, redPoint("act_vip_gift", anyVipClaimable(r.player)));
    out.reply(CMD_HINT_WINDOW, hint(CLAIM_DONE));
  } else {
    out.reply(CMD_HINT_WINDOW, hint(status == 0 ? VIP_LOW : CLAIMED));
  }
  Value answer = Value::table();
  answer.set("kind", Value(n));
  answer.set("enable", Value(vipStatus(r.player, n)));
  out.reply(CMD_VIP_WELFARE, answer);
}

// ---- The gift code

// The code as sent: the notation reads a bare code of letters and digits as nothing, so it is taken
// from the body as written ("{cdkey=ABC123}"); a quoted one is read as a text.
std::string codeOf(const World::request& r) {
  const Value& field = r.data["cdkey"];
  if (field.isString()) return std::string(field.textView());
  if (field.isNumber()) return field.numberText();
  const std::string_view body = r.body;
  const std::string_view key = "cdkey=";
  const std::size_t at = body.find(key);
  if (at == std::string_view::npos) return {};
  std::string code;
  for (std::size_t i = at + key.size(); i < body.size(); ++i) {
    const char c = body[i];
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) break;
    code += c;
  }
  return code;
}

void getCdkey(World&, const World::request& r, World::outbox& out) {
  const std::string code = codeOf(r);
  if (code != CDKEY) {
    out.reply(CMD_HINT_WINDOW, hint(CDKEY_UNKNOWN));
    return;
  }
  Value& used = state(r.player, "cdkey");
  if (used[code].flag()) {
    out.reply(CMD_HINT_WINDOW, hint(CDKEY_USED));
    return;
  }
  used.set(code, Value(1));
  setGold(r.player, gold(r.player) + CDKEY_GOLD, out);
  out.reply(CMD_HINT_WINDOW, hint(CDKEY_DONE));
}

}  // namespace

Value activityTopUp(WorldPlayer& player, long long amount) {
  if (amount != MONTH_CARD_PRICE) return Value();
  Value& m = state(player, "month");
  m.set("days", Value(m["days"].asInt64(0) + MONTH_CARD_DAYS));
  return redPoint("act_month_gift", monthStatus(player) == 1);
}

void addActivityWorld(World& world) {
  world.on(CMD_LIMIT_BUY, limitBuy);
  world.on(CMD_LIMIT_BUY_GET, limitBuyGet);
  world.on(CMD_MONTH_CARD, monthCard);
  world.on(CMD_MONTH_CARD_GET, monthCardGet);
  world.on(CMD_VIP_WELFARE, vipWelfare);
  world.on(CMD_VIP_WELFARE_GET, vipWelfareGet);
  world.on(CMD_GET_CDKEY, getCdkey);
}

}  // namespace devserver
