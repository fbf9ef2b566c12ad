// What the connection writes to the console and reports: secrets never reach a line, an unreadable
// body is reported to the server in release builds and shown as a tip otherwise, and the error trap
// sends its reports through the connection.
#include <gtest/gtest.h>

#include <stdexcept>

#include "NetFixture.h"
#include "app/common/ParseScriptData.h"
#include "app/common/cmd.h"
#include "app/common/constants.h"
#include "app/common/errorTrap.h"
#include "app/common/replyTable.h"
#include "engine/core/ErrorTrap.h"
#include "engine/platform/Device.h"

namespace nettest {
namespace {

constexpr std::uint32_t kReply = 4242;

class ConsoleTest : public NetFixture {
 protected:
  void SetUp() override {
    NetFixture::SetUp();
    conn().installReporters();
  }
  void TearDown() override {
    engine::ErrorTrap::setHandler({});
    errorTrap::shared().resetForTesting();
    setParseFailureHandler({});
    NetFixture::TearDown();
  }
  // A layer that answers the test's reply id through a reply table, as a screen does.
  class readerLayer : public engine::Layer, public netListener {
   public:
    explicit readerLayer(std::vector<bool>& read) : read(read) {
      replies.add(kReply, [](const Value&) { return false; });
    }
    bool onMessage(const incomingMessage& message) override {
      if (message.msg == kReply) read.push_back(replies.dispatch(message).has_value() && message.body());
      return false;
    }
    std::vector<bool>& read;
    replyTable replies;
  };
  void reader() {
    readers.push_back(engine::make<readerLayer>(read));
    conn().addLayerEventListener(readers.back().get());
  }
  bool anyLineHas(const std::string& secret) const { return loggedLine(secret); }
  std::vector<bool> read;
  std::vector<engine::Ref<readerLayer>> readers;
};

TEST_F(ConsoleTest, NoLineCarriesTheLoginBodyASessionIdAPasswordDigestOrAPassport) {
  useFlags(false);
  connectToServer();
  reader();
  const std::string login = "{Passport='pass-7a1f',pwd='9f86d081884c7d65',ComeFrom=3}";
  conn().sendPacket(CMD_LOGIN, login);
  ASSERT_EQ(server.waitForCommand(CMD_LOGIN), (Msg{static_cast<std::uint32_t>(CMD_LOGIN), login}));

  // A reply in one read, and the same reply a byte at a time (each read then holds part of a frame,
  // where a key may be cut from its value).
  const std::string reply = "{Result=1,SessionID=778899001122,Passport='pass-7a1f',psw='9f86d081884c7d65'}";
  server.send(kReply, reply);
  deliver();
  server.setTrickle(true);
  server.send(kReply, reply);
  for (int i = 0; i < 400 && server.pendingOutput() > 0; ++i) readyFrame();
  ASSERT_EQ(read, (std::vector<bool>{true, true}));
  EXPECT_EQ(scene->messages, (std::vector<Msg>{{kReply, reply}, {kReply, reply}}));

  for (const char* secret : {"pass-7a1f", "9f86d081884c7d65", "778899001122"}) {
    EXPECT_FALSE(anyLineHas(secret)) << secret;
  }
  // The lines are still there, with the secrets masked.
  EXPECT_TRUE(loggedLine("sendPacket msg: 1"));
  EXPECT_TRUE(loggedLine("SessionID=***"));
  EXPECT_TRUE(loggedLine("(part of a frame, not shown)"));
}

// However a reply spells the key, the session id it carries reaches no line; the record's line is
// there, masked by the key it was read with.
TEST_F(ConsoleTest, ASessionIdIsMaskedInEveryKeyForm) {
  useFlags(false);
  connectToServer();
  reader();
  const char* replies[] = {
      "{Result=1,SessionID=778899001122}",
      "{Result=1,['SessionID']=778899001122}",
      "{Result=1,[\"SessionID\"]=778899001122}",
      "{Result=1,[ 'SessionID' ] = 778899001122}",
      "{Result=1,['Session\\73D']=778899001122}",
      "{Result=1,[ [[SessionID]] ]='778899001122'}",
  };
  for (const char* reply : replies) {
    server.send(kReply, reply);
    deliver();
  }
  ASSERT_EQ(read, std::vector<bool>(std::size(replies), true));
  EXPECT_FALSE(anyLineHas("778899001122"));
  EXPECT_TRUE(loggedLine("msg: 4242, data: {Result=1,SessionID='***'}"));
}

TEST_F(ConsoleTest, AnUnreadableBodyInAReleaseBuildIsReportedToTheServer) {
  useFlags(false, true);
  connectToServer();
  reader();
  server.send(kReply, "{Result=1");
  deliver();
  ASSERT_EQ(read, (std::vector<bool>{false}));
  EXPECT_TRUE(loggedLine("数据无法解析"));
  EXPECT_TRUE(loggedLine("msg: 4242, data: {Result=1"));
  auto report = server.waitForCommand(CMD_CLIENT_LOG);
  ASSERT_TRUE(report);
  EXPECT_EQ(report->body, "{version=" + errorTrap::currentVersion() +
                              ",errorStack = cannot analysis pakage data.\n{Result=1}");
  EXPECT_TRUE(ui->tips.empty());
  EXPECT_EQ(ui->overlaysShown(), 0u);  // reports ask for no wait overlay
}

TEST_F(ConsoleTest, AnUnreadableBodyInOtherBuildsShowsTheTipOnTheCurrentScene) {
  useFlags(false, false);
  connectToServer();
  reader();
  server.send(kReply, "{a=f()}");
  deliver();
  ASSERT_EQ(ui->tips.size(), 1u);
  EXPECT_EQ(ui->tips[0].text, "数据无法解析");
  EXPECT_EQ(ui->tips[0].parent.get(), scene);
  EXPECT_EQ(ui->tips[0].z, ZORDER_TIP);
  server.pump();
  for (const auto& m : server.received()) EXPECT_NE(m.msg, static_cast<std::uint32_t>(CMD_CLIENT_LOG));
}

TEST_F(ConsoleTest, TheErrorTrapReportsThroughTheConnection) {
  useFlags(false, true);
  engine::Device::shared().setPlatformNameForTests("android");
  errorTrap::shared().resetForTesting();
  errorTrap::shared().install();
  conn().installReporters();
  connectToServer();
  probeLayer* l = layer("Failing");
  l->behave = [](probeLayer&, int, const std::string&) -> bool { throw std::runtime_error("layer failed"); };
  server.send(kReply, "{}");
  deliver();
  auto report = server.waitForCommand(CMD_CLIENT_LOG);
  ASSERT_TRUE(report);
  EXPECT_EQ(report->body.rfind("{version=" + errorTrap::currentVersion() + ",errorStack=layer failed\n", 0),
            0u)
      << report->body;
  EXPECT_TRUE(conn().socket->isConnect());  // the failure cost that one handler
}

}  // namespace
}  // namespace nettest
