// The chat of the local area server: world lines reach every player in the world with the speaker's
// name, area and gender; the bots answer a whisper one second later on the server's clock; refused
// texts get nothing. Real sockets on 127.0.0.1; time is the manual clock.
#include <gtest/gtest.h>

#include <memory>

#include "Clock.h"
#include "DevLink.h"
#include "GameServer.h"
#include "app/common/Body.h"
#include "engine/platform/Digest.h"

namespace {

using devserver::GameServer;
using devserver::Scenario;
using devtest::DevLink;
using list = std::vector<std::string>;

class SocialWorld : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    std::optional<Scenario> s = Scenario::parse(
        "account test 123456\naccount test2 123456\nrole test 青云 1 wudang\nrole test2 白芷 2 emei\n"
        "area 3 三区\narea 4 四区\nsend CMD_ENTER_WORLD {}\n"
        "reply CMD_CHAT_PAGE CMD_CHAT_GUY_LIST {{idx=90001,name='柳如烟'}}\n",
        &error);
    ASSERT_TRUE(s) << error;
    server = std::make_unique<GameServer>(std::move(*s), 0, 0, &clock);
    ASSERT_TRUE(server->start());
  }
  // A player in the world of area `area`.
  std::unique_ptr<DevLink> enter(const std::string& account, int area) {
    DevLink login(*server, server->loginPort());
    login.send(CMD_LOGIN,
               *Body().quoted("Passport", account).quoted("pwd", engine::Digest::md5Hex("123456")).str());
    EXPECT_TRUE(login.waitFor(1));
    EXPECT_TRUE(login.request(CMD_SELECT_AREA, "{AreaID=" + std::to_string(area) + "}", 1));
    auto link = std::make_unique<DevLink>(*server, server->areaPort());
    link->send(CMD_LOGIN, "{SessionID=" + login.body(1)["SessionID"].numberText() + "}");
    EXPECT_TRUE(link->waitFor(1));
    EXPECT_TRUE(link->request(CMD_ENTER_WORLD, "{}", 3));
    link->settle(0);
    return link;
  }

  devserver::ManualClock clock;
  std::unique_ptr<GameServer> server;
};

TEST_F(SocialWorld, AWorldLineReachesEveryPlayerInTheWorld) {
  auto a = enter("test", 3);
  auto b = enter("test2", 4);
  const std::size_t atA = a->got.size(), atB = b->got.size();
  ASSERT_TRUE(a->request(CMD_MSG_CHAT, "{msg='\\001b\\002 好'}", 1));
  ASSERT_TRUE(b->waitFor(atB + 1));
  for (DevLink* link : {a.get(), b.get()}) {
    const Value line = link->body(link == a.get() ? atA : atB);
    EXPECT_EQ(line["name"].asString(), "青云");
    EXPECT_EQ(line["areaid"].asInt(), 3);
    EXPECT_EQ(line["gender"].asInt(), 1);
    EXPECT_EQ(line["msg"].asString(),
              "\x01"
              "b\x02 好");
    EXPECT_TRUE(line["ctime"].isNumber());
  }
  // Refused: no text, blanks, a text longer than the client sends, a body that is no record.
  for (const char* body :
       {"{}", "{msg='  '}", "{msg=5}", "{msg",
        "{msg='0123456789012345678901234567890123456789012345678901234567890123456789012345678901234567890'"
        "}"}) {
    a->send(CMD_MSG_CHAT, body);
    EXPECT_TRUE(a->settle(atA + 1).empty()) << body;
    EXPECT_TRUE(b->settle(atB + 1).empty()) << body;
  }
}

TEST_F(SocialWorld, ABotAnswersAWhisperASecondLaterAndOthersAreNotThere) {
  auto a = enter("test", 3);
  const std::size_t at = a->got.size();
  a->send(CMD_MSG_WHISPER, "{idx=90002,msg='在吗'}");
  EXPECT_TRUE(a->settle(at).empty()) << "nothing before its second";
  clock.advance(0.9);
  EXPECT_TRUE(a->settle(at).empty());
  clock.advance(0.1);
  ASSERT_TRUE(a->waitFor(at + 2));
  EXPECT_EQ(a->names(at), (list{"CMD_WHISPER_GUY", "CMD_MSG_WHISPER"}));
  EXPECT_EQ(a->body(at)["idx"].asInt(), 90002);
  EXPECT_EQ(a->body(at)["name"].asString(), "苏小小");
  EXPECT_EQ(a->body(at + 1)["name"].asString(), "苏小小");
  EXPECT_EQ(a->body(at + 1)["areaid"].asInt(), a->body(at)["areaid"].asInt());
  EXPECT_FALSE(a->body(at + 1)["msg"].asString().empty());

  // Nobody of that id: the system says so at once. No id or no text: nothing.
  ASSERT_TRUE(a->request(CMD_MSG_WHISPER, "{idx=5,msg='在吗'}", 1));
  EXPECT_EQ(a->body(at + 2)["system"].asInt(), 1);
  a->send(CMD_MSG_WHISPER, "{msg='在吗'}");
  a->send(CMD_MSG_WHISPER, "{idx=90001}");
  clock.advance(5);
  EXPECT_TRUE(a->settle(at + 3).empty());
}

}  // namespace

TEST_F(SocialWorld, BothInfoCommandsAnswerABotsRecordWithItsWornItems) {
  auto a = enter("test", 3);
  for (const char* command : {"CMD_DB_PLAYER_INFO", "CMD_RANK_PLAYER_INFO"}) {
    const int msg = std::string(command) == "CMD_DB_PLAYER_INFO" ? CMD_DB_PLAYER_INFO : CMD_RANK_PLAYER_INFO;
    const std::size_t at = a->got.size();
    ASSERT_TRUE(a->request(msg, "{idx=90001}", 1)) << command;
    const Value card = a->body(at);
    EXPECT_EQ(card["idx"].asInt(), 90001) << command;
    EXPECT_EQ(card["RoleName"].asString(), "柳如烟") << command;
    EXPECT_EQ(card["Equips"]["Weapon"]["level"].asInt(), 8) << command;
    EXPECT_EQ(card["Equips"]["Ring"]["Lock"].asInt(), 1) << command;
    EXPECT_FALSE(card["Equips"]["Boots"]["ImageIdx"].isNumber()) << command;
    // Nobody of that id: nothing.
    a->send(msg, "{idx=5}");
    EXPECT_TRUE(a->settle(at + 1).empty()) << command;
  }
}
