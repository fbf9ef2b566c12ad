// The arena: the player's rank card, three opponents ranked near him, the ranking list (with players
// of other areas), the free and the bought challenge, and the cards of the ranked players the chat
// does not know. The server fights the duel at once and tells it in the fight view's log: the player
// wins against anyone ranked below him and anyone whose score is less than twice his own, and a win
// over a player ranked above takes that player's place. Free challenges are counted against the day's number; a bought one costs
// gold ingots, priced from that number as the client shows it.
#include <algorithm>
#include <string>
#include <vector>

#include "app/common/cmd.h"
#include "world/Subsystems.h"
#include "world/World.h"

namespace devserver {

namespace {

struct rival {
  long long idx;
  const char* name;
  const char* family;
  int level;
  int score;
  int head;  // 0: the record carries no picture
  long areaid;
};
// The ranking without the player, best first. 90001 and 90002 are the chat's two players (their
// cards are the chat's); the others' cards are the arena's.
constexpr rival RIVALS[] = {
    {90011, "独孤求败", "华山", 60, 18800, 5, 1},  {90002, "苏小小", "峨眉", 42, 8800, 3, 2},
    {90012, "风清扬", "华山", 40, 8200, 6, 3},     {90001, "柳如烟", "峨眉", 42, 7600, 2, 3},
    {90013, "令狐冲", "华山", 35, 6100, 0, 3},     {90014, "任盈盈", "日月", 30, 4800, 4, 1},
    {90015, "岳灵珊", "华山", 22, 3300, 7, 3},     {90016, "林平之", "福威", 18, 2900, 8, 2},
    {90017, "田伯光", "散人", 16, 2500, 1, 3},
};
constexpr long long RIVAL_COUNT = sizeof(RIVALS) / sizeof(RIVALS[0]);

// A new character's arena day: ranked 6th, three of five free challenges made.
constexpr long long START_RANK = 6;
constexpr long long START_FIGHTED = 3;
constexpr long long START_FIGHTS = 5;
constexpr long long OPPONENTS = 3;

long long numberIn(const Value& record, const char* key, long long fallback) {
  const Value& v = record[key];
  return v.isNumber() ? v.asInt64(fallback) : fallback;
}

struct arena {
  long long rank, fighted, fights, batch;
};

arena arenaOf(const WorldPlayer& p) {
  return {std::clamp<long long>(numberIn(p.arena, "rankidx", START_RANK), 1, RIVAL_COUNT + 1),
          numberIn(p.arena, "fightedcount", START_FIGHTED), numberIn(p.arena, "fightcount", START_FIGHTS),
          numberIn(p.arena, "batch", 0)};
}

void store(WorldPlayer& p, const arena& a) {
  p.arena.set("rankidx", Value(a.rank));
  p.arena.set("fightedcount", Value(a.fighted));
  p.arena.set("fightcount", Value(a.fights));
  p.arena.set("batch", Value(a.batch));
}

// The rank of a rival: its place in the list with the player put in at his rank.
long long rankOf(long long position, const arena& a) {
  return position + 1 >= a.rank ? position + 2 : position + 1;
}

// The prize of a day at `rank`.
long long prizeOf(long long rank) {
  return std::max<long long>(20, 200 - (rank - 1) * 20);
}

Value record(std::initializer_list<std::pair<const char*, Value>> fields) {
  Value r = Value::table();
  for (const auto& [key, value] : fields) r.set(key, value);
  return r;
}

void hint(World::outbox& out, const char* text) {
  out.reply(CMD_HINT_WINDOW, record({{"message", Value(text)}}));
}

Value cardOf(const WorldPlayer& p, const arena& a) {
  const Value& c = p.character;
  return record({{"name", c["short"]},
                 {"level", c["level"]},
                 {"rankidx", Value(a.rank)},
                 {"family", c["family"]},
                 {"score", c["score"]},
                 {"giftgold", Value(prizeOf(a.rank))},
                 {"fightedcount", Value(a.fighted)},
                 {"fightcount", Value(a.fights)}});
}

// The rivals the batch offers: three in turn from the ranking, the ones just above the player first.
std::vector<long long> opponentsOf(const arena& a) {
  std::vector<long long> picked;
  const long long first = std::max<long long>(0, a.rank - 1 - OPPONENTS);
  for (long long k = 0; k < OPPONENTS; ++k) picked.push_back((first + a.batch * OPPONENTS + k) % RIVAL_COUNT);
  return picked;
}

Value rivalRecord(long long position, const arena& a) {
  const rival& r = RIVALS[position];
  Value v = record({{"rolename", Value(r.name)},
                    {"family", Value(r.family)},
                    {"level", Value(r.level)},
                    {"rank", Value(rankOf(position, a))},
                    {"score", Value(r.score)},
                    {"idx", Value(r.idx)}});
  if (r.head > 0) v.set("head_image", Value(r.head));
  return v;
}

Value opponentsReply(const arena& a) {
  Value reply = Value::table();
  long long n = 1;
  for (long long position : opponentsOf(a)) reply.set("item" + std::to_string(n++), rivalRecord(position, a));
  return reply;
}

void rankInfo(World&, const World::request& r, World::outbox& out) {
  const arena a = arenaOf(r.player);
  out.reply(CMD_RANK_INFO, cardOf(r.player, a));
  out.reply(CMD_RANK_OPPONENTS, opponentsReply(a));
}

void rankOpponents(World&, const World::request& r, World::outbox& out) {
  arena a = arenaOf(r.player);
  ++a.batch;
  store(r.player, a);
  out.reply(CMD_RANK_OPPONENTS, opponentsReply(a));
}

void rankToplist(World&, const World::request& r, World::outbox& out) {
  const arena a = arenaOf(r.player);
  Value reply = Value::table();
  long long n = 1;
  for (long long position = 0; position <= RIVAL_COUNT; ++position) {
    if (n == a.rank) {
      const Value& c = r.player.character;
      reply.set("item" + std::to_string(n++),
                record({{"rank", Value(a.rank)},
                        {"rolename", c["short"]},
                        {"areaid", Value(static_cast<long long>(r.player.areaId))},
                        {"level", c["level"]},
                        {"family", c["family"]},
                        {"score", c["score"]}}));  // no card for the own row
    }
    if (position == RIVAL_COUNT) break;
    Value row = rivalRecord(position, a);
    row.set("areaid", Value(static_cast<long long>(RIVALS[position].areaid)));
    reply.set("item" + std::to_string(n++), row);
  }
  out.reply(CMD_RANK_TOPLIST, reply);
}

// The position of the rival `idx` among the current opponents, or -1.
long long opponentAt(const Value& idx, const arena& a) {
  if (!idx.isNumber()) return -1;
  for (long long position : opponentsOf(a))
    if (idx.asNumber(0) == static_cast<double>(RIVALS[position].idx)) return position;
  return -1;
}

// The duel against the rival at `position`, told in the fight view's log.
void duel(WorldPlayer& p, arena& a, long long position, World::outbox& out) {
  const rival& r = RIVALS[position];
  const long long theirRank = rankOf(position, a);
  const bool win = theirRank > a.rank || 2 * numberIn(p.character, "score", 0) > r.score;
  auto line = [&](const std::string& text) { out.reply(CMD_MSG_FIGHT, record({{"message", Value(text)}})); };
  line(std::string("你向[color=FFD700]") + r.name + "[/color]发起了挑战！");
  if (!win) {
    line(std::string("[color=FF8C00]") + r.name + "[/color]技高一筹，你败下阵来。");
  } else if (theirRank < a.rank) {
    a.rank = theirRank;
    line(std::string("你击败了[color=FF8C00]") + r.name + "[/color]，排名升至第" + std::to_string(a.rank) + "名！");
  } else {
    line(std::string("你击败了[color=FF8C00]") + r.name + "[/color]，排名不变。");
  }
  ++a.fighted;
  a.batch = 0;
  store(p, a);
}

void choiceOpponent(World&, const World::request& r, World::outbox& out) {
  arena a = arenaOf(r.player);
  const long long position = opponentAt(r.data["idx"], a);
  if (position < 0) return hint(out, "对手已经变了，请重新选择");
  if (a.fighted >= a.fights) return hint(out, "今日的免费挑战次数已用完");
  duel(r.player, a, position, out);
}

}  // namespace

void arenaBoughtChallenge(World&, const World::request& r, World::outbox& out) {
  WorldPlayer& p = r.player;
  arena a = arenaOf(p);
  const long long position = opponentAt(r.data["kind"], a);
  if (position < 0) return hint(out, "对手已经变了，请重新选择");
  const long long price = std::max<long long>(0, (a.fights - 5) * 5 + 10);
  const long long gold = numberIn(p.character, "gold", 0);
  if (gold < price) return hint(out, "金锭不足，无法购买挑战");
  p.character.set("gold", Value(gold - price));
  out.change(CMD_BASE_CHANGED, record({{"gold", Value(gold - price)}}));
  duel(p, a, position, out);
}

bool arenaPlayerInfo(const World::request& r, World::outbox& out) {
  const Value& id = r.data["idx"];
  if (!id.isNumber()) return false;
  for (long long position = 0; position < RIVAL_COUNT; ++position) {
    const rival& v = RIVALS[position];
    if (id.asNumber(0) != static_cast<double>(v.idx)) continue;
    Value equips = Value::table();
    for (const char* slot : {"Helmet", "Weapon", "Cloth", "Belt", "Necklace", "Ring", "Armlet", "Boots"})
      equips.set(slot, Value::table());
    out.reply(r.msg, record({{"idx", Value(v.idx)},
                             {"RoleName", Value(v.name)},
                             {"Family", Value(v.family)},
                             {"Level", Value(v.level)},
                             {"Score", Value(v.score)},
                             {"head_image", Value(v.head > 0 ? v.head : 1)},
                             {"areaid", Value(static_cast<long long>(v.areaid))},
                             {"Equips", equips}}));
    return true;
  }
  return false;
}

void addArenaWorld(World& world) {
  world.on(CMD_RANK_INFO, rankInfo);
  world.on(CMD_RANK_OPPONENTS, rankOpponents);
  world.on(CMD_RANK_TOPLIST, rankToplist);
  world.on(CMD_RANK_CHOICE_OPPONENT, choiceOpponent);
  // A card the scenario sends sets the day's counters it names (a test play's spent day) and is sent
  // whole.
  world.watch(CMD_RANK_INFO, [](World&, WorldPlayer& p, Value& body) {
    arena a = arenaOf(p);
    a.fighted = numberIn(body, "fightedcount", a.fighted);
    a.fights = numberIn(body, "fightcount", a.fights);
    a.rank = std::clamp<long long>(numberIn(body, "rankidx", a.rank), 1, RIVAL_COUNT + 1);
    store(p, a);
    body = cardOf(p, a);
  });
}

}  // namespace devserver
