// The sects' side of the world on the default play: the twelve sects with their totals, the members'
// ranking of each sect (the player among his own, one member of another area), the members' cards,
// the three offerings, the worship paid in silver once a day, and the red point it clears. Real
// sockets on 127.0.0.1; time is the manual clock.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "WorldFixture.h"
#include "world/World.h"

namespace {

using list = std::vector<std::string>;

class FamilyWorld : public devtest::WorldFixture {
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

TEST_F(FamilyWorld, TheSectsTheirMembersAndTheCards) {
  EXPECT_EQ(exchange(CMD_FAMILY_PAGE, "{}", 1), (list{"CMD_RED_POINTS"}));
  EXPECT_EQ(link->body(0)["name"].asString(), "family_regist");
  EXPECT_EQ(link->body(0)["enable"].asInt(), 1);

  EXPECT_EQ(exchange(CMD_RANK_FAMILY_LIST, "{}", 1), (list{"CMD_RANK_FAMILY_LIST"}));
  const Value sects = link->body(0);
  for (int n = 1; n <= 12; ++n) {
    EXPECT_EQ(sects["item" + std::to_string(n)]["idx"].asInt(), n);
    EXPECT_GT(sects["item" + std::to_string(n)]["sumScore"].asInt(), 0);
  }
  EXPECT_EQ(sects["item8"]["family"].asString(), "武当派");

  // Another sect: four members, best first, one of another area; each has a card.
  EXPECT_EQ(exchange(CMD_RANK_FAMILY_TOPLIST, "{idx=12}", 1), (list{"CMD_RANK_FAMILY_TOPLIST"}));
  const Value members = link->body(0);
  std::map<int, int> areas;
  for (int n = 1; n <= 4; ++n) {
    const Value& row = members["item" + std::to_string(n)];
    EXPECT_EQ(row["rank"].asInt(), n);
    EXPECT_EQ(row["family"].asString(), "逍遥派");
    if (n > 1) {
      EXPECT_LE(row["score"].asInt(), members["item" + std::to_string(n - 1)]["score"].asInt());
    }
    ASSERT_TRUE(row["idx"].isNumber());
    ++areas[row["areaid"].asInt()];
    EXPECT_EQ(exchange(CMD_RANK_PLAYER_INFO, "{idx=" + row["idx"].asString() + "}", 1), (list{"CMD_RANK_PLAYER_INFO"}));
    EXPECT_EQ(link->body(0)["RoleName"].asString(), row["rolename"].asString());
  }
  EXPECT_TRUE(members["item5"].isNil());
  ASSERT_EQ(areas.size(), 2u);
  EXPECT_EQ(std::min(areas.begin()->second, areas.rbegin()->second), 1) << "one member plays in another area";

  // Only the own sect has the player too, without a card; an unknown sect gets a hint.
  int withPlayer = 0;
  for (int n = 1; n <= 12; ++n) {
    exchange(CMD_RANK_FAMILY_TOPLIST, "{idx=" + std::to_string(n) + "}", 1);
    const Value rows = link->body(0);
    if (rows["item5"].isNil()) continue;
    ++withPlayer;
    int cardless = 0;
    for (int k = 1; k <= 5; ++k) cardless += rows["item" + std::to_string(k)]["idx"].isNil() ? 1 : 0;
    EXPECT_EQ(cardless, 1) << n;
  }
  EXPECT_EQ(withPlayer, 1);
  EXPECT_EQ(exchange(CMD_RANK_FAMILY_TOPLIST, "{idx=13}", 1), (list{"CMD_HINT_WINDOW"}));
}

TEST_F(FamilyWorld, TheWorshipOnceADayInSilver) {
  EXPECT_EQ(exchange(CMD_FAMILY_PAY_LIST, "{}", 1), (list{"CMD_FAMILY_PAY_LIST"}));
  const Value offerings = link->body(0);
  EXPECT_EQ(offerings["item1"]["name"].asString(), "清香");
  EXPECT_EQ(offerings["item3"]["value"].asString(), "20000银两");

  EXPECT_EQ(exchange(CMD_RANK_FAMILY_LIST, "{}", 1), (list{"CMD_RANK_FAMILY_LIST"}));
  const Value before = link->body(0);
  EXPECT_EQ(exchange(CMD_FAMILY_PAY, "{idx=9}", 1), (list{"CMD_HINT_WINDOW"}));
  EXPECT_EQ(exchange(CMD_FAMILY_PAY, "{idx=2}", 3), (list{"CMD_BASE_CHANGED", "CMD_RED_POINTS", "CMD_HINT_WINDOW"}));
  EXPECT_EQ(link->body(1)["enable"].asInt(), 0);
  EXPECT_EQ(exchange(CMD_FAMILY_PAY, "{idx=1}", 1), (list{"CMD_HINT_WINDOW"}));
  EXPECT_EQ(link->body(0)["message"].asString(), "今日已供奉过祖师，明日再来吧");
  EXPECT_EQ(exchange(CMD_FAMILY_PAGE, "{}", 1), (list{"CMD_RED_POINTS"}));
  EXPECT_EQ(link->body(0)["enable"].asInt(), 0);

  // The prestige goes to the own sect's total.
  EXPECT_EQ(exchange(CMD_RANK_FAMILY_LIST, "{}", 1), (list{"CMD_RANK_FAMILY_LIST"}));
  const Value after = link->body(0);
  int grown = 0;
  for (int n = 1; n <= 12; ++n) {
    const std::string key = "item" + std::to_string(n);
    const int diff = after[key]["sumScore"].asInt() - before[key]["sumScore"].asInt();
    if (diff != 0) {
      EXPECT_EQ(diff, 60) << key;
      ++grown;
    }
  }
  EXPECT_EQ(grown, 1);
}

}  // namespace
