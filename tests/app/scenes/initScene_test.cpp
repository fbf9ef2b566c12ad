// The world-entry scene driven by a scripted area server.
#include "app/scenes/initScene.h"

#include "RoadFixture.h"
#include "app/common/ParseScriptData.h"
#include "app/common/myLayer.h"
#include "engine/layout/Timeline.h"
#include "engine/ui/Widget.h"

namespace {

using roadtest::Msg;
using roadtest::RoadFixture;
using roadtest::ScriptedGameServer;

// Drives the world-entry scene through its server messages. Each test calls enter(), hands the
// scene messages with deliver() on the login link, then checks what is on screen or what the
// server received.
class InitTest : public RoadFixture {
 protected:
  // The world-entry scene as the selection leaves it: the session stored, the link on the area
  // server (played here by the login server's stand-in).
  initScene* enter() {
    startAtLogin();
    playerData::getInstance().setSessionData(*parsePayloadRecord("{Result=1,SessionID=987654321098765432}"));
    shell->enterScene("initScene", {}, "fade", 1);
    step(0);
    auto* s = currentAs<initScene>();
    // Eleven steps of 0.1 make 1.1 seconds, just past the one-second fade asked for above. The
    // pointer may be null, so each test checks it first.
    for (int i = 0; i < 11; ++i) step(0.1);  // through the fade
    return s;
  }
  void touchPage(initScene* s) {
    app().tapNode(engine::findByTag(s->getDialogView(), initScene::TAG_TOUCH));
    step(0);
  }
  // Counts over everything the server has received so far, so a second answer shows as 2, not 1.
  // Pump the server first, or messages still on the way are missed.
  std::size_t sent(int msg) const {
    std::size_t n = 0;
    for (const Msg& m : login.received()) n += m.msg == static_cast<std::uint32_t>(msg);
    return n;
  }
  engine::Node* figure(initScene* s) const {
    return engine::findByTag(s->getDialogView(), initScene::TAG_PEOPLE);
  }
};

// The queue still holds the page on screen: two pages make two entries, the first touch drops one
// and draws the second, the next touch drops the last and sends the answer. The third touch finds
// nothing left and must not answer again.
TEST_F(InitTest, PagesQueueTheFigureFollowsEachPageAndTheLastTouchAnswersOnce) {
  initScene* s = enter();
  ASSERT_NE(s, nullptr);
  EXPECT_FALSE(s->getDialogView()->isVisible());
  EXPECT_TRUE(engine::Timeline::of(s->getDialogView())->isPlaying());
  deliver(login, CMD_DIALOG_LIST, "{npcimg=1,msg='一'}");
  deliver(login, CMD_DIALOG_LIST, "{npcimg=0,msg='二'}");
  EXPECT_TRUE(s->getDialogView()->isVisible());
  EXPECT_TRUE(figure(s)->isVisible());
  ASSERT_NE(s->ricLab.get(), nullptr);
  EXPECT_EQ(s->ricLab.get()->getParent(), engine::findByTag(s->getDialogView(), initScene::TAG_TEXT));

  touchPage(s);
  EXPECT_FALSE(figure(s)->isVisible());
  EXPECT_EQ(s->textTable.size(), 1u);
  touchPage(s);
  touchPage(s);
  login.pump();
  ASSERT_TRUE(until(
      [&] {
        login.pump();
        return sent(CMD_DIALOG_READY) > 0;
      },
      10));
  // The wait ends at the first answer, so a few more frames run before the exact count is taken.
  for (int i = 0; i < 3; ++i) step(0);
  EXPECT_EQ(sent(CMD_DIALOG_READY), 1u);
  EXPECT_TRUE(s->ricLab.get() != nullptr);  // the last page stays on screen

  // A page after the answer is drawn at once and makes the touch area work again.
  deliver(login, CMD_DIALOG_LIST, "{npcimg=1,msg='三'}");
  EXPECT_TRUE(figure(s)->isVisible());
  touchPage(s);
  ASSERT_TRUE(until(
      [&] {
        login.pump();
        return sent(CMD_DIALOG_READY) == 2;
      },
      10));
}

TEST_F(InitTest, AFormOpenOnTheDialogueTakesTheTouchesThatLandOnItsPanel) {
  const std::pair<int, std::string> forms[] = {
      {CMD_WHO_ARE_YOU, "{}"},
      {CMD_CHOICE_FAMILY, "{Family1={Desc='一',short='emei'},Family2={Desc='二',short='wudu'}}"},
  };
  initScene* s = enter();
  ASSERT_NE(s, nullptr);
  deliver(login, CMD_DIALOG_LIST, "{npcimg=1,msg='一'}");
  for (const auto& [msg, body] : forms) {
    deliver(login, msg, body);
    // The form was just added, so it is the last child of the dialogue view.
    auto* form = s->getDialogView()->getChildren().back().get();
    ASSERT_NE(dynamic_cast<myLayer*>(form), nullptr) << msg;
    engine::Node* panel = engine::findByName(form, "panel");
    ASSERT_NE(panel, nullptr) << msg;
    // An empty corner of the panel: no widget of the form is there, the dialogue's touch area is below.
    const engine::Rect box = panel->getWorldBoundingBox();
    app().touchAt(engine::Vec2(box.getMinX() + 30, box.getMinY() + 30));
    step(0);
    EXPECT_EQ(s->textTable.size(), 1u) << msg;  // the page behind the form did not advance
    // The touch area must still be enabled; otherwise the unchanged page count would only show
    // that it was switched off.
    auto* area = dynamic_cast<engine::Widget*>(engine::findByTag(s->getDialogView(), initScene::TAG_TOUCH));
    ASSERT_NE(area, nullptr);
    EXPECT_TRUE(area->isTouchEnabled()) << msg;
    // Removed so that the second form is tested alone over the same page.
    form->removeFromParent();
    step(0);
  }
}

TEST_F(InitTest, AHintIsATip) {
  initScene* s = enter();
  ASSERT_NE(s, nullptr);
  deliver(login, CMD_HINT_WINDOW, "{message='欢迎'}");
  // Comparing the whole list also fails on a repeated tip.
  EXPECT_EQ(tipsOn(s), std::vector<std::string>{"欢迎"});
}

TEST_F(InitTest, AfterANoticeBoardTheEntryIsImmediateWithoutOneTheNoticeShowsForASecond) {
  initScene* s = enter();
  ASSERT_NE(s, nullptr);
  deliver(login, CMD_NOTIFY_SHOW, "{context1='a',context2='b'}");
  EXPECT_TRUE(s->notify);
  deliver(login, CMD_ENTER_WORLD, "{}");
  EXPECT_FALSE(s->tip->isVisible());
  EXPECT_EQ(current()->getName(), "mainScene");

  initScene* plain = enter();
  ASSERT_NE(plain, nullptr);
  deliver(login, CMD_ENTER_WORLD, "{}");
  EXPECT_TRUE(plain->tip->isVisible());
  // The delay is bracketed: at 0.9 seconds the scene is still current, at 1.05 it has given way.
  step(0.9);
  EXPECT_EQ(current(), plain);
  step(0.15);
  EXPECT_EQ(current()->getName(), "mainScene");
}

TEST_F(InitTest, TheDelayedEntryDoesNotFireAfterTheWayBackToTheLogin) {
  std::vector<std::string> entered;
  // The replacement factory records each entry, so one is noticed even if another scene is current
  // at the end.
  shell->registerScene("mainScene", [&](const std::any&) {
    entered.push_back("mainScene");
    return engine::Ref<engine::Scene>(engine::make<baseScene>());
  });
  initScene* s = enter();
  ASSERT_NE(s, nullptr);
  deliver(login, CMD_ENTER_WORLD, "{}");
  EXPECT_TRUE(s->isEntering());
  reenterLogin();
  // Two seconds in all, well past the one-second delay of the pending entry.
  for (int i = 0; i < 20; ++i) step(0.1);
  EXPECT_TRUE(entered.empty());
  EXPECT_EQ(current()->getName(), "loginScene");
}

TEST_F(InitTest, AfterAReconnectTheSessionLoginIsSentAgain) {
  initScene* s = enter();
  ASSERT_NE(s, nullptr);
  // The way the connection renews a lost link: a reconnect to the same server.
  const std::size_t before = login.clientCount();
  net::getInstance().reconnect();
  // A higher client count proves the link is a new one, as isConnect() alone could still describe
  // the old.
  ASSERT_TRUE(until([&] { return login.clientCount() > before && net::getInstance().socket->isConnect(); }));
  std::optional<Msg> again = next(login, CMD_LOGIN);
  ASSERT_TRUE(again);
  // The id has 18 digits, more than a double holds exactly, so a number rounded on the way would
  // fail here.
  EXPECT_EQ(again->body, "{SessionID=987654321098765432}");
  EXPECT_EQ(current(), s);
}

}  // namespace
