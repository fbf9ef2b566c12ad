// The fight view's commands: the fight page (the character against two bandits), the special skills
// and the heal. The round itself (who strikes whom, the lines of the log, the end and the fresh page)
// is the scenario's timed pushes; a page the scenario pushes is filled in here, so that the own card
// always carries the character as the record holds it.
#include "app/common/cmd.h"
#include "world/Subsystems.h"
#include "world/World.h"

namespace devserver {

namespace {

// The combatant ids of the default fight: the character and the two bandits the round names.
constexpr int OWN_ID = 1001;
struct enemy {
  int id;
  const char* name;
  int hp;
  int mp;
  int level;
  int image;
};
constexpr enemy ENEMIES[] = {{2001, "山贼", 1000, 200, 13, 3}, {2002, "山贼头目", 1200, 300, 16, 4}};

// Skills by kind: the button's picture, the cooldown and the name the flash shows.
struct skill {
  int kind;
  const char* image;
  int delay;
  const char* desc;
};
constexpr skill SKILLS[] = {
    {1, "skill_sword", 4, "太极剑法"}, {2, "skill_fist", 6, "武当长拳"}, {3, "skill_blade", 8, "两仪刀法"}};

Value combatant(int id, int camp, const Value& name, const Value& hp, const Value& mp, const Value& maxHp,
                const Value& maxMp, const Value& level, const Value& image) {
  Value c = Value::table();
  c.set("id", Value(id));
  c.set("camp", Value(camp));
  c.set("name", name);
  c.set("hp", hp);
  c.set("mp", mp);
  c.set("max_hp", maxHp);
  c.set("max_mp", maxMp);
  c.set("level", level);
  c.set("image", image);
  return c;
}

// The page: the character at full strength (a fresh fight) and the two bandits.
Value fightPage(const WorldPlayer& p) {
  const Value& r = p.character;
  Value page = Value::table();
  page.set("people1", combatant(OWN_ID, 1, r["short"], r["max_hp"], r["max_mp"], r["max_hp"], r["max_mp"],
                                r["level"], r["Head_Image"]));
  int n = 2;
  for (const enemy& e : ENEMIES) {
    page.set("people" + std::to_string(n++),
             combatant(e.id, 2, Value(e.name), Value(e.hp), Value(e.mp), Value(e.hp), Value(e.mp),
                       Value(e.level), Value(e.image)));
  }
  return page;
}

Value skillList() {
  Value list = Value::table();
  for (const skill& s : SKILLS) {
    Value record = Value::table();
    record.set("kind", Value(s.kind));
    record.set("image", Value(s.image));
    record.set("delay", Value(s.delay));
    record.set("desc", Value(s.desc));
    list.set("perform" + std::to_string(s.kind), std::move(record));
  }
  return list;
}

Value fightLine(const std::string& text) {
  Value line = Value::table();
  line.set("message", Value(text));
  return line;
}

void fightPageAsked(World&, const World::request& r, World::outbox& out) {
  out.reply(CMD_FIGHT_PAGE, fightPage(r.player));
  out.reply(CMD_PERFORM_ATTACK, skillList());
}

Value damage(int id, const Value& hp, const Value& mp, int change, const Value& level) {
  Value d = Value::table();
  d.set("id", Value(id));
  d.set("hp", hp);
  d.set("mp", mp);
  d.set("damage", Value(change));
  d.set("level", level);
  return d;
}

// A skill's blow on the bandits' chief: the stronger the kind, the heavier.
constexpr int SKILL_BLOW = 300;

// A skill use names its kind; anything else is refused without an answer, as the game server does.
void performAttack(World&, const World::request& r, World::outbox& out) {
  const Value& kind = r.data["kind"];
  for (const skill& s : SKILLS) {
    if (!kind.isNumber() || kind.asNumber(0) != s.kind) continue;
    out.reply(CMD_MSG_FIGHT, fightLine(std::string("[color=FFD700]你使出了") + s.desc + "！[/color]"));
    const enemy& chief = ENEMIES[1];
    const int blow = SKILL_BLOW * (s.kind + 1);
    out.reply(CMD_FIGHT_DAMAGE,
              damage(chief.id, Value(chief.hp - blow), Value(chief.mp), -blow, Value(chief.level)));
    return;
  }
}

// The heal: the character back at full strength, shown as a gain on its card.
constexpr int HEAL = 200;

void performHeal(World&, const World::request& r, World::outbox& out) {
  const Value& c = r.player.character;
  out.reply(CMD_PERFORM_HEAL, Value::table());
  out.reply(CMD_FIGHT_DAMAGE, damage(OWN_ID, c["max_hp"], c["max_mp"], HEAL, c["level"]));
  out.reply(CMD_MSG_FIGHT, fightLine("[color=00FF00]你运功疗伤，伤势好了许多。[/color]"));
}

// A page pushed by the scenario's round is the world's page, whatever body the line gave.
void followFightPage(World&, WorldPlayer& p, Value& body) {
  body = fightPage(p);
}

}  // namespace

void addFightWorld(World& world) {
  world.on(CMD_FIGHT_PAGE, fightPageAsked);
  world.on(CMD_PERFORM_ATTACK, performAttack);
  world.on(CMD_PERFORM_HEAL, performHeal);
  world.watch(CMD_FIGHT_PAGE, followFightPage);
}

}  // namespace devserver
