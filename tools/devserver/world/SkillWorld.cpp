// The character's skills: the list as the skills page reads it and the upgrade. A skill can be
// upgraded when its proficiency is full (the record's can_upgrade says so) and the character has the
// silver it costs; the upgrade takes the silver, raises the level, empties the proficiency and sets
// the next level's needs. The changes go as CMD_BASE_CHANGED with the silver left, then
// CMD_SKILL_CHG with the skill's changed fields. A refused upgrade is answered with a hint, as the
// game server does.
#include <optional>
#include <regex>
#include <string>

#include "app/common/cmd.h"
#include "world/Subsystems.h"
#include "world/World.h"

namespace devserver {

namespace {

// The next level asks for this much more proficiency and silver.
constexpr long long EXP_STEP = 200;
constexpr long long SILVER_STEP = 600;

constexpr const char* NO_SKILL = "你并未学会这门武功";
constexpr const char* NOT_YET = "这门武功的熟练度还不够，暂时无法升级";
constexpr const char* NO_SILVER = "银两不足，无法升级";

void skillList(World&, const World::request& r, World::outbox& out) {
  Value list = Value::table();
  int n = 0;
  for (const Value::Field& f : r.player.skills.fields()) list.set("item" + std::to_string(++n), f.value);
  out.reply(CMD_SKILL_LIST, list);
}

// The skill's name as the client writes it: quoted, or bare ("{long=太极剑法}"), which the notation
// would read as a name of nothing; the game server takes the bare word as the text.
std::optional<std::string> nameOf(const World::request& r) {
  static const std::regex BARE("^\\{long=([^,;={}'\"\\s]+)\\}$");
  const Value& name = r.data["long"];
  if (name.isString() || name.isNumber()) return name.asString();
  std::match_results<std::string_view::const_iterator> m;
  if (std::regex_match(r.body.begin(), r.body.end(), m, BARE)) return m[1].str();
  return std::nullopt;
}

void skillUpgrade(World&, const World::request& r, World::outbox& out) {
  const std::optional<std::string> name = nameOf(r);
  Value* found = name ? r.player.skills.find(*name) : nullptr;
  if (!found) {
    hint(out, NO_SKILL);
    return;
  }
  Value& skill = *found;
  if (!skill["can_upgrade"].flag()) {
    hint(out, NOT_YET);
    return;
  }
  const long long cost = skill["need_silver"].asInt64(0);
  const long long silver = r.player.character["silver"].asInt64(0);
  if (cost < 0 || silver < cost) {
    hint(out, NO_SILVER);
    return;
  }
  setMoney(r.player, "silver", silver - cost, out);

  const long long maxExp = skill["max_exp"].asInt64(0) + EXP_STEP;
  Value change = Value::table();
  change.set("long", skill["long"]);
  change.set("level", Value(skill["level"].asInt64(0) + 1));
  change.set("exp", Value(0));
  change.set("max_exp", Value(maxExp));
  change.set("need_silver", Value(cost + SILVER_STEP));
  change.set("can_upgrade", Value(0));  // the proficiency starts again from nothing
  for (const Value::Field& f : change.fields()) skill.set(f.key.textView(), f.value);
  out.change(CMD_SKILL_CHG, change);
}

}  // namespace

void giveStartSkills(WorldPlayer& player, const Value& skills) {
  for (const Value& s : skills.entries())
    if (s["long"].isString()) player.skills.set(s["long"].textView(), s);
}

void addSkillWorld(World& world) {
  world.on(CMD_SKILL_LIST, skillList);
  world.on(CMD_SKILL_UPG, skillUpgrade);
}

}  // namespace devserver
