// The world boss: the scenario says how the event stands (its join reply and status lines name the
// state, the boss and the player, its ranking the other fighters); the world keeps the boss's life and
// the damage dealt. Each attack of a living player while the event runs takes ATTACK_DAMAGE off the
// boss and is answered with the boss's new life (CMD_WORLD_BOSS_CHG), the player's total damage
// (CMD_WORLD_BOSS_STATUS sumdamage), a log line and the ranking, the best five by damage. A boss at
// no life takes no more attacks; an attack before the start, by a dead player or on an unknown boss
// is refused with a hint.
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "app/common/cmd.h"
#include "world/Subsystems.h"
#include "world/World.h"

namespace devserver {

namespace {

constexpr long long ATTACK_DAMAGE = 1234;
constexpr int RANK_PLACES = 5;
constexpr const char* NOT_RUNNING = "活动尚未开始";
constexpr const char* DEAD = "你已阵亡，请等待复活";
constexpr const char* BOSS_DOWN = "Boss已被击败";

Value hint(const char* message) {
  Value body = Value::table();
  body.set("message", Value(message));
  return body;
}

Value& ensureTable(Value& owner, const char* key) {
  if (!owner[key].isTable()) owner.set(key, Value::table());
  return *owner.find(key);
}

// The join reply's state: "start", "standby" or "stop".
void followJoin(World& w, WorldPlayer&, Value& body) {
  if (body["status"].isString()) w.worldBoss.set("status", body["status"]);
}

// The combatants (the boss for everyone, the player for this account) and whether the player lives.
// A boss the world knows already keeps the life the attacks left it, and the player's own damage goes
// with the status.
void followStatus(World& w, WorldPlayer& player, Value& body) {
  Value& players = ensureTable(w.worldBoss, "players");
  Value me = players[player.account].isTable() ? players[player.account] : Value::table();
  std::vector<std::string> keys;
  for (const Value::Field& f : body.fields())
    if (f.key.isString() && f.key.asString().find("item") != std::string::npos && f.value.isTable())
      keys.push_back(f.key.asString());
  for (const std::string& key : keys) {
    Value* who = body.find(key);
    if ((*who)["camp"].asInt(0) == 2) {
      const Value& known = w.worldBoss["boss"];
      if (known.isTable() && known["id"] == (*who)["id"]) {
        who->set("hp", known["hp"]);
        continue;
      }
      Value boss = Value::table();
      boss.set("id", (*who)["id"]);
      boss.set("name", (*who)["name"]);
      boss.set("hp", Value((*who)["hp"].asInt64(0)));
      boss.set("max_hp", Value((*who)["max_hp"].asInt64(0)));
      w.worldBoss.set("boss", boss);
    } else if ((*who)["camp"].asInt(0) == 1) {
      me.set("name", (*who)["name"]);
    }
  }
  if (body.has("reLiveTime")) me.set("dead", Value(body["reLiveTime"].asInt64(0) != 0 ? 1 : 0));
  if (!me["damage"].isNumber()) me.set("damage", Value(0));
  if (me["damage"].asInt64(0) > 0 && !body.has("sumdamage")) body.set("sumdamage", me["damage"]);
  players.set(player.account, me);
}

Value ranking(const World& w);

// The other fighters of the scenario's ranking, by name; the ranking sent is the world's.
void followRank(World& w, WorldPlayer&, Value& body) {
  Value& rivals = ensureTable(w.worldBoss, "rivals");
  for (const Value::Field& f : body.fields()) {
    if (f.value.isTable() && f.value["name"].isString())
      rivals.set(f.value["name"].asString(), Value(f.value["damage"].asInt64(0)));
  }
  body = ranking(w);
}

Value ranking(const World& w) {
  std::vector<std::pair<std::string, long long>> all;
  const Value& players = w.worldBoss["players"];
  auto isPlayer = [&players](const std::string& name) {
    for (const Value::Field& p : players.fields())
      if (p.value["name"].asString() == name) return true;
    return false;
  };
  for (const Value::Field& r : w.worldBoss["rivals"].fields())
    if (!isPlayer(r.key.asString())) all.emplace_back(r.key.asString(), r.value.asInt64(0));
  for (const Value::Field& p : players.fields())
    if (p.value["damage"].asInt64(0) > 0) all.emplace_back(p.value["name"].asString(), p.value["damage"].asInt64(0));
  std::stable_sort(all.begin(), all.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
  Value rank = Value::table();
  for (std::size_t i = 0; i < all.size() && i < RANK_PLACES; ++i) {
    Value place = Value::table();
    place.set("name", Value(all[i].first));
    place.set("damage", Value(all[i].second));
    rank.set("item" + std::to_string(i + 1), place);
  }
  return rank;
}

void attack(World& w, const World::request& r, World::outbox& out) {
  const Value& boss = w.worldBoss["boss"];
  const Value& me = w.worldBoss["players"][r.player.account];
  if (w.worldBoss["status"].asString() != "start" || !boss.isTable() || !me.isTable()) {
    out.reply(CMD_HINT_WINDOW, hint(NOT_RUNNING));
    return;
  }
  if (me["dead"].flag()) {
    out.reply(CMD_HINT_WINDOW, hint(DEAD));
    return;
  }
  const long long hp = boss["hp"].asInt64(0);
  if (hp <= 0) {
    out.reply(CMD_HINT_WINDOW, hint(BOSS_DOWN));
    return;
  }
  const long long dealt = std::min(hp, ATTACK_DAMAGE);
  Value newBoss = boss;
  newBoss.set("hp", Value(hp - dealt));
  w.worldBoss.set("boss", newBoss);
  Value newMe = me;
  const long long total = me["damage"].asInt64(0) + dealt;
  newMe.set("damage", Value(total));
  Value& players = ensureTable(w.worldBoss, "players");
  players.set(r.player.account, newMe);

  Value change = Value::table();
  change.set("id", boss["id"]);
  change.set("hp", Value(hp - dealt));
  out.reply(CMD_WORLD_BOSS_CHG, change);
  Value status = Value::table();
  status.set("sumdamage", Value(total));
  out.reply(CMD_WORLD_BOSS_STATUS, status);
  const std::string name = me["name"].asString("你");
  const std::string bossName = boss["name"].asString("Boss");
  Value line = Value::table();
  line.set("message", Value(name + "对" + bossName + "造成了" + std::to_string(dealt) + "点伤害"));
  out.reply(CMD_WORLD_BOSS_MSG, line);
  if (hp - dealt == 0) {
    Value down = Value::table();
    down.set("message", Value(bossName + "被击败了"));
    out.reply(CMD_WORLD_BOSS_MSG, down);
  }
  out.reply(CMD_WORLD_BOSS_RANK, ranking(w));
}

}  // namespace

void addWorldBossWorld(World& world) {
  world.watch(CMD_WORLD_BOSS_JOIN, followJoin);
  world.watch(CMD_WORLD_BOSS_STATUS, followStatus);
  world.watch(CMD_WORLD_BOSS_RANK, followRank);
  world.on(CMD_WORLD_BOSS_ATTACK, attack);
}

}  // namespace devserver
