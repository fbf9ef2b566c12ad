// The area server's world: the default play from the account login to the world's answers and its
// timed pushes, the re-entry after a renewed link, repeating pushes that reply lines start and stop,
// and the command registry of the world. Real sockets on 127.0.0.1; time is the manual clock.
#include "world/World.h"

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

class World : public ::testing::Test {
 protected:
  void start(std::optional<Scenario> s) {
    ASSERT_TRUE(s) << error;
    server = std::make_unique<GameServer>(std::move(*s), 0, 0, &clock);
    ASSERT_TRUE(server->start());
  }
  void startDefault() {
    start(Scenario::load(std::string(DEVSERVER_SOURCE_DIR) + "/default.scenario", &error));
  }
  void startText(const std::string& text) { start(Scenario::parse(text, &error)); }

  // The account login and the choice of area 3: the session id.
  std::string sessionFor(const std::string& account) {
    DevLink login(*server, server->loginPort());
    login.send(CMD_LOGIN,
               *Body().quoted("Passport", account).quoted("pwd", engine::Digest::md5Hex("123456")).str());
    EXPECT_TRUE(login.waitFor(1));
    EXPECT_TRUE(login.request(CMD_SELECT_AREA, "{AreaID=3}", 1));
    Value reply = login.body(1);
    EXPECT_EQ(reply["Result"].asInt(), 1);
    return reply["SessionID"].numberText();
  }
  std::unique_ptr<DevLink> area(const std::string& session) {
    auto link = std::make_unique<DevLink>(*server, server->areaPort());
    link->send(CMD_LOGIN, "{SessionID=" + session + "}");
    return link;
  }

  devserver::ManualClock clock;
  std::unique_ptr<GameServer> server;
  std::string error;
};

TEST_F(World, TheDefaultPlayTakesAnOldPlayerIntoTheWorldAndPushesOnTheClock) {
  startDefault();
  auto link = area(sessionFor("test"));
  // A character of the scenario skips role creation, sect choice and the notice board.
  ASSERT_TRUE(link->waitFor(4));
  EXPECT_EQ(link->names(),
            (list{"CMD_HINT_WINDOW", "CMD_DIALOG_LIST", "CMD_DIALOG_LIST", "CMD_DIALOG_LIST"}));
  ASSERT_TRUE(link->request(CMD_DIALOG_READY, "{}", 1));
  EXPECT_EQ(link->names(4), (list{"CMD_ENTER_WORLD"}));

  ASSERT_TRUE(link->request(CMD_ENTER_WORLD, "{}", 8));
  EXPECT_EQ(link->names(5),
            (list{"CMD_CHAR_ATTRIB", "CMD_EQUIP_LIST", "CMD_ITEM_LIST", "CMD_RED_POINTS", "CMD_MSG_SCROLL",
                  "CMD_MSG_SCROLL", "CMD_OFFLINE_NOTICE", "CMD_RED_POINTS"}));
  // The fight view's marker (fight_world_test.cpp plays the fight); the rest is the main scene's.
  EXPECT_EQ(link->body(12)["name"].asString(), "fight_map");
  link->got.erase(link->got.begin() + 12);
  Value record = link->body(5);
  EXPECT_EQ(record["level"].asInt(), 15);
  EXPECT_EQ(record["short"].asString(), "青云");
  EXPECT_EQ(record["gender"].asInt(), 1);
  EXPECT_EQ(record["family"].asString(), "武当派");
  EXPECT_EQ(record["familyid"].asInt(), 8);
  EXPECT_EQ(record["areaid"].asInt(), 3);
  for (const char* key :
       {"hp", "max_hp", "mp", "max_mp", "exp", "next_exp", "silver", "gold", "score", "Head_Image"})
    EXPECT_GT(record[key].asNumber(), 0) << key;
  // The lists carry the list fields of the scenario's items; the details stay for the detail replies.
  EXPECT_EQ(link->body(6)["Boots"]["ItemID"].asInt(), 1043);
  EXPECT_FALSE(link->body(6)["Boots"].has("ext1"));
  EXPECT_EQ(link->body(7)["item2101"]["Count"].asInt(), 12);
  EXPECT_EQ(link->body(8)["name"].asString(), "main_bag");
  EXPECT_EQ(link->body(8)["enable"].asInt(), 1);
  EXPECT_EQ(link->body(9)["top"].asInt(), 1);
  EXPECT_EQ(link->body(10)["top"].asInt(), 0);
  EXPECT_GT(link->body(11)["offline"].asNumber(), 0);

  // Nothing is pushed before its time.
  EXPECT_TRUE(link->settle(12).empty());
  clock.advance(1);
  ASSERT_TRUE(link->waitFor(13));
  EXPECT_EQ(link->names(12), (list{"CMD_FLOAT_WORD"}));
  EXPECT_FALSE(link->body(12)["msg"].asString().empty());
  clock.advance(60);
  ASSERT_TRUE(link->waitFor(26));
  EXPECT_EQ(link->names(13), (list{"CMD_HINT_WINDOW", "CMD_BASE_CHANGED", "CMD_CHAR_ATTRIB",
                                   "CMD_WHISPER_GUY", "CMD_MSG_WHISPER", "CMD_MSG_SCROLL",
                                   "CMD_NEW_SYSTEM_OPEN", "CMD_NEW_SYSTEM_OPEN", "CMD_LANTERN_CLOSE",
                                   "CMD_MSG_WHISPER", "CMD_MAIL_LIST", "CMD_RED_POINTS", "CMD_RED_POINTS"}));
  Value change = link->body(14);
  EXPECT_GT(change["exp"].asNumber(), record["exp"].asNumber());
  EXPECT_GT(change["silver"].asNumber(), record["silver"].asNumber());
  // The second record is whole: the changed score over the record as the base change left it.
  Value second = link->body(15);
  EXPECT_GT(second["score"].asNumber(), record["score"].asNumber());
  EXPECT_EQ(second["exp"].asNumber(), change["exp"].asNumber());
  EXPECT_EQ(second["short"].asString(), "青云");
  EXPECT_EQ(second["level"].asInt(), 15);
  EXPECT_EQ(link->body(16)["idx"].asInt(), link->body(16)["idx"].asInt());
  EXPECT_EQ(link->body(16)["name"].asString(), link->body(17)["name"].asString());
  EXPECT_EQ(link->body(16)["areaid"].asInt(), link->body(17)["areaid"].asInt());
  EXPECT_FALSE(link->body(17)["msg"].asString().empty());
  EXPECT_FALSE(link->body(17).has("system"));
  EXPECT_EQ(link->body(18)["top"].asInt(), 0);
  EXPECT_EQ(link->got[19].data, "{value=1}");
  EXPECT_EQ(link->got[20].data, "{value=3}");
  EXPECT_EQ(link->got[21].data, "{kind=1}");
  EXPECT_EQ(link->body(22)["system"].asInt(), 1);
  // The new mail goes out with its list fields only.
  EXPECT_EQ(link->body(23)["mail4"]["idx"].asInt(), 4);
  EXPECT_FALSE(link->body(23)["mail4"].has("context"));
  EXPECT_EQ(link->body(24)["name"].asString(), "homepage_mail");
  // Each at line once.
  clock.advance(600);
  EXPECT_TRUE(link->settle(26).empty());

  ASSERT_TRUE(link->request(CMD_LEAVE_WORLD, "{}", 1));
  EXPECT_EQ(link->names(26), (list{"CMD_LEAVE_WORLD"}));
  EXPECT_EQ(link->got[26].data, "{}");
}

// The hall's requests in the default play: the home page's lanterns and red points, the world boss at
// rest and the seven-day gift with nothing to give.
TEST_F(World, TheDefaultPlayAnswersTheHallsRequests) {
  startDefault();
  auto link = area(sessionFor("test"));
  ASSERT_TRUE(link->waitFor(4));
  ASSERT_TRUE(link->request(CMD_DIALOG_READY, "{}", 1));
  ASSERT_TRUE(link->request(CMD_ENTER_WORLD, "{}", 7));
  std::size_t n = link->got.size();
  ASSERT_TRUE(link->request(CMD_HOME_PAGE, "{}", 15));
  EXPECT_EQ(link->names(n),
            (list{"CMD_LANTERN_OPEN", "CMD_LANTERN_OPEN", "CMD_LANTERN_OPEN", "CMD_LANTERN_OPEN",
                  "CMD_LANTERN_OPEN", "CMD_LANTERN_OPEN", "CMD_RED_POINTS", "CMD_RED_POINTS",
                  "CMD_RED_POINTS", "CMD_RED_POINTS", "CMD_RED_POINTS", "CMD_RED_POINTS",
                  "CMD_RED_POINTS", "CMD_RED_POINTS", "CMD_RED_POINTS"}));
  std::vector<int> kinds;
  for (std::size_t i = n; i < n + 6; ++i) kinds.push_back(link->body(i)["kind"].asInt());
  EXPECT_EQ(kinds, (std::vector<int>{1, 2, 3, 12, 13, 11}));
  n = link->got.size();
  ASSERT_TRUE(link->request(CMD_WORLD_BOSS_JOIN, "{}", 1));
  EXPECT_EQ(link->got[n].data, "{status='stop',delay=3725}");
  ASSERT_TRUE(link->request(CMD_SEVENDAY_GIFT, "{}", 1));
  EXPECT_EQ(link->got[n + 1].data, "{result=0}");
}

TEST_F(World, ASessionBackOnARenewedLinkSkipsTheEndedEntryAndFindsTheWorldAsItWasLeft) {
  startDefault();
  const std::string session = sessionFor("test");
  {
    // A link lost in the middle of the entry: the entry has not ended, so it is played again.
    auto first = area(session);
    ASSERT_TRUE(first->waitFor(4));
  }
  auto second = area(session);
  ASSERT_TRUE(second->waitFor(4));
  EXPECT_EQ(second->names(),
            (list{"CMD_HINT_WINDOW", "CMD_DIALOG_LIST", "CMD_DIALOG_LIST", "CMD_DIALOG_LIST"}));
  ASSERT_TRUE(second->request(CMD_DIALOG_READY, "{}", 1));
  ASSERT_TRUE(second->request(CMD_ENTER_WORLD, "{}", 8));
  clock.advance(60);
  ASSERT_TRUE(second->waitFor(19));
  second.reset();

  auto third = area(session);
  EXPECT_TRUE(third->settle(0).empty()) << third->names().front();
  ASSERT_TRUE(third->request(CMD_ENTER_WORLD, "{}", 8));
  EXPECT_EQ(third->names().front(), "CMD_CHAR_ATTRIB");
  Value record = third->body(0);
  EXPECT_EQ(record["exp"].asInt(), 4200);
  EXPECT_EQ(record["silver"].asInt(), 13000);
  EXPECT_EQ(record["score"].asInt(), 3680);
  // The world's clock starts again with the new main scene.
  clock.advance(1);
  ASSERT_TRUE(third->waitFor(9));
  EXPECT_EQ(third->names(8), (list{"CMD_FLOAT_WORD"}));
}

TEST_F(World, ANewCharacterOfTheDefaultPlayIsCreatedAndEntersTheWorldWithItsName) {
  startDefault();
  auto link = area(sessionFor("newbie"));
  ASSERT_TRUE(link->waitFor(2));
  EXPECT_EQ(link->names(), (list{"CMD_HINT_WINDOW", "CMD_WHO_ARE_YOU"}));
  // A banned word in the name: the data file is found, the name refused and asked for again.
  ASSERT_TRUE(link->request(CMD_CREATE_ROLE, "{RoleName=傻逼, Gender=2}", 2));
  EXPECT_EQ(link->names(2), (list{"CMD_HINT_WINDOW", "CMD_WHO_ARE_YOU"}));
  ASSERT_TRUE(link->request(CMD_CREATE_ROLE, "{RoleName=小白, Gender=2}", 1));
  EXPECT_EQ(link->names(4), (list{"CMD_CHOICE_FAMILY"}));
  ASSERT_TRUE(link->request(CMD_JOIN_FAMILY, "{Family=emei}", 2));
  EXPECT_EQ(link->names(5), (list{"CMD_JOIN_FAMILY", "CMD_NOTIFY_SHOW"}));
  ASSERT_TRUE(link->request(CMD_NOTIFY_CLICK, "{}", 3));
  ASSERT_TRUE(link->request(CMD_DIALOG_READY, "{}", 1));
  ASSERT_TRUE(link->request(CMD_ENTER_WORLD, "{}", 8));
  Value record = link->body(11);
  EXPECT_EQ(link->names(11).front(), "CMD_CHAR_ATTRIB");
  EXPECT_EQ(record["short"].asString(), "小白");
  EXPECT_EQ(record["gender"].asInt(), 2);
  EXPECT_EQ(record["family"].asString(), "峨嵋派");
  EXPECT_EQ(record["familyid"].asInt(), 1);
}

TEST_F(World, RepliesStartAndStopAGroupOfRepeatingPushes) {
  startText(
      "account test 123456\n"
      "area 3 三区\n"
      "every 10 5 CMD_FLOAT_WORD {msg='tick'}\n"
      "every round 8 0 CMD_FIGHT_ATTRIB {combat='start'}\n"
      "every round 8 7 CMD_FIGHT_ATTRIB {combat='end'}\n"
      "reply CMD_MAP_NPCS CMD_MAP_INFO {short='扬州郊外'}\n"
      "reply CMD_MAP_NPCS mode=town stop round\n"
      "reply CMD_FIGHT_OB start round\n");
  auto link = area(sessionFor("test"));
  EXPECT_TRUE(link->settle(0).empty());
  // Nothing repeats before the world is entered.
  clock.advance(30);
  EXPECT_TRUE(link->settle(0).empty());

  link->send(CMD_ENTER_WORLD, "{}");
  ASSERT_TRUE(link->waitFor(4));
  // The world's answer, then the round's first push.
  EXPECT_EQ(link->names(), (list{"CMD_CHAR_ATTRIB", "CMD_EQUIP_LIST", "CMD_ITEM_LIST", "CMD_FIGHT_ATTRIB"}));
  link->got.erase(link->got.begin(), link->got.begin() + 3);
  auto combat = [&](std::size_t i) {
    return link->body(i)["combat"].asString(link->body(i)["msg"].asString());
  };
  EXPECT_EQ(combat(0), "start");
  clock.advance(5);
  ASSERT_TRUE(link->waitFor(2));
  EXPECT_EQ(combat(1), "tick");
  clock.advance(2);
  ASSERT_TRUE(link->waitFor(3));
  EXPECT_EQ(combat(2), "end");
  clock.advance(1);  // 8: the next round
  ASSERT_TRUE(link->waitFor(4));
  EXPECT_EQ(combat(3), "start");

  // In town the round stops; the reply without a condition still answers.
  ASSERT_TRUE(link->request(CMD_MAP_NPCS, "{mode='town'}", 1));
  EXPECT_EQ(link->names(4), (list{"CMD_MAP_INFO"}));
  clock.advance(20);  // 28: ticks at 15 and 25 are due, but only the last one is sent
  ASSERT_TRUE(link->waitFor(6));
  EXPECT_EQ(combat(5), "tick");
  EXPECT_TRUE(link->settle(6).empty());

  // The fight starts it again from its own beginning.
  ASSERT_TRUE(link->request(CMD_FIGHT_OB, "{}", 1));
  EXPECT_EQ(combat(6), "start");
  clock.advance(7);  // 35: the tick at 35 comes after the round's end at 35 in file order
  ASSERT_TRUE(link->waitFor(9));
  EXPECT_EQ(combat(7), "tick");
  EXPECT_EQ(combat(8), "end");

  // Leaving the world stops every push.
  ASSERT_TRUE(link->request(CMD_LEAVE_WORLD, "{}", 1));
  clock.advance(100);
  EXPECT_TRUE(link->settle(10).empty());
}

TEST(WorldRegistry, AHandlersChangesGoOutBeforeItsRepliesAndOneHandlerServesACommand) {
  devserver::World world(7);
  world.on(CMD_CLIENT_LOG,
           [](devserver::World&, const devserver::World::request& r, devserver::World::outbox& out) {
             const long long price = r.data["price"].asInt64(0);
             Value& record = r.player.character;
             record.set("silver", Value(record["silver"].asInt64(0) - price));
             out.reply(CMD_CLIENT_LOG, *parsePayloadRecord("{result=1,id=4}"));
             out.change(CMD_BASE_CHANGED,
                        *parsePayloadRecord(*Body().field("silver", record["silver"].asInt64(0)).str()));
           });
  // A second handler for the same command is refused: the first one stays.
  world.on(CMD_CLIENT_LOG, [](devserver::World&, const devserver::World::request&,
                              devserver::World::outbox& out) { out.reply(CMD_HINT_WINDOW, Value::table()); });
  world.player("a").character.set("silver", Value(100));

  std::vector<devserver::World::message> out = world.handle("a", CMD_CLIENT_LOG, "{price=30}");
  ASSERT_EQ(out.size(), 2u);
  EXPECT_EQ(out[0], (devserver::World::message{CMD_BASE_CHANGED, "{silver=70}"}));
  EXPECT_EQ(out[1], (devserver::World::message{CMD_CLIENT_LOG, "{result=1,id=4}"}));
  EXPECT_EQ(world.find("a")->character["silver"].asInt(), 70);
  // Accounts are apart, and a command without a handler is not the world's.
  EXPECT_EQ(world.player("b").character["silver"].asInt(), 0);
  EXPECT_TRUE(world.handle("a", CMD_FIGHT_OB, "{}").empty());
  EXPECT_FALSE(world.handles(CMD_FIGHT_OB));
  // The main scene's commands are there from the start.
  EXPECT_TRUE(world.handles(CMD_ENTER_WORLD));
  EXPECT_TRUE(world.handles(CMD_LEAVE_WORLD));
}

}  // namespace
