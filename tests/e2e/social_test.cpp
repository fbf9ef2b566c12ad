// The chat end to end: the real client on the main scene against the local game server's world run
// in-process on the manual clock, and a second player on a raw link beside it. A world line goes out
// with typed brackets as bytes and comes back as text; the other player's lines arrive; a bot's
// whisper raises the markers, the private pane shows it and clears them; a whisper back is answered
// a second later on the server's clock.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "../app/scenes/MainFixture.h"
#include "../devserver/DevLink.h"
#include "Clock.h"
#include "GameServer.h"
#include "app/common/Body.h"
#include "app/scenes/layer/chatLayer.h"
#include "app/scenes/roadRequests.h"
#include "engine/platform/Digest.h"
#include "engine/ui/ListView.h"
#include "engine/ui/RichElement.h"
#include "engine/ui/RichText.h"
#include "engine/ui/TextField.h"

namespace {

using devserver::GameServer;
using devserver::Scenario;
using devtest::DevLink;

class SocialPlay : public maintest::MainFixture {
 protected:
  void SetUp() override {
    MainFixture::SetUp();
    // The default play without its world entry (the client comes in on the main scene), without the
    // popups that would lie over the page, and with the whispers alone of its timed pushes.
    std::ifstream file(std::string(DEVSERVER_SOURCE_DIR) + "/default.scenario");
    std::string text, line;
    auto kept = [](const std::string& l) {
      if (l.rfind("send ", 0) == 0 || l.rfind("await ", 0) == 0) return false;
      if (l.rfind("reply CMD_ENTER_WORLD CMD_OFFLINE_NOTICE", 0) == 0) return false;
      if (l.rfind("at ", 0) == 0)
        return l.find(" CMD_WHISPER_GUY ") != std::string::npos ||
               l.find(" CMD_MSG_WHISPER ") != std::string::npos;
      return true;
    };
    while (std::getline(file, line))
      if (kept(line)) text += line + "\n";
    std::string error;
    std::optional<Scenario> s = Scenario::parse(text, &error);
    ASSERT_TRUE(s) << error;
    server = std::make_unique<GameServer>(std::move(*s), 0, 0, &serverClock);
    ASSERT_TRUE(server->start());

    // The second player, on area 4.
    other = std::make_unique<DevLink>(*server, server->areaPort());
    other->send(CMD_LOGIN, "{SessionID=" + sessionFor("test2", 4) + "}");
    ASSERT_TRUE(other->request(CMD_ENTER_WORLD, "{}", 3));

    // The client, on area 3: linked, logged in with its session, then the main scene.
    const Value reply = *parsePayloadRecord("{Result=1,SessionID=" + sessionFor("test", 3) + "}");
    playerData::getInstance().setSessionData(reply);
    net::getInstance().connect("127.0.0.1", server->areaPort());
    ASSERT_TRUE(play([] { return net::getInstance().socket && net::getInstance().socket->isConnect(); }));
    ASSERT_TRUE(sendSessionLogin(reply));
    main = dynamic_cast<mainScene*>(shell->enterScene("mainScene"));
    ASSERT_NE(main, nullptr);
    ASSERT_TRUE(play([&] { return readCount(CMD_CHAR_ATTRIB) > 0; }));
    // The second in which the main scene takes every touch before its tutorial goes by.
    for (int i = 0; i < 12; ++i) app().step(0.1);
    ASSERT_FALSE(main->guideCover.get());
  }
  void TearDown() override {
    other.reset();
    net::getInstance().close();
    MainFixture::TearDown();
    server.reset();
  }
  std::string sessionFor(const std::string& account, int area) {
    DevLink login(*server, server->loginPort());
    login.send(CMD_LOGIN,
               *Body().quoted("Passport", account).quoted("pwd", engine::Digest::md5Hex("123456")).str());
    EXPECT_TRUE(login.waitFor(1));
    EXPECT_TRUE(login.request(CMD_SELECT_AREA, "{AreaID=" + std::to_string(area) + "}", 1));
    return login.body(1)["SessionID"].numberText();
  }
  // Turns the server and the client, frame by frame, until `done` (bounded).
  bool play(const std::function<bool()>& done, int frames = 200) {
    for (int i = 0; i < frames; ++i) {
      if (done()) return true;
      server->pump(std::chrono::milliseconds(0));
      if (auto& s = net::getInstance().socket; s && s->tcp && s->tcp->isOpen()) {
        s->tcp->poll(5,
                     s->isConnect() ? engine::TcpSocket::Interest::Read : engine::TcpSocket::Interest::Write);
      }
      server->pump(std::chrono::milliseconds(0));
      app().step(0.1);
    }
    return done();
  }
  // The server's clock moves on to `seconds` after the world entry (the client's frames go with it).
  void at(double seconds) { serverClock.advance(seconds - serverClock.now()); }

  chatLayer* page() const { return dynamic_cast<chatLayer*>(main->prelayer.get()); }
  std::vector<std::string> lines(int tag) {
    std::vector<std::string> out;
    for (const auto& item : page()->widget<engine::ListView>(tag)->getItems()) {
      std::string text;
      for (const auto& c : item->getChildren())
        if (auto* rich = dynamic_cast<engine::RichText*>(c.get()))
          for (const auto& e : rich->getElements()) text += e->text;
      out.push_back(text);
    }
    return out;
  }
  void say(const std::string& text) {
    page()->getInput()->setString(text);
    app().tapNode(engine::findByTag(page()->getLayout(), chatLayer::TAG_SEND));
  }

  devserver::ManualClock serverClock;
  std::unique_ptr<GameServer> server;
  std::unique_ptr<DevLink> other;
};

TEST_F(SocialPlay, WorldLinesGoRoundEveryPlayerWithTypedBracketsAsText) {
  tapTab(TAG_CHAT);
  ASSERT_NE(page(), nullptr);
  // The page's players and the last two lines.
  ASSERT_TRUE(play([&] { return lines(chatLayer::TAG_WORLD_LIST).size() == 2; }));
  EXPECT_EQ(
      lines(chatLayer::TAG_WORLD_LIST),
      (std::vector<std::string>{" 【2区】苏小小 说：有人一起去西湖吗？", " 铁手 说：收[玄铁]，价高者得！"}));
  tap(page()->getLayout(), chatLayer::TAG_WORLD);
  ASSERT_TRUE(
      play([&] { return page()->widget<engine::ListView>(chatLayer::TAG_PLAYER_LIST)->count() == 2; }));

  const std::size_t before = other->got.size();
  say("看[color=FF0000]这里");
  ASSERT_TRUE(play([&] { return lines(chatLayer::TAG_WORLD_LIST).size() == 3; }));
  EXPECT_EQ(lines(chatLayer::TAG_WORLD_LIST)[2], " 青云 说：看[color=FF0000]这里");
  EXPECT_EQ(page()->getInput()->getString(), "");
  // The other player got it with the brackets as the bytes 1 and 2.
  ASSERT_TRUE(other->waitFor(before + 1));
  EXPECT_EQ(other->body(before)["msg"].asString(),
            "看\x01"
            "color=FF0000\x02这里");
  EXPECT_EQ(other->body(before)["name"].asString(), "青云");

  // And the other player's line reaches the client, with its area.
  other->send(CMD_MSG_CHAT, "{msg='少侠好'}");
  ASSERT_TRUE(play([&] { return lines(chatLayer::TAG_WORLD_LIST).size() == 4; }));
  EXPECT_EQ(lines(chatLayer::TAG_WORLD_LIST)[3], " 【4区】白芷 说：少侠好");
}

TEST_F(SocialPlay, ABotsWhisperIsReadInThePrivatePaneAndAnsweredASecondLater) {
  tapTab(TAG_CHAT);
  ASSERT_NE(page(), nullptr);
  ASSERT_TRUE(play([&] { return readCount(CMD_MSG_CHAT) >= 2; }));
  const std::size_t whispers = readCount(CMD_MSG_WHISPER);
  at(5);
  ASSERT_TRUE(play([&] { return readCount(CMD_MSG_WHISPER) > whispers; }));
  EXPECT_TRUE(main->redpoint["main_chat"].get()->isVisible());
  EXPECT_TRUE(friendData::getInstance().getHaveMsg().first);
  EXPECT_EQ(lines(chatLayer::TAG_WORLD_LIST).back(), "柳如烟 对 你 说：少侠，可愿与我同行？");

  tap(page()->getLayout(), chatLayer::TAG_PRIVATE);
  auto* contacts = page()->widget<engine::ListView>(chatLayer::TAG_CONTACT_LIST);
  ASSERT_EQ(contacts->count(), 1u);
  engine::Node* row = engine::findByTag(contacts->getItem(0), chatLayer::TAG_ROW_BUTTON);
  ASSERT_NE(engine::findByTag(row, chatLayer::TAG_REDPOINT), nullptr) << "the unread dot";
  app().tapNode(row);
  step(0);
  EXPECT_EQ(lines(chatLayer::TAG_PRIVATE_LIST),
            (std::vector<std::string>{"柳如烟 对 你 说：少侠，可愿与我同行？"}));
  EXPECT_FALSE(main->redpoint["main_chat"].get()->isVisible());
  EXPECT_FALSE(friendData::getInstance().getHaveMsg().first);

  say("同去");
  ASSERT_TRUE(play([&] { return lines(chatLayer::TAG_PRIVATE_LIST).size() == 2; }));
  EXPECT_EQ(lines(chatLayer::TAG_PRIVATE_LIST)[1], "你 对 柳如烟 说：同去");
  const std::size_t answered = readCount(CMD_MSG_WHISPER);
  play([] { return false; }, 10);  // the whisper reaches the server at 5 s
  at(5.9);
  play([] { return false; }, 10);
  EXPECT_EQ(readCount(CMD_MSG_WHISPER), answered) << "not before its second";
  at(6.5);
  ASSERT_TRUE(play([&] { return readCount(CMD_MSG_WHISPER) > answered; }));
  // The answer joins the conversation once; the contact is read, so no marker stays.
  const std::vector<std::string> shown = lines(chatLayer::TAG_PRIVATE_LIST);
  ASSERT_EQ(shown.size(), 3u);
  EXPECT_EQ(shown[2].rfind("柳如烟 对 你 说：", 0), 0u) << shown[2];
  EXPECT_EQ(friendData::getInstance().isHaveThisFriend(90001)->msg.size(), 3u);
  EXPECT_FALSE(friendData::getInstance().getHaveMsg().first);
}

}  // namespace
