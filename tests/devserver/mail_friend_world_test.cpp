// The world's mail box and friends: the three mails every account starts with, opening, taking the
// attachment once and deleting; a pushed mail kept whole and sent as a list entry; adding a bot as a
// friend from its card, its detail, and deleting it.
#include <gtest/gtest.h>

#include "app/common/ParseScriptData.h"
#include "app/common/cmd.h"
#include "world/World.h"

namespace {

using devserver::World;
using list = std::vector<World::message>;

class MailFriendWorld : public ::testing::Test {
 protected:
  list handle(int msg, const std::string& body, const std::string& account = "a") {
    return world.handle(account, static_cast<std::uint32_t>(msg), body);
  }
  // The body of the one message `msg` among `out`, or nil.
  static Value bodyOf(const list& out, int msg) {
    for (const World::message& m : out)
      if (m.first == static_cast<std::uint32_t>(msg)) return *parsePayloadRecord(m.second);
    return Value();
  }
  World world{1};
};

TEST_F(MailFriendWorld, TheStartingMailsOpenTakeOnceAndDelete) {
  const list first = handle(CMD_MAIL_LIST, "{}");
  const Value mails = bodyOf(first, CMD_MAIL_LIST);
  // The box is looked at: its red points go out before the list.
  ASSERT_EQ(first.size(), 3u);
  EXPECT_EQ(first[0], (World::message{CMD_RED_POINTS, "{name='homepage_mail',enable=0}"}));
  EXPECT_EQ(mails.fieldCount(), 3u);
  // The list carries no text and no attachment; a mail without a sender has none.
  EXPECT_EQ(mails["mail1"]["sender"].asString(""), "系统");
  EXPECT_FALSE(mails["mail1"].has("context"));
  EXPECT_FALSE(mails["mail1"].has("Items"));
  EXPECT_FALSE(mails["mail2"].has("sender"));

  const struct {
    int msg;
    const char* body;
    list expected;
  } steps[] = {
      {CMD_MAIL_OPEN,
       "{idx=2}",
       {{CMD_MAIL_OPEN,
         "{idx=2,context='武林大会将于今晚八点开启，各路英雄速来报名！',CreateTime=1767056400,Items={}}"}}},
      {CMD_MAIL_OPEN,
       "{idx=1}",
       {{CMD_MAIL_OPEN,
         "{idx=1,context='少侠初入江湖，特赠金创药三瓶，行走江湖，望少侠珍重。',CreateTime=1767052800,"
         "Items={idx=5002,ImageIdx=111,bordercolor=1,count=3}}"}}},
      {CMD_MAIL_GET_ITEM, "{idx=1}", {{CMD_HINT_WINDOW, "{message='获得物品x3'}"}}},
      {CMD_MAIL_GET_ITEM, "{idx=1}", {{CMD_HINT_WINDOW, "{message='该邮件没有可提取的物品'}"}}},
      {CMD_MAIL_OPEN, "{idx=9}", {}},
      {CMD_MAIL_OPEN, "{idx='1'}", {}},
      {CMD_MAIL_DEL, "{idx=3}", {{CMD_MAIL_DEL, "{result=0,idx=3}"}}},
      {CMD_MAIL_DEL, "{idx=3}", {{CMD_MAIL_DEL, "{result=1}"}}},
  };
  for (const auto& s : steps) EXPECT_EQ(handle(s.msg, s.body), s.expected) << s.msg << " " << s.body;
  // Taken: the attachment is gone from the mail.
  EXPECT_EQ(bodyOf(handle(CMD_MAIL_OPEN, "{idx=1}"), CMD_MAIL_OPEN)["Items"].fieldCount(), 0u);
  EXPECT_EQ(bodyOf(handle(CMD_MAIL_LIST, "{}"), CMD_MAIL_LIST).fieldCount(), 2u);
  // Another account has its own box.
  EXPECT_EQ(bodyOf(handle(CMD_MAIL_LIST, "{}", "b"), CMD_MAIL_LIST).fieldCount(), 3u);
}

TEST_F(MailFriendWorld, APushedMailIsKeptWholeAndSentAsAListEntry) {
  const std::string sent =
      world.pushed("a", CMD_MAIL_LIST,
                   "{mail4={idx=4,sender='系统',title='补偿',context='两瓶',Items={idx=5002,count=2}}}");
  EXPECT_EQ(sent, "{mail4={idx=4,sender='系统',title='补偿'}}");
  const Value opened = bodyOf(handle(CMD_MAIL_OPEN, "{idx=4}"), CMD_MAIL_OPEN);
  EXPECT_EQ(opened["context"].asString(""), "两瓶");
  EXPECT_EQ(opened["Items"]["count"].asInt(0), 2);
  EXPECT_EQ(bodyOf(handle(CMD_MAIL_LIST, "{}"), CMD_MAIL_LIST).fieldCount(), 4u);
}

TEST_F(MailFriendWorld, ABotIsAddedListedWithItsCardAndDeleted) {
  const auto friends = [&] { return bodyOf(handle(CMD_FRIEND_LIST, "{}"), CMD_FRIEND_LIST); };
  EXPECT_EQ(friends().fieldCount(), 1u);
  EXPECT_EQ(friends()["friend90002"]["name"].asString(""), "苏小小");

  const struct {
    const char* body;
    const char* hint;
  } adds[] = {
      {"{idx=90001,name='柳如烟'}", "已将柳如烟加为好友"},
      {"{idx=90001,name='柳如烟'}", "柳如烟已是您的好友"},
      {"{idx=555,name='某人'}", "查无此人"},
      {"{name='柳如烟'}", "查无此人"},
  };
  for (const auto& a : adds)
    EXPECT_EQ(bodyOf(handle(CMD_FRIEND_ADD, a.body), CMD_HINT_WINDOW)["message"].asString(""), a.hint)
        << a.body;
  const Value after = friends();
  EXPECT_EQ(after.fieldCount(), 2u);
  EXPECT_EQ(after["friend90001"]["areaid"].asInt(0), 3);

  // The detail is the card record: a level-8 weapon, a locked ring, empty boots.
  const Value detail = bodyOf(handle(CMD_FRIEND_DETAIL, "{idx=90001}"), CMD_FRIEND_DETAIL);
  EXPECT_EQ(detail["idx"].asInt64(0), 90001);
  EXPECT_EQ(detail["Equips"]["Weapon"]["level"].asInt(0), 8);
  EXPECT_EQ(detail["Equips"]["Ring"]["Lock"].asInt(0), 1);
  EXPECT_EQ(detail["Equips"]["Boots"].fieldCount(), 0u);

  EXPECT_EQ(handle(CMD_FRIEND_DEL, "{idx=90001}"), (list{{CMD_FRIEND_DEL, "{idx=90001}"}}));
  EXPECT_EQ(handle(CMD_FRIEND_DEL, "{idx=90001}"), list{});
  // Someone who is no friend has no detail.
  EXPECT_EQ(handle(CMD_FRIEND_DETAIL, "{idx=90001}"), list{});
  EXPECT_EQ(friends().fieldCount(), 1u);
}

}  // namespace
