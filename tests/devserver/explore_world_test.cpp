// The exploration play (explore.scenario): the page puts the character in town and no round runs
// there; the directions and exits move the position or change the place; who is present, the
// waiter's card of two pages and its close; the spar that ends in an ordinary fight with the round.
// Real sockets on 127.0.0.1; time is the manual clock.
#include <gtest/gtest.h>

#include <memory>

#include "WorldFixture.h"

namespace {

using list = std::vector<std::string>;

class ExploreWorld : public devtest::WorldFixture {
 protected:
  ExploreWorld() : WorldFixture("explore.scenario", 7) {}
  // The one answer to a request.
  Value ask(int msg, const std::string& body, const std::string& expected) {
    EXPECT_EQ(exchange(static_cast<std::uint32_t>(msg), body, 1), list{expected}) << body;
    return link->got.empty() ? Value() : link->body(0);
  }
  // Nothing of the fight round comes within `seconds`.
  void expectNoRound(double seconds) {
    link->got.clear();
    clock.advance(seconds);
    link->settle(0);
    for (const std::string& name : link->names()) EXPECT_EQ(name.find("FIGHT"), std::string::npos) << name;
  }
};

TEST_F(ExploreWorld, ThePagePutsTheCharacterInTownWithoutARound) {
  ASSERT_TRUE(link->request(CMD_FIGHT_PAGE, "{}", 3));
  link->settle(0);
  EXPECT_EQ(link->names(), (list{"CMD_FIGHT_PAGE", "CMD_PERFORM_ATTACK", "CMD_MAP_INFO"}));
  const Value town = link->body(2);
  EXPECT_EQ(town["minimap"].asString(), "yangzhou");
  EXPECT_EQ(town["x"].asInt(), 700);
  EXPECT_EQ(town["y"].asInt(), 550);
  int directions = 0, exits = 0;
  for (const Value::Field& f : town.fields()) {
    const std::string key = f.key.asString();
    directions += key.rfind("direction", 0) == 0;
    exits += key.rfind("Button", 0) == 0;
  }
  EXPECT_EQ(directions, 3);
  EXPECT_EQ(exits, 2);
  expectNoRound(20);
}

TEST_F(ExploreWorld, DirectionsMoveThePositionAndExitsChangeThePlace) {
  struct move {
    const char* body;
    const char* minimap;  // "" for an ordinary place
    int x, y;
  };
  for (const move& m : {move{"{value=1}", "yangzhou", 700, 800}, move{"{value=2}", "yangzhou", 1080, 550},
                        move{"{value=3}", "yangzhou", 700, 550}, move{"{value=4}", "shouxihu", 450, 180}}) {
    const Value place = ask(CMD_LEAVE, m.body, "CMD_MAP_INFO");
    EXPECT_EQ(place["minimap"].asString(), m.minimap) << m.body;
    EXPECT_EQ(place["x"].asInt(), m.x) << m.body;
    EXPECT_EQ(place["y"].asInt(), m.y) << m.body;
  }
  expectNoRound(10);
  // Out of town: an ordinary place, and the round starts.
  link->got.clear();
  ASSERT_TRUE(link->request(CMD_LEAVE, "{value=5}", 2));
  link->settle(0);
  ASSERT_GE(link->got.size(), 2u);
  EXPECT_EQ(link->names().at(0), "CMD_MAP_INFO");
  EXPECT_FALSE(link->body(0).has("minimap"));
  EXPECT_EQ(link->names().at(1), "CMD_FIGHT_ATTRIB");
  EXPECT_EQ(link->body(1)["combat"].asString(), "start");
}

TEST_F(ExploreWorld, TheWaitersCardHasTwoPagesAndASparThatEndsInAFight) {
  const Value present = ask(CMD_MAP_NPCS, "{}", "CMD_MAP_NPCS");
  EXPECT_EQ(present.fieldCount(), 5u);
  int npcs = 0;
  for (const Value::Field& f : present.fields()) npcs += f.value["is_npc"].asInt() == 1;
  EXPECT_EQ(npcs, 2);

  // Only the waiter has a card.
  link->got.clear();
  link->send(CMD_LOOK_CHARACTER, "{id=90001}");
  link->settle(0);
  EXPECT_TRUE(link->got.empty());
  const Value card = ask(CMD_LOOK_CHARACTER, "{id=9001}", "CMD_POP_WINDOW");
  EXPECT_EQ(card["id"].asInt(), 9001);
  EXPECT_EQ(card["Button3"]["cmd"].asInt(), CMD_FIGHT_OB);
  EXPECT_EQ(card["Button3"]["finish"].asInt(), 1);
  EXPECT_EQ(card["Button2"]["value"].asInt(), 0);
  const Value second = ask(CMD_NPC_DIALOG, "{id=9001,value=1}", "CMD_NPC_DIALOG");
  EXPECT_EQ(second["Button1"]["value"].asInt(), 9);
  ask(CMD_NPC_DIALOG, "{id=9001,value=9}", "CMD_CLOSE_DIALOG");

  // The spar: an ordinary place, the world's page, and the round from then on.
  link->got.clear();
  ASSERT_TRUE(link->request(CMD_FIGHT_OB, "{id=9001,value=1}", 3));
  link->settle(0);
  ASSERT_GE(link->got.size(), 3u);
  EXPECT_EQ(link->names(), (list{"CMD_MAP_INFO", "CMD_FIGHT_PAGE", "CMD_FIGHT_ATTRIB"}));
  EXPECT_FALSE(link->body(0).has("minimap"));
  EXPECT_EQ(link->body(1)["people1"]["id"].asInt(), 1001);
  EXPECT_EQ(link->body(2)["combat"].asString(), "start");
}

}  // namespace
