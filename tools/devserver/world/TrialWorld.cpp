// The trial gates: each gate's daily counter, its stage list, the challenge of a stage and the sweep
// of a stage already cleared. The second gate is used up for the day, so its stages answer with the
// client's limit tip; the others count every challenge and sweep against their daily limit. The
// server's rules, as the client leaves them to it: only stages 1 to `max_kind` can be swept, the
// stage after them is the one a challenge clears, and nothing is fought beyond the daily limit.
#include <algorithm>
#include <string>

#include "app/common/cmd.h"
#include "world/Subsystems.h"
#include "world/World.h"

namespace devserver {

namespace {

struct gate {
  int type;
  const char* name;
  long long count, maxCount, maxKind;  // the counters a new character starts the day with
};
constexpr gate GATES[] = {{1, "木人巷", 1, 5, 2}, {2, "官府悬赏", 5, 5, 1}, {3, "大内密藏", 0, 3, 0}};
constexpr const char* STAGES[] = {"木人初阵", "铜人阵", "铁人阵", "金刚阵"};
constexpr long long STAGE_COUNT = sizeof(STAGES) / sizeof(STAGES[0]);
constexpr long long SWEEP_EXP_PER_STAGE = 300;
constexpr long long SWEEP_SILVER_PER_STAGE = 200;

Value field(Value table, const char* key, Value value) {
  table.set(key, std::move(value));
  return table;
}

long long numberIn(const Value& record, const std::string& key, long long fallback) {
  const Value& v = record[key];
  return v.isNumber() ? v.asInt64(fallback) : fallback;
}

// The gate a request's `boss` names (3 to 5), or nullptr.
const gate* gateOfBoss(const Value& boss) {
  if (!boss.isNumber()) return nullptr;
  for (const gate& g : GATES)
    if (boss.asNumber(0) == g.type + 2) return &g;
  return nullptr;
}

struct counters {
  long long count, maxKind;
};

counters countersOf(const WorldPlayer& p, const gate& g) {
  const std::string n = std::to_string(g.type);
  return {numberIn(p.trials, "count" + n, g.count), numberIn(p.trials, "max_kind" + n, g.maxKind)};
}

void store(WorldPlayer& p, const gate& g, const counters& c) {
  const std::string n = std::to_string(g.type);
  p.trials.set("count" + n, Value(c.count));
  p.trials.set("max_kind" + n, Value(c.maxKind));
}

Value counterOf(const WorldPlayer& p, const gate& g) {
  Value v = Value::table();
  v.set("gatetype", Value(g.type));
  v.set("count", Value(countersOf(p, g).count));
  v.set("max_count", Value(g.maxCount));
  return v;
}

Value stageListOf(const WorldPlayer& p, const gate& g) {
  Value reply = field(counterOf(p, g), "max_kind", Value(countersOf(p, g).maxKind));
  for (long long n = 1; n <= STAGE_COUNT; ++n) {
    Value stage = Value::table();
    stage.set("img", Value(std::to_string((n - 1) % 3 + 1) + ".png"));
    stage.set("short", Value(STAGES[n - 1]));
    stage.set("score", Value(g.type * 10 + n * 5));
    reply.set("item" + std::to_string(n), stage);
  }
  return reply;
}

void hint(World::outbox& out, const char* text) {
  out.reply(CMD_HINT_WINDOW, field(Value::table(), "message", Value(text)));
}

void tollgateGate(World&, const World::request& r, World::outbox& out) {
  Value reply = Value::table();
  for (const gate& g : GATES) reply.set("gate" + std::to_string(g.type), counterOf(r.player, g));
  out.reply(CMD_TOLLGATE_GATE, reply);
}

void tollgateListExt(World&, const World::request& r, World::outbox& out) {
  const Value& asked = r.data["gatetype"];
  for (const gate& g : GATES) {
    if (!asked.isNumber() || asked.asInt64(0) != g.type) continue;
    out.reply(CMD_TOLLGATE_LIST_EXT, stageListOf(r.player, g));
    return;
  }
  out.reply(CMD_TOLLGATE_LIST_EXT, field(Value::table(), "gatetype", Value(0)));
}

// The stage a request names, 1 to the number of stages, or 0.
long long stageOf(const Value& kind) {
  if (!kind.isNumber()) return 0;
  const long long n = kind.asInt64(0);
  return n >= 1 && n <= STAGE_COUNT && kind.asNumber(0) == static_cast<double>(n) ? n : 0;
}

}  // namespace

bool isTrialBoss(const Value& boss) {
  return gateOfBoss(boss) != nullptr;
}

void trialChallenge(World&, const World::request& r, World::outbox& out) {
  const gate* g = gateOfBoss(r.data["boss"]);
  const long long stage = stageOf(r.data["kind"]);
  if (!g) return;
  if (!stage) return hint(out, "没有这个关卡");
  counters c = countersOf(r.player, *g);
  if (c.count >= g->maxCount) return hint(out, "你今日的挑战次数到达上限");
  if (stage > c.maxKind + 1) return hint(out, "请先通过前面的关卡");
  ++c.count;
  const bool cleared = stage == c.maxKind + 1;
  c.maxKind = std::max(c.maxKind, stage);
  store(r.player, *g, c);
  Value line = Value::table();
  line.set("message", Value(std::string("你闯入[color=FFD700]") + g->name + "[/color]的[color=FF8C00]" +
                            STAGES[stage - 1] + "[/color]，" +
                            (cleared ? "力战之后破阵而出！" : "轻车熟路，再次破阵而出。")));
  out.reply(CMD_MSG_FIGHT, line);
}

void trialSweep(World&, const World::request& r, World::outbox& out) {
  WorldPlayer& p = r.player;
  const gate* g = gateOfBoss(r.data["boss"]);
  const long long stage = stageOf(r.data["kind"]);
  if (!g) return;
  counters c = countersOf(p, *g);
  if (!stage || stage > c.maxKind) return hint(out, "通过该关卡后才能扫荡");
  if (c.count >= g->maxCount) return hint(out, "你今日的挑战次数到达上限");
  ++c.count;
  store(p, *g, c);
  const long long exp = numberIn(p.character, "exp", 0) + stage * SWEEP_EXP_PER_STAGE;
  const long long silver = numberIn(p.character, "silver", 0) + stage * SWEEP_SILVER_PER_STAGE;
  p.character.set("exp", Value(exp));
  p.character.set("silver", Value(silver));
  Value changed = Value::table();
  changed.set("exp", Value(exp));
  changed.set("silver", Value(silver));
  out.change(CMD_BASE_CHANGED, changed);
  Value report = Value::table();
  report.set("offline", Value(0));
  report.set("attack_count", Value(1));
  report.set("exp", Value(stage * SWEEP_EXP_PER_STAGE));
  report.set("silver", Value(stage * SWEEP_SILVER_PER_STAGE));
  report.set("itemcount", Value(0));
  out.reply(CMD_TOLLGATE_LIST_EXT, stageListOf(p, *g));
  out.reply(CMD_QUICK_FIGHT_REPORT, report);
}

void addTrialWorld(World& world) {
  world.on(CMD_TOLLGATE_GATE, tollgateGate);
  world.on(CMD_TOLLGATE_LIST_EXT, tollgateListExt);
}

}  // namespace devserver
