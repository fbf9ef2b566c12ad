// The trial gates: each gate's daily counter and its stage list. The counters are fixed for the local
// play (the second gate is used up for the day, so its stages answer with the client's limit tip).
#include <string>

#include "app/common/cmd.h"
#include "world/Subsystems.h"
#include "world/World.h"

namespace devserver {

namespace {

struct gate {
  int type;
  long long count, maxCount, maxKind;
};
constexpr gate GATES[] = {{1, 1, 5, 2}, {2, 5, 5, 1}, {3, 0, 3, 0}};
constexpr const char* STAGES[] = {"木人初阵", "铜人阵", "铁人阵", "金刚阵"};

Value field(Value table, const char* key, Value value) {
  table.set(key, std::move(value));
  return table;
}

Value counterOf(const gate& g) {
  Value v = Value::table();
  v.set("gatetype", Value(g.type));
  v.set("count", Value(g.count));
  v.set("max_count", Value(g.maxCount));
  return v;
}

void tollgateGate(World&, const World::request&, World::outbox& out) {
  Value reply = Value::table();
  for (const gate& g : GATES) reply.set("gate" + std::to_string(g.type), counterOf(g));
  out.reply(CMD_TOLLGATE_GATE, reply);
}

void tollgateListExt(World&, const World::request& r, World::outbox& out) {
  const Value& asked = r.data["gatetype"];
  for (const gate& g : GATES) {
    if (!asked.isNumber() || asked.asInt64(0) != g.type) continue;
    Value reply = field(counterOf(g), "max_kind", Value(g.maxKind));
    long long n = 1;
    for (const char* name : STAGES) {
      Value stage = Value::table();
      stage.set("img", Value(std::to_string((n - 1) % 3 + 1) + ".png"));
      stage.set("short", Value(name));
      stage.set("score", Value(g.type * 10 + n * 5));
      reply.set("item" + std::to_string(n), stage);
      ++n;
    }
    out.reply(CMD_TOLLGATE_LIST_EXT, reply);
    return;
  }
  out.reply(CMD_TOLLGATE_LIST_EXT, field(Value::table(), "gatetype", Value(0)));
}

}  // namespace

void addTrialWorld(World& world) {
  world.on(CMD_TOLLGATE_GATE, tollgateGate);
  world.on(CMD_TOLLGATE_LIST_EXT, tollgateListExt);
}

}  // namespace devserver
