// The server selection against a scripted login server and a scripted area server.
#include "app/scenes/selectScene.h"

#include "RoadFixture.h"
#include "app/common/ParseScriptData.h"
#include "engine/ui/ListView.h"

namespace {

using roadtest::Msg;
using roadtest::RoadFixture;
using roadtest::ScriptedGameServer;

// Enters the selection scene with a chosen login reply, feeds it further server messages through
// deliver, and checks the slots, the area list and the requests that reach the login server. The
// login and area servers are separate, so a client count on the area server reveals whether the
// connection was moved. The tests enter through enterWith, which starts again at the login and can
// therefore be called twice in one test.
class SelectTest : public RoadFixture {
 protected:
  // The selection scene built from a login reply, over a live link to the login server.
  selectScene* enterWith(const std::string& loginReply) {
    startAtLogin();
    std::optional<Value> reply = parsePayloadRecord(loginReply);
    EXPECT_TRUE(reply);
    shell->enterScene("selectScene", *reply);
    step(0);
    step(0);
    return currentAs<selectScene>();
  }
  // Gives an empty string when no selection was sent, which the tests use to check that a press
  // had no effect.
  std::string sentSelect() { return sentBody(login, CMD_SELECT_AREA); }
  // This overload hides the fixture's press, so the inner call has to name RoadFixture:
  // unqualified, it would find the overload taking a selectScene and not compile.
  void press(selectScene* s, int tag) { RoadFixture::press(s->getAreaLayout(), tag); }
};

TEST_F(SelectTest, WithoutASlotOneAreaNothingIsHighlightedUntilASlotIsTouched) {
  selectScene* s = enterWith(
      "{RecentArea3={Idx=50000000001,Name='五'},RecentArea0={Idx=8,Name='x'},RecentArea6={Idx=9,Name='y'},"
      "RecentArea4={Idx=6,Name='六'},RecentAreaX={Idx=7,Name='z'},Short1={Idx=1,Name='s'}}");
  ASSERT_NE(s, nullptr);
  // Slots run from 1 to 5 and are filled by the number in the key, not by the order in the reply.
  // The keys numbered 0 and 6, the one ending in X and the one with another prefix fill nothing,
  // leaving slots 3 and 4.
  EXPECT_FALSE(s->slot(1)->isVisible());
  EXPECT_FALSE(s->slot(2)->isVisible());
  EXPECT_TRUE(s->slot(3)->isVisible());
  EXPECT_TRUE(s->slot(4)->isVisible());
  EXPECT_FALSE(s->slot(5)->isVisible());
  // A slot 1 area would be selected on entry. Without it there is no selection, so the enter
  // button must send nothing.
  EXPECT_FALSE(s->selectedid);
  press(s, selectScene::TAG_ENTER);
  EXPECT_EQ(sentSelect(), "");

  app().tapNode(s->slot(4));
  step(0);
  EXPECT_EQ(s->slot(4)->getNormalImage(), selectScene::AREA_PRESS);
  app().tapNode(s->slot(3));
  step(0);
  EXPECT_EQ(s->slot(4)->getNormalImage(), selectScene::AREA_NORMAL);
  EXPECT_EQ(s->slot(3)->getNormalImage(), selectScene::AREA_PRESS);
  EXPECT_EQ(s->prebtn.get(), s->slot(3));
  press(s, selectScene::TAG_ENTER);
  // The id 50000000001 is larger than a 32-bit integer can hold, so this also checks that it
  // travels unshortened from the reply to the request.
  EXPECT_EQ(sentSelect(), "{AreaID=50000000001}");
}

TEST_F(SelectTest, AReplyThatIsNotAUsableAcceptanceNeverMovesTheConnection) {
  selectScene* s = enterWith("{RecentArea1={Idx=1,Name='一'}}");
  ASSERT_NE(s, nullptr);
  // The rows use the port of the area server that is really listening, so a connection moved by
  // mistake would succeed and show up in its client count.
  const std::string port = std::to_string(area.port());
  struct Case {
    std::string reply;
    std::vector<std::string> tips;
  };
  // Each row spoils an acceptance in one respect, such as a missing Result, an unusable address, a
  // port outside 1 to 65535 or not whole, or no SessionID. Rows with a Message expect it as a tip;
  // the others are refused silently.
  const std::vector<Case> cases = {
      {"{Result=0,Message='服务器已满'}", {"服务器已满"}},
      {"{Message='没有结果',address='127.0.0.1',port=" + port + ",SessionID=1}", {"没有结果"}},
      {"{Result=1,port=" + port + ",SessionID=1}", {}},
      {"{Result=1,address='',port=" + port + ",SessionID=1}", {}},
      {"{Result=1,address='-x 127.0.0.1',port=" + port + ",SessionID=1}", {}},
      {"{Result=1,address='127.0.0.1',SessionID=1}", {}},
      {"{Result=1,address='127.0.0.1',port=0,SessionID=1}", {}},
      {"{Result=1,address='127.0.0.1',port=70000,SessionID=1}", {}},
      {"{Result=1,address='127.0.0.1',port=1.5,SessionID=1}", {}},
      {"{Result=1,address='127.0.0.1',port=" + port + "}", {}},
  };
  // Tips from earlier rows stay on the scene, so this count marks where the new ones begin. The
  // first row leaves 1, the second brings the total to 2, and its slice holds just the one added.
  std::size_t tips = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reply);
    deliver(login, CMD_SELECT_AREA, c.reply);
    EXPECT_EQ(net::getInstance().port, login.port());
    EXPECT_EQ(area.clientCount(), 0u);
    EXPECT_EQ(current(), s);
    std::vector<std::string> shown = tipsOn(s);
    std::vector<std::string> added(shown.begin() + static_cast<long>(tips), shown.end());
    EXPECT_EQ(added, c.tips);
    tips = shown.size();
    // Refused or not, the reply is what the session data holds.
    EXPECT_EQ(playerData::getInstance().getSessionData(), *parsePayloadRecord(c.reply));
  }
}

TEST_F(SelectTest, ALostSessionOrALinkBackToTheLoginServerReturnsToTheLogin) {
  selectScene* s = enterWith("{RecentArea1={Idx=1,Name='一'}}");
  ASSERT_NE(s, nullptr);
  // The login server's link comes up again (after a loss): nobody chose an area on it.
  net::getInstance().reconnect();
  ASSERT_TRUE(until([&] { return current() != s; }));
  EXPECT_EQ(current()->getName(), "loginScene");

  s = enterWith("{RecentArea1={Idx=1,Name='一'}}");
  ASSERT_NE(s, nullptr);
  // The same return is triggered here by a message from the server instead of a new connection.
  deliver(login, CMD_RECONNECT, "{}");
  EXPECT_EQ(current()->getName(), "loginScene");
}

TEST_F(SelectTest, EachAreaListReplyOpensAListAndAChoiceClosesIt) {
  selectScene* s = enterWith("{}");
  ASSERT_NE(s, nullptr);
  for (int n = 1; n <= 5; ++n) EXPECT_FALSE(s->slot(n)->isVisible());
  // Area002 is missing, so reading stops after Area001 and the list gets one item although the
  // reply holds two areas.
  deliver(login, CMD_AREA_LIST, "{Area001={Idx=4,Name='四'},Area003={Idx=6,Name='gap'}}");
  engine::Node* list = s->getAreaList();
  ASSERT_NE(list, nullptr);
  // Without a last area its button is not offered; the numbering ends at its first gap.
  EXPECT_FALSE(engine::findByTag(list, selectScene::TAG_LAST_AREA)->isVisible());
  auto* view = dynamic_cast<engine::ListView*>(engine::findByTag(list, selectScene::TAG_LIST));
  ASSERT_NE(view, nullptr);
  ASSERT_EQ(view->getItems().size(), 1u);
  auto* button = dynamic_cast<engine::Button*>(view->getItems()[0].get());
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->getTitleText(), "四");
  // The tag carries the area's Idx, 4, and not its position in the list, which would be 1.
  EXPECT_EQ(button->getTag(), 4);
  EXPECT_EQ(button->getContentSize().width, 300);

  // A touch on the screen around the list is kept from the selection below.
  app().touchAt({40, 40});
  step(0);
  EXPECT_EQ(s->getAreaList(), list);

  app().tapNode(button);
  step(0);
  EXPECT_EQ(s->getAreaList(), nullptr);
  // A choice in the list sends the request at once, without the enter button, and leaves the slot
  // selection empty.
  EXPECT_EQ(sentSelect(), "{AreaID=4}");
  EXPECT_FALSE(s->selectedid);
}

}  // namespace
