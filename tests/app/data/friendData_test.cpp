/*
 * Checks the contact list: how records are stored with defaults, how chat lines and unread flags
 * find their contact, and when the list is dropped. Contacts are identified by idx, while lines
 * and flags can also be addressed by name together with area. The store is a singleton that
 * follows the login held in playerData, so the fixture empties it before and after each test.
 */
#include <gtest/gtest.h>

#include "app/common/ParseScriptData.h"
#include "app/data/friendData.h"
#include "app/data/playerData.h"

namespace {

// A text that does not parse marks the test as failed but yields an empty record, so the caller
// can go on without reading an empty optional.
Value rec(std::string_view text) {
  auto v = parsePayloadRecord(text);
  EXPECT_TRUE(v) << text;
  return v ? *v : Value::table();
}

class FriendData : public ::testing::Test {
 protected:
  void SetUp() override { friendData::getInstance().resetForTesting(); }
  void TearDown() override { friendData::getInstance().resetForTesting(); }
  // The reference is bound when the fixture is built, before SetUp runs, so it relies on the reset
  // clearing the same object in place.
  friendData& fd = friendData::getInstance();
};

TEST_F(FriendData, ContactFieldsAndDefaults) {
  const struct {
    const char* record;
    long long idx, areaid;
    const char* name;
    long long headimg;
    const char* location;
  } cases[] = {
      {"{idx=7,areaid=2,name='甲',headimg=5,location='扬州'}", 7, 2, "甲", 5, "扬州"},
      {"{idx=8,RoleName='乙',head_image=3}", 8, 0, "乙", 3, "未知地区"},
      {"{idx='9'}", 9, 0, "", 1, "未知地区"},
      {"{idx=10,name='丙',RoleName='丁',headimg='x',head_image=4}", 10, 0, "丙", 4, "未知地区"},
  };
  // The rows show the fallbacks. RoleName and head_image stand in when name and headimg are
  // absent, but name wins when both are given. In the last row headimg='x' is no number, so
  // head_image=4 is used. An idx sent as the text '9' is still accepted.
  for (const auto& c : cases) {
    fd.insertFriendData(rec(c.record));
    const friendRecord* f = fd.isHaveThisFriend(c.idx);
    ASSERT_NE(f, nullptr) << c.record;
    EXPECT_EQ(f->areaid, c.areaid) << c.record;
    EXPECT_EQ(f->name, c.name) << c.record;
    EXPECT_EQ(f->headimg, c.headimg) << c.record;
    EXPECT_EQ(f->location, c.location) << c.record;
    EXPECT_TRUE(f->msg.empty());
  }
  // Without a usable idx nothing is stored.
  fd.insertFriendData(rec("{name='无'}"));
  // A table and a text that is no number are as useless as a missing idx, so the count stays at
  // the four contacts from the loop.
  fd.insertFriendData(rec("{idx={},name='表'}"));
  fd.insertFriendData(rec("{idx='abc'}"));
  EXPECT_EQ(fd.friendsData.size(), 4u);
}

TEST_F(FriendData, SecondInsertKeepsFirstRecordAndLines) {
  fd.insertFriendData(rec("{idx=1,areaid=1,name='甲'}"));
  fd.insertChatDataByIdx(1, "hello");
  // The repeated idx is ignored as a whole: neither the new name nor the new area is taken, and
  // the chat line stays.
  fd.insertFriendData(rec("{idx=1,areaid=9,name='改名'}"));
  const friendRecord* f = fd.isHaveThisFriend(1);
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->name, "甲");
  EXPECT_EQ(f->msg, std::vector<std::string>{"hello"});
}

TEST_F(FriendData, AContactKeepsItsLast100Lines) {
  fd.insertFriendData(rec("{idx=1,areaid=1,name='甲'}"));
  // Odd lines go in by idx and even ones by name, so both ways in must respect the same limit. Of
  // 130 lines the oldest 30 are dropped, leaving 31 to 130.
  for (int i = 1; i <= 130; ++i) {
    if (i % 2) {
      fd.insertChatDataByIdx(1, std::to_string(i));
    } else {
      fd.insertChatDataByName(1, "甲", std::to_string(i));
    }
  }
  const std::vector<std::string>& lines = fd.isHaveThisFriend(1)->msg;
  ASSERT_EQ(lines.size(), friendData::MAX_LINES);
  EXPECT_EQ(lines.front(), "31");
  EXPECT_EQ(lines.back(), "130");
}

TEST_F(FriendData, LinesAndFlagsByNameAndArea) {
  fd.insertFriendData(rec("{idx=1,areaid=1,name='同名'}"));
  fd.insertFriendData(rec("{idx=2,areaid=2,name='同名'}"));

  // Both contacts share a name, so the area decides which of them gets the line and the flag.
  fd.insertChatDataByName(rec("{areaid=2,name='同名'}"), "to two");
  fd.setHaveMsg(true, std::nullopt, "同名", 2, true);
  EXPECT_TRUE(fd.isHaveThisFriend(1)->msg.empty());
  EXPECT_EQ(fd.isHaveThisFriend(2)->msg, std::vector<std::string>{"to two"});
  EXPECT_EQ(fd.getHaveMsg().second, (std::map<long long, bool>{{2, true}}));

  // A whisper from nobody known: no line, no contact flag, but the overall flag is set.
  fd.setHaveMsg(false, std::nullopt);
  fd.insertChatDataByName(rec("{areaid=3,name='同名'}"), "lost");
  fd.insertChatDataByName(rec("{name='同名'}"), "no area");
  fd.insertChatDataByIdx(99, "lost");
  fd.setHaveMsg(true, std::nullopt, "同名", 3, true);
  EXPECT_TRUE(fd.getHaveMsg().first);
  // The one flag left is that of contact 2 from before. Clearing the overall flag did not clear
  // it, because the two are kept apart.
  EXPECT_EQ(fd.getHaveMsg().second.size(), 1u);
  EXPECT_EQ(fd.isHaveThisFriend(2)->msg.size(), 1u);

  // An absent value removes the contact's flag.
  fd.setHaveMsg(false, 2);
  EXPECT_FALSE(fd.getHaveMsg().first);
  EXPECT_TRUE(fd.getHaveMsg().second.empty());
}

TEST_F(FriendData, SameAccountKeepsContactsAnotherAccountDoesNot) {
  playerData::resetForTesting();
  playerData& pd = playerData::getInstance();
  pd.setLoginInfo("alice", "5f4dcc3b5aa765d6");
  fd.insertFriendData(rec("{idx=1,areaid=1,name='甲'}"));
  fd.insertChatDataByIdx(1, "secret");
  fd.setHaveMsg(true, 1, std::nullopt, std::nullopt, true);

  // Back to the login scene: the player data is reset and the saved login read again.
  pd.init();
  // An empty login between two logins of the same user does not count as a change of owner, so the
  // contacts survive it.
  pd.setLoginInfo("", "");
  pd.setLoginInfo("alice", "5f4dcc3b5aa765d6");
  ASSERT_NE(fd.isHaveThisFriend(1), nullptr);
  EXPECT_EQ(fd.isHaveThisFriend(1)->msg.size(), 1u);

  // Someone else signs in on the same run: nothing of alice's is left.
  pd.setLoginInfo("bob", "e99a18c428cb38d5");
  EXPECT_EQ(fd.isHaveThisFriend(1), nullptr);
  EXPECT_FALSE(fd.getHaveMsg().first);
  EXPECT_TRUE(fd.getHaveMsg().second.empty());
  EXPECT_EQ(fd.owner(), "bob");
  // The fixture resets the contacts alone, so the login set here has to be cleared by the test
  // itself.
  playerData::resetForTesting();
}

}  // namespace
