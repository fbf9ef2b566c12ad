// The sects: the twelve sects' standing, the ranking of each sect's members (the player among his
// own, and in every sect one member of another area), the members' cards, and the ancestor worship:
// three offerings bought with silver, once a day, each adding to the own sect's prestige. A sect's
// total is the sum of its members' scores and the prestige the player's worship gave it.
#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "app/common/cmd.h"
#include "app/scenes/layer/selectFamilyLayer.h"
#include "world/Subsystems.h"
#include "world/World.h"

namespace devserver {

namespace {

// The sects in their numbering (the sect ids), by the codes the role screens know them by.
constexpr std::array<const char*, 12> SECT_CODES = {"emei",  "wudu",    "wuyue",   "gumu",   "tangmen", "quanzhen",
                                                    "shaolin", "wudang", "longmen", "gaibang", "riyue", "xiaoyao"};
// Signed on purpose: sect ids are long long and get compared, clamped and subtracted, which an
// unsigned size would upset below zero.
constexpr long long SECTS = static_cast<long long>(SECT_CODES.size());
constexpr const char* SURNAMES[SECTS] = {"周", "蓝", "岳", "杨", "唐", "丘", "玄", "宋", "龙", "洪", "东方", "萧"};
constexpr const char* GIVEN[] = {"若水", "青山", "慕白", "问天"};
constexpr long long MEMBERS = sizeof(GIVEN) / sizeof(GIVEN[0]);
// The member in each sect who plays in another area.
constexpr long long OTHER_AREA_MEMBER = 1;
constexpr const char* REDPOINT = "family_regist";

// The client picks an offering by idx; silver is its cost and prestige is what the player's sect
// gains.
struct offering {
  long long idx;
  const char* name;
  long long silver;
  long long prestige;
};
constexpr offering OFFERINGS[] = {{1, "清香", 1000, 10}, {2, "供果", 5000, 60}, {3, "三牲", 20000, 300}};

Value record(std::initializer_list<std::pair<const char*, Value>> fields) {
  Value r = Value::table();
  for (const auto& [key, value] : fields) r.set(key, value);
  return r;
}

void hint(World::outbox& out, const std::string& text) {
  out.reply(CMD_HINT_WINDOW, record({{"message", Value(text)}}));
}

// The sect must already be checked to lie in 1 to SECTS, since it indexes SECT_CODES without a
// test here. A code that familyName does not know gives an empty name.
std::string sectName(long long sect) {
  return std::string(selectFamilyLayer::familyName(SECT_CODES[static_cast<std::size_t>(sect - 1)]).value_or(""));
}

struct member {
  long long idx;
  std::string name;
  long long level, score;
  long area;  // 0: the player's own area
};

// Members are stored nowhere: the same sect and j give the same member on each call, so list,
// totals and card agree. Sect 3 with j 1 gives idx 92031, level 20 + 46 % 40 = 26 and score 1000 +
// (164 % 50) * 100 = 2400. Levels stay within 20 to 59 and scores within 1000 to 5900. The ids
// leave ten places per sect, so more than ten members would make them collide.
member memberOf(long long sect, long long j) {
  return {92000 + sect * 10 + j, std::string(SURNAMES[sect - 1]) + GIVEN[j], 20 + (13 * sect + 7 * j) % 40,
          1000 + ((sect * 37 + j * 53) % 50) * 100, j == OTHER_AREA_MEMBER ? -1 : 0};
}

// A negative area stands for the one after the player's, so it differs from his own whatever that
// is.
long areaOf(const member& m, const WorldPlayer& p) {
  return m.area < 0 ? p.areaId + 1 : p.areaId;
}

// A value under the key that is not a number gives the fallback, so callers need no check of their
// own.
long long numberIn(const Value& record, const char* key, long long fallback) {
  const Value& v = record[key];
  return v.isNumber() ? v.asInt64(fallback) : fallback;
}

// The result is within 1 to SECTS: a record without a numeric familyid counts as sect 1, and an id
// of 15 becomes 12.
long long ownSect(const WorldPlayer& p) {
  return std::clamp<long long>(numberIn(p.character, "familyid", 1), 1, SECTS);
}

// Sect 1 has 4700 + 5000 + 5300 + 5600 = 20600 from its members. The player's score and prestige
// come on top for his own sect only; prestige is not part of his row in the ranking, so the rows
// there can add up to less than this total.
long long totalOf(long long sect, const WorldPlayer& p) {
  long long sum = 0;
  for (long long j = 0; j < MEMBERS; ++j) sum += memberOf(sect, j).score;
  if (sect == ownSect(p)) sum += numberIn(p.character, "score", 0) + numberIn(p.family, "prestige", 0);
  return sum;
}

// The point is lit until the player has worshipped. It reads the flag from p.family, so a caller
// that changes the flag must do so first.
void redPoint(const WorldPlayer& p, World::outbox& out) {
  out.change(CMD_RED_POINTS,
             record({{"name", Value(REDPOINT)}, {"enable", Value(numberIn(p.family, "worshipped", 0) ? 0 : 1)}}));
}

void familyPage(World&, const World::request& r, World::outbox& out) {
  redPoint(r.player, out);
}

// Rows go out in the order of the sect ids, not sorted by total.
void familyList(World&, const World::request& r, World::outbox& out) {
  Value reply = Value::table();
  for (long long sect = 1; sect <= SECTS; ++sect)
    reply.set("item" + std::to_string(sect), record({{"idx", Value(sect)},
                                                     {"family", Value(sectName(sect))},
                                                     {"sumScore", Value(totalOf(sect, r.player))}}));
  out.reply(CMD_RANK_FAMILY_LIST, reply);
}

void familyToplist(World&, const World::request& r, World::outbox& out) {
  const Value& id = r.data["idx"];
  // An idx that is no number becomes 0 and fails the range check below, which has to come before
  // sectName and memberOf index their arrays.
  const long long sect = id.isNumber() ? id.asInt64(0) : 0;
  if (sect < 1 || sect > SECTS) return hint(out, "没有这个门派");
  const WorldPlayer& p = r.player;
  const std::string family = sectName(sect);
  std::vector<Value> rows;
  for (long long j = 0; j < MEMBERS; ++j) {
    const member m = memberOf(sect, j);
    rows.push_back(record({{"rolename", Value(m.name)},
                           {"areaid", Value(static_cast<long long>(areaOf(m, p)))},
                           {"level", Value(m.level)},
                           {"family", Value(family)},
                           {"score", Value(m.score)},
                           {"idx", Value(m.idx)}}));
  }
  if (sect == ownSect(p))  // the player among his own, without a card
    rows.push_back(record({{"rolename", p.character["short"]},
                           {"areaid", Value(static_cast<long long>(p.areaId))},
                           {"level", p.character["level"]},
                           {"family", Value(family)},
                           {"score", Value(numberIn(p.character, "score", 0))}}));
  // Highest score first. The sort is stable and the player was added last, so on a tie he ranks
  // behind the members with his score.
  std::stable_sort(rows.begin(), rows.end(), [](const Value& a, const Value& b) {
    return numberIn(a, "score", 0) > numberIn(b, "score", 0);
  });
  Value reply = Value::table();
  // Ranks are given only after sorting and run without gaps or sharing: two equal scores still get
  // different ranks.
  for (std::size_t i = 0; i < rows.size(); ++i) {
    rows[i].set("rank", Value(static_cast<long long>(i + 1)));
    reply.set("item" + std::to_string(i + 1), rows[i]);
  }
  out.reply(CMD_RANK_FAMILY_TOPLIST, reply);
}

void payList(World&, const World::request&, World::outbox& out) {
  Value reply = Value::table();
  for (std::size_t i = 0; i < std::size(OFFERINGS); ++i) {
    const offering& o = OFFERINGS[i];
    reply.set("item" + std::to_string(i + 1),
              record({{"idx", Value(o.idx)},
                      {"name", Value(o.name)},
                      {"value", Value(std::to_string(o.silver) + "银两")}}));
  }
  out.reply(CMD_FAMILY_PAY_LIST, reply);
}

// Every refusal comes before the first change, so a refused offering costs nothing and leaves the
// day's worship open. With 5000 silver, offering 2 is just affordable: silver drops to 0 and
// prestige rises by 60.
void pay(World&, const World::request& r, World::outbox& out) {
  WorldPlayer& p = r.player;
  const Value& id = r.data["idx"];
  const offering* chosen = nullptr;
  // Compared as doubles, so an idx of 1.5 matches no offering instead of being cut down to 1.
  for (const offering& o : OFFERINGS)
    if (id.isNumber() && id.asNumber(0) == static_cast<double>(o.idx)) chosen = &o;
  if (!chosen) return hint(out, "没有这种供品");
  if (numberIn(p.family, "worshipped", 0)) return hint(out, "今日已供奉过祖师，明日再来吧");
  const long long silver = numberIn(p.character, "silver", 0);
  if (silver < chosen->silver) return hint(out, "银两不足，无法供奉");
  p.character.set("silver", Value(silver - chosen->silver));
  p.family.set("worshipped", Value(1));
  p.family.set("prestige", Value(numberIn(p.family, "prestige", 0) + chosen->prestige));
  out.change(CMD_BASE_CHANGED, record({{"silver", Value(silver - chosen->silver)}}));
  // Sent after worshipped is set, so this switches the point off.
  redPoint(p, out);
  hint(out, std::string("供奉") + chosen->name + "成功，门派声望+" + std::to_string(chosen->prestige));
}

}  // namespace

// Undoes the numbering of memberOf: 92031 gives sect 3 and j 1. It returns false without replying
// when the id is not a sect member's, and true once the card is sent, so the caller knows whether
// the request was answered.
bool familyPlayerInfo(const World::request& r, World::outbox& out) {
  const Value& id = r.data["idx"];
  if (!id.isNumber()) return false;
  const long long idx = id.asInt64(0);
  const long long sect = (idx - 92000) / 10, j = (idx - 92000) % 10;
  // The bound on j protects GIVEN: 92034 would be sect 3 with j 4, past the last of the four
  // names.
  if (idx < 92000 || sect < 1 || sect > SECTS || j >= MEMBERS) return false;
  const member m = memberOf(sect, j);
  Value equips = Value::table();
  for (const char* slot : {"Helmet", "Weapon", "Cloth", "Belt", "Necklace", "Ring", "Armlet", "Boots"})
    equips.set(slot, Value::table());
  // The reply goes out under the command of the request itself. The head image runs from 1 to 8;
  // sect 3 with j 1 gets 5.
  out.reply(r.msg, record({{"idx", Value(m.idx)},
                           {"RoleName", Value(m.name)},
                           {"Family", Value(sectName(sect))},
                           {"Level", Value(m.level)},
                           {"Score", Value(m.score)},
                           {"head_image", Value(1 + (sect + j) % 8)},
                           {"areaid", Value(static_cast<long long>(areaOf(m, r.player)))},
                           {"Equips", equips}}));
  return true;
}

// familyPlayerInfo is not bound to a command here, as it declines ids outside the sects and leaves
// the answer to its caller.
void addFamilyWorld(World& world) {
  world.on(CMD_FAMILY_PAGE, familyPage);
  world.on(CMD_RANK_FAMILY_LIST, familyList);
  world.on(CMD_RANK_FAMILY_TOPLIST, familyToplist);
  world.on(CMD_FAMILY_PAY_LIST, payList);
  world.on(CMD_FAMILY_PAY, pay);
}

}  // namespace devserver
