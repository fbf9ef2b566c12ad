#include "app/common/cmd.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>
#include <vector>

namespace {

// The numbering's gaps as the protocol document lists them; no name may stand for an id inside one.
const std::vector<std::pair<int, int>> kGaps = {{14, 98},   {137, 139}, {156, 159}, {166, 169}, {183, 183},
                                                {189, 189}, {195, 199}, {206, 209}, {214, 219}, {222, 222},
                                                {243, 243}, {247, 249}, {266, 269}, {272, 272}, {276, 279},
                                                {289, 289}, {293, 293}, {295, 299}, {304, 309}};

TEST(CmdTable, HoldsExactly172DistinctIdsFromLoginToMakeDrugWithTheListedGaps) {
  std::set<int> ids;
  std::set<std::string_view> names;
  for (const CmdEntry& e : cmdTable()) {
    ids.insert(e.id);
    names.insert(e.name);
  }
  EXPECT_EQ(cmdTable().size(), 172u);
  EXPECT_EQ(ids.size(), 172u);
  EXPECT_EQ(names.size(), 172u);
  EXPECT_EQ(cmdTable().front().name, "CMD_LOGIN");
  EXPECT_EQ(cmdTable().front().id, 1);
  EXPECT_EQ(cmdTable().back().name, "CMD_MAKE_DRUG");
  EXPECT_EQ(cmdTable().back().id, 312);

  // The missing ids between the first and the last, gathered into runs, are exactly the gaps.
  std::vector<std::pair<int, int>> missing;
  for (int id = 1; id <= 312; ++id) {
    if (ids.count(id)) continue;
    if (!missing.empty() && missing.back().second == id - 1) {
      missing.back().second = id;
    } else {
      missing.push_back({id, id});
    }
  }
  EXPECT_EQ(missing, kGaps);
}

TEST(CmdTable, ConstantsAndNamesComeFromTheSameList) {
  EXPECT_EQ(CMD_PING, 99);
  EXPECT_EQ(CMD_CLIENT_LOG, 300);
  for (const CmdEntry& e : cmdTable()) EXPECT_EQ(cmdName(e.id), e.name) << e.id;
  EXPECT_EQ(cmdName(CMD_RECONNECT), "CMD_RECONNECT");
  for (int outside : {0, -1, 14, 98, 313, 100000}) EXPECT_TRUE(cmdName(outside).empty()) << outside;
}

}  // namespace
