// The arena's side of the world on the default play: the card with its opponents, a new batch, the
// ranking with the player at his place and players of other areas, the free and the bought
// challenge told in the fight log, the day's limit, and the cards of the ranked players. Real
// sockets on 127.0.0.1; time is the manual clock.
#include <gtest/gtest.h>

#include "WorldFixture.h"
#include "world/World.h"

namespace {

using list = std::vector<std::string>;

class ArenaWorld : public devtest::WorldFixture {
 protected:
  void SetUp() override {
    WorldFixture::SetUp();
    if (HasFatalFailure()) return;
    link->settle(0);
    link->got.clear();
  }
  list exchange(std::uint32_t msg, const std::string& body, std::size_t replies) {
    link->got.clear();
    EXPECT_TRUE(link->request(msg, body, replies)) << body;
    link->settle(0);
    return link->names();
  }
};

TEST_F(ArenaWorld, TheCardTheOpponentsAndTheRanking) {
  EXPECT_EQ(exchange(CMD_RANK_INFO, "{}", 2), (list{"CMD_RANK_INFO", "CMD_RANK_OPPONENTS"}));
  const Value card = link->body(0);
  EXPECT_EQ(card["rankidx"].asInt(), 6);
  EXPECT_EQ(card["fightedcount"].asInt(), 3);
  EXPECT_EQ(card["fightcount"].asInt(), 5);
  EXPECT_FALSE(card["name"].asString().empty());
  const Value first = link->body(1);
  // The three just above the player.
  EXPECT_EQ(first["item1"]["rank"].asInt(), 3);
  EXPECT_EQ(first["item3"]["rank"].asInt(), 5);
  EXPECT_TRUE(first["item3"]["head_image"].isNil()) << "one of them has no picture of its own";

  EXPECT_EQ(exchange(CMD_RANK_OPPONENTS, "{}", 1), (list{"CMD_RANK_OPPONENTS"}));
  EXPECT_NE(link->body(0)["item1"]["idx"].asInt(), first["item1"]["idx"].asInt()) << "a new batch";

  EXPECT_EQ(exchange(CMD_RANK_TOPLIST, "{}", 1), (list{"CMD_RANK_TOPLIST"}));
  const Value top = link->body(0);
  for (int n = 1; n <= 10; ++n) EXPECT_EQ(top["item" + std::to_string(n)]["rank"].asInt(), n) << n;
  EXPECT_EQ(top["item6"]["rolename"].asString(), card["name"].asString());
  EXPECT_EQ(top["item6"]["areaid"].asInt(), 3);
  EXPECT_EQ(top["item2"]["areaid"].asInt(), 2);
  EXPECT_TRUE(top["item6"]["idx"].isNil());

  // A ranked player's card: the chat's players from the chat, the others from the arena.
  for (const char* idx : {"90002", "90011"}) {
    EXPECT_EQ(exchange(CMD_RANK_PLAYER_INFO, std::string("{idx=") + idx + "}", 1), (list{"CMD_RANK_PLAYER_INFO"}));
    EXPECT_EQ(link->body(0)["idx"].asString(), idx);
    EXPECT_TRUE(link->body(0)["Equips"].isTable());
  }
}

TEST_F(ArenaWorld, FreeChallengesThenBoughtOnesToldInTheFightLog) {
  exchange(CMD_RANK_INFO, "{}", 2);
  const Value opponents = link->body(1);
  const std::string below = "{idx=" + opponents["item3"]["idx"].asString() + "}";  // ranked 5th

  // Not an opponent of the batch: refused.
  EXPECT_EQ(exchange(CMD_RANK_CHOICE_OPPONENT, "{idx=4242}", 1), (list{"CMD_HINT_WINDOW"}));
  // A win over the 5th takes his place.
  list log = exchange(CMD_RANK_CHOICE_OPPONENT, below, 2);
  EXPECT_EQ(log, (list{"CMD_MSG_FIGHT", "CMD_MSG_FIGHT"}));
  EXPECT_NE(link->body(1)["message"].asString().find("第5名"), std::string::npos);
  exchange(CMD_RANK_INFO, "{}", 2);
  EXPECT_EQ(link->body(0)["rankidx"].asInt(), 5);
  EXPECT_EQ(link->body(0)["fightedcount"].asInt(), 4);

  // The fifth free challenge, then the day's free ones are used up.
  const std::string next = "{idx=" + link->body(1)["item1"]["idx"].asString() + "}";
  EXPECT_EQ(exchange(CMD_RANK_CHOICE_OPPONENT, next, 2).front(), "CMD_MSG_FIGHT");
  exchange(CMD_RANK_INFO, "{}", 2);
  const std::string last = link->body(1)["item1"]["idx"].asString();
  EXPECT_EQ(exchange(CMD_RANK_CHOICE_OPPONENT, "{idx=" + last + "}", 1), (list{"CMD_HINT_WINDOW"}));

  // Bought: 10 gold ingots of the character's 100, and the duel.
  log = exchange(CMD_SET_FIGHT_KIND, "{kind=" + last + ", boss=2}", 3);
  ASSERT_EQ(log.size(), 3u);
  EXPECT_EQ(log[0], "CMD_BASE_CHANGED");
  EXPECT_EQ(link->body(0)["gold"].asInt(), 90);
  EXPECT_EQ(log[1], "CMD_MSG_FIGHT");
}

}  // namespace
