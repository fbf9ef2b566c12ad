/*
 * Checks the login endpoint against the build's definition, and the stone table, where unknown
 * names give 0 and the kinds run on from 200201 without a gap.
 */
#include "app/common/constants.h"

#include <gtest/gtest.h>

namespace {

TEST(Constants, LoginEndpointComesFromTheBuild) {
  EXPECT_STREQ(LOGIN_IP_ADDRESS, CLIENT_LOGIN_IP_ADDRESS);
  EXPECT_EQ(LOGIN_PORT, 2400);
}

TEST(Constants, StoneTableLooksUpByNameAndGivesNothingForOtherNames) {
  EXPECT_EQ(TABLE_STONE["强化石"], 200201);
  EXPECT_EQ(TABLE_STONE["七阶强化石"], 200208);
  EXPECT_EQ(TABLE_STONE["洗炼石"], 200209);
  EXPECT_EQ(TABLE_STONE["石"], 0);
  EXPECT_EQ(TABLE_STONE[""], 0);
  int next = 200201;
  for (const StoneKind& s : TABLE_STONE) EXPECT_EQ(s.kind, next++) << s.name;
}

}  // namespace
