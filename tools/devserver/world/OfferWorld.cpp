// The offers of the hall's lanterns. The first-recharge gift: claimable once the player has topped up
// (any amount, PayWorld.cpp), claimed once. The limited purchase: seven tiers for gold, bought in order, the
// first two bought already and the third open. The seven-day gift: seven daily packs, the first claimed, the
// next two open. The sign-in calendar: thirty days, five signed, one sign-in open, a few days doubled from a
// VIP level. Every refusal is a hint, and the short answer tells the line's status as it stands, so a refused
// press can be pressed again. The home page opens the four lanterns with their red points as the state has
// them.
#include <string>

#include "app/common/cmd.h"
#include "world/Subsystems.h"
#include "world/World.h"

namespace devserver {

namespace {

constexpr long TIERS = 7;
constexpr long DAYS = 7;
constexpr long REGIST_DAYS = 30;
constexpr long long TIER_GOLD[TIERS] = {10, 30, 60, 120, 200, 300, 500};
constexpr const char* LIMIT_REMAIN = "2天13小时";
constexpr const char* SEVEN_REMAIN = "4天";
constexpr long long REGIST_REMAIN = 3 * 86400 + 5 * 3600 + 20 * 60;  // to the calendar's period end

constexpr const char* CLAIM_DONE = "领取成功";
constexpr const char* BUY_DONE = "购买成功";
constexpr const char* NOT_TOPPED_UP = "少侠尚未充值";
constexpr const char* CLAIMED = "已领取";
constexpr const char* BOUGHT = "已购买";
constexpr const char* EARLIER_TIER = "请先购买上一重";
constexpr const char* NO_GOLD = "金锭不足";
constexpr const char* NOT_YET_DAY = "未到领取时间";
constexpr const char* SIGNED_IN = "签到成功";
constexpr const char* SIGNED_ALREADY = "今日已签到";

constexpr rewardEntry FIRST_REWARDS[] = {
    {9043, 81, 5, 1, 26}, {9001, 101, 2, 20, 0}, {9005, 105, 5, 5, 0}, {9010, 111, 2, 10, 0}};

// Tier or day n's rewards: two to four, more further on.
Value packOf(long n) {
  constexpr rewardEntry POOL[] = {
      {9001, 101, 2, 5, 0}, {9004, 104, 2, 10, 0}, {9005, 105, 5, 2, 0}, {9007, 107, 4, 1, 0}};
  Value line = Value::table();
  const long count = 2 + (n - 1) / 3;
  for (long k = 0; k < count && k < 4; ++k) {
    rewardEntry e = POOL[k];
    e.count *= static_cast<int>(n);
    line.set("item" + std::to_string(k + 1), rewardOf(e));
  }
  return line;
}

// Day n of the calendar: the pool by turns; days 3, 10, 20 and 30 doubled from VIP 1, 2, 3, 4.
Value registDay(long n) {
  constexpr rewardEntry POOL[] = {{9001, 101, 2, 5, 0},
                                  {9004, 104, 2, 8, 0},
                                  {9005, 105, 5, 2, 0},
                                  {9003, 103, 3, 3, 0},
                                  {9008, 108, 3, 4, 0}};
  Value day = rewardOf(POOL[(n - 1) % 5]);
  const int vip = n == 3 ? 1 : n == 10 ? 2 : n == 20 ? 3 : n == 30 ? 4 : 0;
  if (vip) day.set("vip", Value(vip));
  return day;
}

// A "{kind=n}" within 1..most, else 0.
long kindOf(const World::request& r, long most) {
  const Value& kind = r.data["kind"];
  if (!kind.isNumber()) return 0;
  const double n = kind.asNumber(0);
  if (n < 1 || n > static_cast<double>(most) || n != static_cast<double>(static_cast<long>(n))) return 0;
  return static_cast<long>(n);
}

Value shortLine(long n, int enable) {
  Value line = Value::table();
  line.set("enable", Value(enable));
  Value body = Value::table();
  body.set("line" + std::to_string(n), line);
  return body;
}

// ---- The first recharge: the recharge state's `first`, 0 not yet topped up, 1 claimable (the pay
// sandbox's first confirmation makes it so), 2 claimed

int firstStatus(WorldPlayer& p) {
  return static_cast<int>(rechargeOf(p)["first"].asInt64(0));
}

void rechargeFirst(World&, const World::request& r, World::outbox& out) {
  Value reply = Value::table();
  reply.set("enable", Value(firstStatus(r.player)));
  for (int k = 0; k < 4; ++k) reply.set("item" + std::to_string(k + 1), rewardOf(FIRST_REWARDS[k]));
  out.reply(CMD_RECHARGE_FIRST, reply);
}

void rechargeFirstGet(World&, const World::request& r, World::outbox& out) {
  const int status = firstStatus(r.player);
  if (status == 1) {
    rechargeOf(r.player).set("first", Value(2));
    out.change(CMD_RED_POINTS, redPoint("act_first_recharge", false));
    hint(out, CLAIM_DONE);
  } else {
    hint(out, status == 0 ? NOT_TOPPED_UP : CLAIMED);
  }
  Value answer = Value::table();
  answer.set("enable", Value(firstStatus(r.player)));
  out.reply(CMD_RECHARGE_FIRST, answer);
}

// ---- The limited purchase: tier n is open once tier n - 1 is bought

int tierStatus(WorldPlayer& p, long n) {
  Value& bought = offerState(p, "tiers");
  const auto has = [&](long k) {
    return k <= 2 || bought[std::to_string(k)].flag();
  };  // 1 and 2 bought before
  if (has(n)) return 2;
  return has(n - 1) ? 1 : 0;
}

bool anyTierOpen(WorldPlayer& p) {
  for (long n = 1; n <= TIERS; ++n)
    if (tierStatus(p, n) == 1) return true;
  return false;
}

void limitBuy(World&, const World::request& r, World::outbox& out) {
  Value reply = Value::table();
  reply.set("FreeRemain", Value(LIMIT_REMAIN));
  for (long n = 1; n <= TIERS; ++n) {
    Value line = packOf(n);
    line.set("enable", Value(tierStatus(r.player, n)));
    line.set("gold", Value(TIER_GOLD[n - 1]));
    reply.set("line" + std::to_string(n), line);
  }
  out.reply(CMD_SEVENDAY_LIMIT_BUY, reply);
}

void limitBuyGet(World&, const World::request& r, World::outbox& out) {
  const long n = kindOf(r, TIERS);
  if (n == 0) return;
  const int status = tierStatus(r.player, n);
  const long long gold = r.player.character["gold"].asInt64(0);
  if (status != 1) {
    hint(out, status == 0 ? EARLIER_TIER : BOUGHT);
  } else if (gold < TIER_GOLD[n - 1]) {
    hint(out, NO_GOLD);
  } else {
    r.player.character.set("gold", Value(gold - TIER_GOLD[n - 1]));
    offerState(r.player, "tiers").set(std::to_string(n), Value(1));
    Value base = Value::table();
    base.set("gold", r.player.character["gold"]);
    out.change(CMD_BASE_CHANGED, base);
    out.change(CMD_RED_POINTS, redPoint("seven_buy", anyTierOpen(r.player)));
    hint(out, BUY_DONE);
  }
  out.reply(CMD_SEVENDAY_LIMIT_BUY, shortLine(n, tierStatus(r.player, n)));
}

// ---- The seven-day gift: day 1 claimed before, days 2 and 3 reached

int dayStatus(WorldPlayer& p, long n) {
  if (n == 1 || offerState(p, "days")[std::to_string(n)].flag()) return 2;
  return n <= 3 ? 1 : 0;
}

bool anyDayOpen(WorldPlayer& p) {
  for (long n = 1; n <= DAYS; ++n)
    if (dayStatus(p, n) == 1) return true;
  return false;
}

void sevendayGift(World&, const World::request& r, World::outbox& out) {
  Value reply = Value::table();
  reply.set("FreeRemain", Value(SEVEN_REMAIN));
  for (long n = 1; n <= DAYS; ++n) {
    Value line = packOf(n);
    line.set("enable", Value(dayStatus(r.player, n)));
    reply.set("line" + std::to_string(n), line);
  }
  out.reply(CMD_SEVENDAY_GIFT, reply);
}

void sevendayGiftGet(World&, const World::request& r, World::outbox& out) {
  const long n = kindOf(r, DAYS);
  if (n == 0) return;
  const int status = dayStatus(r.player, n);
  if (status == 1) {
    offerState(r.player, "days").set(std::to_string(n), Value(1));
    out.change(CMD_RED_POINTS, redPoint("seven_gift", anyDayOpen(r.player)));
    hint(out, CLAIM_DONE);
  } else {
    hint(out, status == 0 ? NOT_YET_DAY : CLAIMED);
  }
  out.reply(CMD_SEVENDAY_GIFT, shortLine(n, dayStatus(r.player, n)));
}

// ---- The sign-in: five days signed before, one sign-in a play

long signedDays(WorldPlayer& p) {
  return 5 + (offerState(p, "regist")["today"].flag() ? 1 : 0);
}

bool canRegist(WorldPlayer& p) {
  return !offerState(p, "regist")["today"].flag();
}

void registList(World&, const World::request& r, World::outbox& out) {
  Value reply = Value::table();
  for (long n = 1; n <= REGIST_DAYS; ++n) reply.set("item" + std::to_string(n), registDay(n));
  reply.set("CanRegist", Value(canRegist(r.player) ? 1 : 0));
  reply.set("TotalCount", Value(static_cast<long long>(signedDays(r.player))));
  reply.set("FreeRemain", Value(REGIST_REMAIN));
  out.reply(CMD_REGIST_LIST, reply);
}

void registClick(World&, const World::request& r, World::outbox& out) {
  const bool fresh = canRegist(r.player);
  if (fresh) {
    offerState(r.player, "regist").set("today", Value(1));
    out.change(CMD_RED_POINTS, redPoint("homepage_regist", false));
    hint(out, SIGNED_IN);
  } else {
    hint(out, SIGNED_ALREADY);
  }
  Value answer = Value::table();
  answer.set("TotalCount", Value(static_cast<long long>(signedDays(r.player))));
  answer.set("CanRegist", Value(0));
  answer.set("grantIdx", Value(static_cast<long long>(signedDays(r.player))));
  answer.set("effect", Value(fresh ? 1 : 0));
  out.reply(CMD_REGIST_IDX, answer);
}

// ---- The home page

void homePage(World&, const World::request& r, World::outbox& out) {
  for (int kind : {1, 13, 14, 15}) {
    Value lantern = Value::table();
    lantern.set("kind", Value(kind));
    out.change(CMD_LANTERN_OPEN, lantern);
  }
  out.change(CMD_RED_POINTS, redPoint("homepage_regist", canRegist(r.player)));
  out.change(CMD_RED_POINTS, redPoint("seven_gift", anyDayOpen(r.player)));
  out.change(CMD_RED_POINTS, redPoint("act_first_recharge", firstStatus(r.player) == 1));
  out.change(CMD_RED_POINTS, redPoint("seven_buy", anyTierOpen(r.player)));
}

}  // namespace

void addOfferWorld(World& world) {
  world.on(CMD_RECHARGE_FIRST, rechargeFirst);
  world.on(CMD_RECHARGE_FIRST_GET, rechargeFirstGet);
  world.on(CMD_SEVENDAY_LIMIT_BUY, limitBuy);
  world.on(CMD_SEVENDAY_LIMIT_BUY_GET, limitBuyGet);
  world.on(CMD_SEVENDAY_GIFT, sevendayGift);
  world.on(CMD_SEVENDAY_GIFT_GET, sevendayGiftGet);
  world.on(CMD_REGIST_LIST, registList);
  world.on(CMD_REGIST_CLICK, registClick);
  world.on(CMD_HOME_PAGE, homePage);
}

}  // namespace devserver
