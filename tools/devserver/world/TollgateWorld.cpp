// The checkpoints: the list of the five maps with the player's counters, choosing the map to fight
// on or a map's boss to challenge, sweeping a beaten boss and the paid quick fight. The server's
// rules, as the client leaves them to it: only the maps up to the first unbeaten boss are open, only
// beaten bosses can be swept, challenges and quick fights are counted against their daily limits, and
// a quick fight costs gold ingots by the number bought so far.
#include <algorithm>
#include <optional>
#include <string>

#include "app/common/cmd.h"
#include "world/Subsystems.h"
#include "world/World.h"

namespace devserver {

namespace {

struct map {
  int kind;  // the map's identifier, which the client sends back
  int img;
  const char* name;
  const char* level;
  const char* boss;
};
constexpr map MAPS[] = {{101, 1, "扬州郊外", "1~10", "山贼头目"},
                        {102, 2, "青竹林", "10~20", "竹林剑客"},
                        {103, 3, "黄沙道", "20~30", "沙匪首领"},
                        {104, 4, "断魂崖", "30~40", "断魂刀客"},
                        {105, 5, "碧水潭", "40~50", "潭底蛟龙"}};
constexpr long long MAP_COUNT = sizeof(MAPS) / sizeof(MAPS[0]);

// A new character fights on the first map, has beaten the first two bosses and bought four quick
// fights today (the next one is the last at the first price).
constexpr long long START_MAP = 1;
constexpr long long START_BEATEN = 2;
constexpr long long START_QUICK = 4;
constexpr long long MAX_BOSS_FIGHTS = 5;
constexpr long long MAX_QUICK_FIGHTS = 20;

// What one quick fight settles: an hour of fighting.
constexpr long long QUICK_SECONDS = 3600;
constexpr long long QUICK_FIGHTS = 120;
constexpr long long EXP_PER_FIGHT = 20;
// What one sweep settles: the boss fight.
constexpr long long SWEEP_EXP = 600;

long long numberIn(const Value& record, const char* key, long long fallback) {
  const Value& v = record[key];
  return v.isNumber() ? v.asInt64(fallback) : fallback;
}

struct counters {
  long long fightKind, beaten, bossFights, quickFights;
};

counters countersOf(const WorldPlayer& p) {
  return {numberIn(p.tollgate, "fight_kind", START_MAP), numberIn(p.tollgate, "max_kind", START_BEATEN),
          numberIn(p.tollgate, "fight_boss_count", 0),
          numberIn(p.tollgate, "quick_fight_count", START_QUICK)};
}

void store(WorldPlayer& p, const counters& c) {
  p.tollgate.set("fight_kind", Value(c.fightKind));
  p.tollgate.set("max_kind", Value(c.beaten));
  p.tollgate.set("fight_boss_count", Value(c.bossFights));
  p.tollgate.set("quick_fight_count", Value(c.quickFights));
}

// The counters; the whole list (the maps and the one fought on) only when asked for.
Value listOf(const WorldPlayer& p, bool whole) {
  const counters c = countersOf(p);
  Value list = Value::table();
  if (whole) list.set("fight_kind", Value(c.fightKind));
  list.set("max_kind", Value(c.beaten));
  list.set("fight_boss_count", Value(c.bossFights));
  list.set("max_fight_boss_count", Value(MAX_BOSS_FIGHTS));
  list.set("quick_fight_count", Value(c.quickFights));
  list.set("max_quick_fight_count", Value(MAX_QUICK_FIGHTS));
  if (whole) {
    for (long long i = 0; i < MAP_COUNT; ++i) {
      Value m = Value::table();
      m.set("kind", Value(MAPS[i].kind));
      m.set("img", Value(MAPS[i].img));
      m.set("short", Value(MAPS[i].name));
      m.set("level", Value(MAPS[i].level));
      list.set("item" + std::to_string(i + 1), std::move(m));
    }
  }
  return list;
}

// The position (from 1) of the map a request names, or nothing.
std::optional<long long> positionOf(const Value& kind) {
  if (!kind.isNumber()) return std::nullopt;
  for (long long i = 0; i < MAP_COUNT; ++i)
    if (kind.asNumber(0) == MAPS[i].kind) return i + 1;
  return std::nullopt;
}

Value record(std::initializer_list<std::pair<const char*, Value>> fields) {
  Value r = Value::table();
  for (const auto& [key, value] : fields) r.set(key, value);
  return r;
}

void hint(World::outbox& out, const char* text) {
  out.reply(CMD_HINT_WINDOW, record({{"message", Value(text)}}));
}

void fightLine(World::outbox& out, const std::string& text) {
  out.reply(CMD_MSG_FIGHT, record({{"message", Value(text)}}));
}

void tollgateList(World&, const World::request& r, World::outbox& out) {
  out.reply(CMD_TOLLGATE_LIST, listOf(r.player, true));
}

// boss 0: fight on an open map; boss 1: challenge the boss of an open map. The other kinds belong to
// the arena and the trial gates.
void setFightKind(World& w, const World::request& r, World::outbox& out) {
  const Value& boss = r.data["boss"];
  if (isTrialBoss(boss)) return trialChallenge(w, r, out);
  if (boss.isNumber() && boss.asNumber(-1) == 2) return arenaBoughtChallenge(w, r, out);
  if (!boss.isNumber() || (boss.asNumber(-1) != 0 && boss.asNumber(-1) != 1)) return;
  counters c = countersOf(r.player);
  const std::optional<long long> pos = positionOf(r.data["kind"]);
  if (!pos) return hint(out, "没有这个地图");
  if (*pos > c.beaten + 1) return hint(out, "击败前一关的首领后才能前往");
  const map& m = MAPS[*pos - 1];
  if (boss.asNumber(0) == 0) {
    c.fightKind = *pos;
    store(r.player, c);
    out.reply(CMD_MAP_INFO, record({{"short", Value(m.name)}}));
    fightLine(out, std::string("你来到了[color=FFD700]") + m.name + "[/color]。");
    return;
  }
  if (c.bossFights >= MAX_BOSS_FIGHTS) return hint(out, "今日挑战首领的次数已用完");
  ++c.bossFights;
  c.fightKind = *pos;
  c.beaten = std::max(c.beaten, *pos);
  store(r.player, c);
  fightLine(out, std::string("你向[color=FF8C00]") + m.boss + "[/color]发起了挑战，一番苦战后将其击败！");
}

Value gains(long long seconds, long long fights, long long exp) {
  return record({{"offline", Value(seconds)},
                 {"attack_count", Value(fights)},
                 {"exp", Value(exp)},
                 {"force_name", Value("太极心法")},
                 {"force_exp", Value(fights * 2)},
                 {"attack1_name", Value("太极剑法")},
                 {"attack1_exp", Value(fights)},
                 {"attack2_name", Value("武当长拳")},
                 {"attack2_exp", Value(fights / 2)},
                 {"dodge_name", Value("梯云纵")},
                 {"dodge_exp", Value(fights)},
                 {"silver", Value(0)},
                 {"itemcount", Value(fights / 60)}});
}

// "{}": the paid quick fight; "{boss=1, kind=<kind>}": the sweep of a beaten boss; the trial gates'
// fight kinds sweep a trial stage.
void quickFight(World& w, const World::request& r, World::outbox& out) {
  if (isTrialBoss(r.data["boss"])) return trialSweep(w, r, out);
  WorldPlayer& p = r.player;
  counters c = countersOf(p);
  const long long exp = numberIn(p.character, "exp", 0);
  if (r.data.fieldCount() == 0 && r.data.entries().empty()) {
    if (c.quickFights >= MAX_QUICK_FIGHTS) return hint(out, "今日快速战斗的次数已用完");
    const long long price = c.quickFights / 5 * 20 + 50;
    const long long gold = numberIn(p.character, "gold", 0);
    if (gold < price) return hint(out, "金锭不足，无法快速战斗");
    ++c.quickFights;
    store(p, c);
    const long long gained = QUICK_FIGHTS * EXP_PER_FIGHT;
    p.character.set("gold", Value(gold - price));
    p.character.set("exp", Value(exp + gained));
    out.change(CMD_BASE_CHANGED, record({{"gold", Value(gold - price)}, {"exp", Value(exp + gained)}}));
    out.reply(CMD_QUICK_FIGHT_REPORT, gains(QUICK_SECONDS, QUICK_FIGHTS, gained));
    out.reply(CMD_TOLLGATE_LIST, listOf(p, false));
    return;
  }
  if (r.data["boss"].asNumber(0) != 1) return;
  const std::optional<long long> pos = positionOf(r.data["kind"]);
  if (!pos || *pos > c.beaten) return hint(out, "击败该首领后才能扫荡");
  if (c.bossFights >= MAX_BOSS_FIGHTS) return hint(out, "今日挑战首领的次数已用完");
  ++c.bossFights;
  store(p, c);
  p.character.set("exp", Value(exp + SWEEP_EXP));
  out.change(CMD_BASE_CHANGED, record({{"exp", Value(exp + SWEEP_EXP)}}));
  out.reply(CMD_QUICK_FIGHT_REPORT, gains(0, 1, SWEEP_EXP));
  out.reply(CMD_TOLLGATE_LIST, listOf(p, false));
}

}  // namespace

void addTollgateWorld(World& world) {
  world.on(CMD_TOLLGATE_LIST, tollgateList);
  world.on(CMD_SET_FIGHT_KIND, setFightKind);
  world.on(CMD_QUICK_FIGHT, quickFight);
}

}  // namespace devserver
