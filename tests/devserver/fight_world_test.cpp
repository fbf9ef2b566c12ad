// The fight view's side of the world: the page the world answers (the character from its record
// against two bandits), the skills, the place, the round that the page starts and the world's own
// page in it, and the skill use and the heal. Real sockets on 127.0.0.1; time is the manual clock.
#include <gtest/gtest.h>

#include <memory>

#include "WorldFixture.h"
#include "world/World.h"

namespace {

using list = std::vector<std::string>;

class FightWorld : public devtest::WorldFixture {
 protected:
  // The messages from `from` on whose name is `name`.
  std::vector<Value> bodiesOf(const std::string& name, std::size_t from = 0) const {
    std::vector<Value> out;
    for (std::size_t i = from; i < link->got.size(); ++i)
      if (cmdName(static_cast<int>(link->got[i].msg)) == name) out.push_back(link->body(i));
    return out;
  }
};

TEST_F(FightWorld, ThePageBringsTheCombatantsTheSkillsThePlaceAndStartsTheRound) {
  // No round in the hall: the round waits for the first page.
  clock.advance(20);
  link->settle(0);
  for (const std::string& name : link->names()) EXPECT_EQ(name.find("FIGHT"), std::string::npos) << name;
  link->got.clear();

  ASSERT_TRUE(link->request(CMD_FIGHT_PAGE, "{}", 4));
  EXPECT_EQ(link->names(),
            (list{"CMD_FIGHT_PAGE", "CMD_PERFORM_ATTACK", "CMD_MAP_INFO", "CMD_FIGHT_ATTRIB"}));
  Value page = link->body(0);
  int own = 0, enemies = 0;
  for (const Value::Field& f : page.fields()) {
    const Value& c = f.value;
    for (const char* key : {"id", "hp", "mp", "max_hp", "max_mp", "level", "image"})
      EXPECT_TRUE(c[key].isNumber()) << key;
    if (c["camp"].asInt() == 1) {
      ++own;
      EXPECT_EQ(c["name"].asString(), "青云");  // the character's name from its role
      EXPECT_EQ(c["level"].asInt(), 15);
      EXPECT_EQ(c["hp"].asInt(), c["max_hp"].asInt());
    } else {
      ++enemies;
      EXPECT_EQ(c["camp"].asInt(), 2);
    }
  }
  EXPECT_EQ(own, 1);
  EXPECT_EQ(enemies, 2);
  Value skills = link->body(1);
  for (int kind = 1; kind <= 3; ++kind) {
    const Value& s = skills["perform" + std::to_string(kind)];
    EXPECT_EQ(s["kind"].asInt(), kind);
    EXPECT_EQ(s["delay"].asInt(), 2 + 2 * kind);  // 4, 6 and 8 seconds
    EXPECT_FALSE(s["image"].asString().empty());
    EXPECT_FALSE(s["desc"].asString().empty());
  }
  EXPECT_EQ(link->body(2)["short"].asString(), "扬州郊外");
  EXPECT_FALSE(link->body(2).has("minimap"));  // an ordinary fight, no exploration
  EXPECT_EQ(link->body(3)["combat"].asString(), "start");
  EXPECT_EQ(link->body(3).fieldCount(), 1u);

  // The round: blows on the combatants of the page, lines of the log, the end, the victory and a
  // fresh page, which is the world's.
  clock.advance(7.9);
  ASSERT_TRUE(link->waitFor(10));
  link->settle(0);
  std::vector<Value> damages = bodiesOf("CMD_FIGHT_DAMAGE", 4);
  ASSERT_FALSE(damages.empty());
  // What the cards must show: a heavy blow (-250 of an enemy's 1000), a heal on the own side, an
  // enemy brought to 0, and a rise of the own MP.
  bool heavy = false, heal = false, fallen = false;
  for (const Value& d : damages) {
    const Value* who = nullptr;
    for (const Value::Field& f : page.fields())
      if (f.value["id"] == d["id"]) who = &f.value;
    ASSERT_NE(who, nullptr) << d["id"].numberText();
    for (const char* key : {"hp", "mp", "damage", "level"}) EXPECT_TRUE(d[key].isNumber()) << key;
    const int camp = (*who)["camp"].asInt();
    heavy = heavy || (camp == 2 && d["damage"].asInt() == -250 && (*who)["max_hp"].asInt() == 1000);
    heal = heal || (camp == 1 && d["damage"].asInt() > 0);
    fallen = fallen || (camp == 2 && d["hp"].asInt() == 0);
  }
  EXPECT_TRUE(heavy);
  EXPECT_TRUE(heal);
  EXPECT_TRUE(fallen);
  int ownMp = 0;
  for (const Value& d : damages)
    if (d["id"].asInt() == 1001) ownMp = d["mp"].asInt();
  bool mpRise = false;
  for (const Value& a : bodiesOf("CMD_FIGHT_ATTRIB", 4))
    mpRise = mpRise || (a["id"].asInt() == 1001 && a["mp"].asInt() > ownMp);
  EXPECT_TRUE(mpRise);
  std::vector<Value> lines = bodiesOf("CMD_MSG_FIGHT", 4);
  ASSERT_GE(lines.size(), 3u);
  bool marked = false, twoLines = false;
  for (const Value& l : lines) {
    marked = marked || l["message"].asString().find("[color=") != std::string::npos;
    twoLines = twoLines || l["message"].asString().find('\n') != std::string::npos;
  }
  EXPECT_TRUE(marked);
  EXPECT_TRUE(twoLines);
  EXPECT_NE(lines.back()["message"].asString().find("战斗胜利"), std::string::npos);
  std::vector<Value> states = bodiesOf("CMD_FIGHT_ATTRIB", 4);
  ASSERT_FALSE(states.empty());
  EXPECT_EQ(states.back()["combat"].asString(), "end");
  std::vector<Value> pages = bodiesOf("CMD_FIGHT_PAGE", 4);
  ASSERT_EQ(pages.size(), 1u);
  EXPECT_EQ(pages[0], page);
  EXPECT_EQ(link->names().back(), "CMD_FIGHT_PAGE");

  // The next round starts 8 seconds after the page.
  const std::size_t seen = link->got.size();
  clock.advance(0.1);
  ASSERT_TRUE(link->waitFor(seen + 1));
  EXPECT_EQ(link->body(seen)["combat"].asString(), "start");
}

TEST_F(FightWorld, ASkillOfAKnownKindAndTheHealAreAnsweredAndAnyOtherKindIsNot) {
  ASSERT_TRUE(link->request(CMD_PERFORM_ATTACK, "{kind=2}", 2));
  EXPECT_EQ(link->names(), (list{"CMD_MSG_FIGHT", "CMD_FIGHT_DAMAGE"}));
  EXPECT_NE(link->body(0)["message"].asString().find("武当长拳"), std::string::npos);
  EXPECT_EQ(link->body(1)["id"].asInt(), 2002);
  EXPECT_LE(link->body(1)["damage"].asInt(), -500);  // heavier than any blow of the round
  for (const char* body : {"{kind=4}", "{kind='2'}", "{}", "nonsense"}) {
    link->send(CMD_PERFORM_ATTACK, body);
    EXPECT_TRUE(link->settle(2).empty()) << body;
  }
  ASSERT_TRUE(link->request(CMD_PERFORM_HEAL, "{}", 3));
  EXPECT_EQ(link->names(2), (list{"CMD_PERFORM_HEAL", "CMD_FIGHT_DAMAGE", "CMD_MSG_FIGHT"}));
  const Value healed = link->body(3);
  EXPECT_EQ(healed["id"].asInt(), 1001);
  EXPECT_GT(healed["damage"].asInt(), 0);
  for (const char* key : {"hp", "mp", "level"}) EXPECT_TRUE(healed[key].isNumber()) << key;
}

}  // namespace
