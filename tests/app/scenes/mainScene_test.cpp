// The main scene: construction, the bottom menu and its pages, the returns, the notices, the Back key,
// the music and the renewal of the link after a long pause in the background.
#include "app/scenes/mainScene.h"

#include "MainFixture.h"
#include "app/common/cmd.h"
#include "app/common/screenFactory.h"
#include "app/scenes/layer/setLayer.h"
#include "app/ui/labelWaterfall.h"
#include "engine/input/KeyCode.h"
#include "engine/res/SpriteFrameCache.h"
#include "engine/ui/LoadingBar.h"

namespace {

using maintest::MainFixture;
using maintest::Msg;
using maintest::standInPage;

class MainSceneTest : public MainFixture {};

// The player record is filled before entry so that the zeros read afterwards prove that entering
// emptied it. The fallback of -1 keeps an entry that is missing altogether from passing as a zero.
TEST_F(MainSceneTest, ConstructionEntersTheWorldEmptiesTheRecordLoadsTheSheetsAndOpensTheHall) {
  standInPages();
  playerData::getInstance().setPropData(*parsePayloadRecord("{level=30,score=900}"));
  mainScene* s = enterMain();
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->getName(), "mainScene");
  EXPECT_EQ(mainScene::current(), s);

  // Construction sends exactly one message. It is looked up in sentAtEntry because sent() leaves
  // the entry traffic out: a later test expects sent() to be empty right after entering.
  ASSERT_EQ(sentAtEntry.size(), 1u);
  EXPECT_EQ(sentAtEntry[0].msg, static_cast<std::uint32_t>(CMD_ENTER_WORLD));
  EXPECT_EQ(sentAtEntry[0].body, "{}");

  EXPECT_EQ(playerData::getInstance().propData["level"].asInt(-1), 0);
  EXPECT_EQ(playerData::getInstance().propData["score"].asInt(-1), 0);
  for (const char* frame : {"map/1.png", "map/12.png", "head/head1.png", "head/head_1.png", "head/pic1.png",
                            "head/1.png", "city/name_1.png", "item/1.png", "exp/1.png"})
    EXPECT_TRUE(engine::SpriteFrameCache::shared().hasFrame(frame)) << frame;

  EXPECT_EQ(s->pretag, TAG_HALL);
  ASSERT_NE(page(), nullptr);
  EXPECT_EQ(page()->module, "hallLayer");
  EXPECT_EQ(page()->main.get(), s);
  EXPECT_FALSE(s->setlayer);
  EXPECT_TRUE(s->getSetupButton()->isVisible());
  ASSERT_NE(s->getExpBar(), nullptr);
  // The hall's own tab stays enabled too, although the hall is showing. The other tabs are
  // disabled while their page is the current one.
  for (const mainScene::tabSpec& tab : mainScene::TABS)
    EXPECT_TRUE(enabled(s->tabButton(tab.tag))) << tab.tag;
}

// Each row is one press of a tab, in order, from the hall.
struct tabStep {
  int tag;
  // False means that the press builds nothing: the count of pages made for the module stays as it
  // was.
  bool opens;
  const char* module;   // the current page afterwards
  bool buttonDisabled;  // the pressed tab's button is disabled afterwards
  bool settingsShown;
};

// The rows form one sequence, so each starts from the state the previous one left, and reordering
// them changes what they test. The second TAG_FIGHT row, for example, is a repeated press and must
// build nothing just because the row before it opened the fight view.
TEST_F(MainSceneTest, TheTabsOpenTheirPagesByTheTabTable) {
  standInPages();
  mainScene* s = enterMain();
  ASSERT_NE(s, nullptr);
  const tabStep steps[] = {
      {TAG_FIGHT, true, "fightLayer", true, false},
      {TAG_FIGHT, false, "fightLayer", true, false},
      {TAG_EQUIP, true, "equipLayer", true, true},
      {mainScene::TAG_SKILL, true, "skillLayer", true, true},
      {TAG_PACKAGE, true, "packageLayer", true, true},
      {TAG_PACKAGE, false, "packageLayer", true, true},
      {mainScene::TAG_TASK, true, "taskLayer", true, true},
      {TAG_CHAT, true, "chatLayer", true, true},
      {TAG_HALL, true, "hallLayer", false, true},
      // The home tab opens also while the hall shows: a fresh hall replaces it.
      {TAG_HALL, true, "hallLayer", false, true},
  };
  for (const tabStep& st : steps) {
    SCOPED_TRACE(testing::Message() << "tab " << st.tag << " to " << st.module);
    // The count is compared as a difference because the hall was already built once by
    // construction: the two TAG_HALL rows take it from 1 to 2 and from 2 to 3.
    const int before = made()[st.module];
    tapTab(st.tag);
    EXPECT_EQ(made()[st.module], before + (st.opens ? 1 : 0));
    EXPECT_EQ(s->pretag, st.tag);
    ASSERT_NE(page(), nullptr);
    EXPECT_EQ(page()->module, st.module);
    EXPECT_EQ(childrenOf<standInPage>(s).size(), 1u) << "one page at a time";
    // Every tab is checked after every press, not just the pressed one, so a previous tab whose
    // button was left disabled is caught as well. After TAG_EQUIP the fight button must be enabled
    // again.
    for (const mainScene::tabSpec& tab : mainScene::TABS) {
      const bool disabled = tab.tag == st.tag && st.buttonDisabled;
      EXPECT_EQ(enabled(s->tabButton(tab.tag)), !disabled) << "button " << tab.tag;
    }
    EXPECT_EQ(s->getSetupButton()->isVisible(), st.settingsShown);
  }
}

TEST_F(MainSceneTest, ATabWhosePageIsNotBuiltLogsOneLineAndKeepsTheCurrentPage) {
  standInPages();
  withoutModule("skillLayer");
  mainScene* s = enterMain();
  ASSERT_NE(s, nullptr);
  // The pointer is kept so that the later comparison proves the same hall instance stayed, which a
  // module name could not tell from a rebuilt hall.
  standInPage* hall = page();
  // Dropping what construction logged leaves the lines caused by the tap to be counted.
  logged.clear();
  tapTab(mainScene::TAG_SKILL);
  EXPECT_EQ(s->pretag, TAG_HALL);
  EXPECT_EQ(page(), hall);
  EXPECT_TRUE(enabled(s->skillButton));
  int lines = 0;
  // The comparison yields a bool, which adds 1 for a line that names the module and 0 otherwise. A
  // line naming it twice still counts once.
  for (const std::string& l : logged) lines += l.find("skillLayer") != std::string::npos;
  EXPECT_EQ(lines, 1);
}

TEST_F(MainSceneTest, WithoutAHallTheSceneStillStandsWithoutAPage) {
  standInPages();
  withoutModule("hallLayer");
  mainScene* s = enterMain();
  ASSERT_NE(s, nullptr);
  // A pretag of 0 together with an empty prelayer is the state without a page. A tab press must
  // still work from there.
  EXPECT_EQ(s->pretag, 0);
  EXPECT_EQ(s->prelayer.get(), nullptr);
  tapTab(TAG_EQUIP);
  EXPECT_EQ(s->pretag, TAG_EQUIP);
  // The way back needs a hall: without one the page stays.
  s->returnToMainPage();
  EXPECT_EQ(s->pretag, TAG_EQUIP);
  ASSERT_NE(page(), nullptr);
  EXPECT_EQ(page()->module, "equipLayer");
}

// The hall from construction is the last main view at first, so the first return leads to a hall.
// Opening the fight view then makes that the last one, and the second return leads there instead.
// The equip page opened in between does not count as a place to return to.
TEST_F(MainSceneTest, AnExitReturnsToWhicheverOfHallAndFightViewWasBuiltLast) {
  standInPages();
  mainScene* s = enterMain();
  ASSERT_NE(s, nullptr);
  // A popup on the scene is not a page: it stays through every change.
  auto popup = engine::make<engine::Node>();
  s->addChild(popup.get(), ZORDER_UI);

  tapTab(TAG_EQUIP);
  s->returnToMainPage();
  step(0);
  EXPECT_EQ(s->pretag, TAG_HALL);
  EXPECT_EQ(page()->module, "hallLayer");
  // The count of 2 shows that the return builds a new hall; the first one was given up when the
  // equip page opened.
  EXPECT_EQ(made()["hallLayer"], 2);
  EXPECT_TRUE(enabled(s->equipButton));
  EXPECT_TRUE(s->getSetupButton()->isVisible());

  tapTab(TAG_FIGHT);
  tapTab(TAG_EQUIP);
  EXPECT_TRUE(enabled(s->fightButton));
  s->returnToMainPage();
  step(0);
  EXPECT_EQ(s->pretag, TAG_FIGHT);
  EXPECT_EQ(page()->module, "fightLayer");
  EXPECT_EQ(made()["fightLayer"], 2);
  // A return sets the buttons by the same rule as a tab press: the fight tab is disabled while its
  // view shows, and the tab of the page just left is enabled again.
  EXPECT_FALSE(enabled(s->fightButton));
  EXPECT_TRUE(enabled(s->equipButton));
  EXPECT_FALSE(s->getSetupButton()->isVisible());
  EXPECT_EQ(childrenOf<standInPage>(s).size(), 1u);
  EXPECT_EQ(popup->getParent(), s);
}

TEST_F(MainSceneTest, AFightStartedFromAScreenOnTheHallTakesTheHallAndTheScreenAway) {
  standInPages();
  mainScene* s = enterMain();
  ASSERT_NE(s, nullptr);
  // Weak handles are used because the test has to see the page and the screen on it destroyed, not
  // merely detached. A strong reference would keep them alive.
  engine::WeakRef<standInPage> hall = page();
  auto arena = engine::make<engine::Layer>();
  hall.get()->addChild(arena.get());
  engine::WeakRef<engine::Layer> arenaHandle = arena.get();
  // Giving up the local reference leaves the hall as the owner of the layer. Without this line
  // arenaHandle would stay set even after the hall is gone.
  arena = nullptr;

  ASSERT_TRUE(s->showFightPage());
  step(0);
  EXPECT_EQ(hall.get(), nullptr);
  EXPECT_EQ(arenaHandle.get(), nullptr);
  EXPECT_EQ(s->pretag, TAG_FIGHT);
  EXPECT_EQ(page()->module, "fightLayer");
  EXPECT_FALSE(enabled(s->fightButton));
  EXPECT_FALSE(s->getSetupButton()->isVisible());
  // The fight tab does not open a second fight view.
  tapTab(TAG_FIGHT);
  // The single fight view is the one showFightPage built, so that call must also have marked the
  // fight tab as current for the press to be ignored.
  EXPECT_EQ(made()["fightLayer"], 1);
}

TEST_F(MainSceneTest, TheMarkersFollowTheRedPointsTheyHaveAndKeepTheirStateWithoutOne) {
  playerData& pd = playerData::getInstance();
  // The red points are saved before the scene exists, which shows that construction applies them
  // without a separate refresh.
  pd.saveRedpoint(*parsePayloadRecord("{name='main_bag',enable=1}"));
  pd.saveRedpoint(*parsePayloadRecord("{name='homepage',enable=0}"));
  pd.saveRedpoint(*parsePayloadRecord("{name='hall_pk',enable=1}"));
  mainScene* s = enterMain();
  ASSERT_NE(s, nullptr);
  ASSERT_EQ(s->redpoint.size(), 7u);
  EXPECT_TRUE(s->redpoint["main_bag"].get()->isVisible());
  EXPECT_FALSE(s->redpoint["homepage"].get()->isVisible());
  EXPECT_FALSE(s->redpoint["main_chat"].get()->isVisible());
  // Each marker is the one inside its own button.
  EXPECT_EQ(s->redpoint["main_quest"].get()->getParent(), s->taskButton);
  EXPECT_EQ(s->redpoint["main_chat"].get()->getParent(), s->chatButton);

  // The marker is shown by hand because it starts hidden. Left hidden, it could not tell a refresh
  // that keeps the state from one that hides markers without an entry.
  s->redpoint["main_chat"].get()->setVisible(true);
  pd.saveRedpoint(*parsePayloadRecord("{name='main_bag',enable=0}"));
  s->onRefreshRedpoint();
  EXPECT_FALSE(s->redpoint["main_bag"].get()->isVisible());
  EXPECT_TRUE(s->redpoint["main_chat"].get()->isVisible()) << "no entry: the marker keeps its state";
}

// Gives an empty string both for a handle whose node is gone and for a node that is not a
// textRoll, so a comparison fails cleanly where a dereference would crash.
std::string rollText(const engine::WeakRef<engine::Node>& roll) {
  auto* r = dynamic_cast<textRoll*>(roll.get());
  return r ? r->getLabel()->getString() : "";
}

TEST_F(MainSceneTest, TwoTopNoticesAndOneBottomNoticeRunOnTheirOwnLinesInArrivalOrder) {
  mainScene* s = enterMain();
  ASSERT_NE(s, nullptr);
  s->queueRoll({"第一条", textRoll::TOP, 1});
  s->queueRoll({"第二条", textRoll::TOP, 1});
  s->queueRoll({"底下一条", textRoll::BOTTOM, 1});
  EXPECT_EQ(rollText(s->upobj), "第一条");
  EXPECT_EQ(rollText(s->downobj), "底下一条");
  // Of the two top notices one went straight onto its line, so one is left waiting. The bottom
  // notice found its own line free and left nothing in downRoll.
  EXPECT_EQ(s->upRoll.size(), 1u);
  EXPECT_TRUE(s->downRoll.empty());
  auto* first = dynamic_cast<textRoll*>(s->upobj.get());
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->getLocalZOrder(), ZORDER_EFFECT);

  // The second top notice waits until the first has crossed and faded out.
  const double crossing = first->passTime();
  // Steps of 0.1 run until the crossing time is reached, overshooting it by about one step at
  // most. The first notice must still hold the line then, because its fade follows the crossing.
  for (double t = 0; t < crossing; t += 0.1) step(0.1);
  EXPECT_EQ(rollText(s->upobj), "第一条");
  // Eight more steps, 0.8 seconds, leave room for the fade and for the next notice to start.
  for (int i = 0; i < 8; ++i) step(0.1);
  EXPECT_EQ(rollText(s->upobj), "第二条");
  EXPECT_TRUE(s->upRoll.empty());

  // A line id that is neither line changes nothing.
  s->cleanRoll(5);
  EXPECT_EQ(rollText(s->upobj), "第二条");
}

// A feature notice standing in for the real one: a node that says which value it shows.
struct featureNotice : engine::Node {
  explicit featureNotice(const Value& record) : value(record["value"].asInt(0)) {}
  int value;
};

TEST_F(MainSceneTest, FeatureNoticesShowOneAtATimeAndUnknownValuesAreDropped) {
  std::vector<int> shown;
  // The replacement records each value as its notice is built, so shown gives both which notices
  // appeared and in what order.
  replaceModule("openNewLayer", screenFactory([&](const Value& record) {
                  shown.push_back(record["value"].asInt(0));
                  return engine::Ref<engine::Node>(engine::make<featureNotice>(record));
                }));
  mainScene* s = enterMain();
  ASSERT_NE(s, nullptr);
  s->queueFeature(1);
  s->queueFeature(7);
  s->queueFeature(3);
  // With 1 on screen, 3 has to wait. The 7 is an unknown value and is dropped, so the list later
  // goes from {1} to {1, 3}.
  EXPECT_EQ(shown, std::vector<int>{1});
  auto* notice = dynamic_cast<featureNotice*>(s->openobj.get());
  ASSERT_NE(notice, nullptr);
  EXPECT_EQ(notice->getLocalZOrder(), ZORDER_EFFECT);

  // Only the notice that shows makes way for the next.
  auto other = engine::make<featureNotice>(*parsePayloadRecord("{value=2}"));
  s->cleanOpenNew(other.get());
  s->cleanOpenNew(nullptr);
  EXPECT_EQ(shown, std::vector<int>{1});

  notice->removeFromParent();
  s->cleanOpenNew(notice);
  EXPECT_EQ(shown, (std::vector<int>{1, 3}));
  EXPECT_TRUE(s->openlist->empty());

  // A notice taken down with its scene shows nothing more.
  s->queueFeature(2);
  // The strong references keep the scene and its last notice valid after the shell has moved on,
  // so that cleanOpenNew can still be called with them. At that point 3 is showing and 2 is
  // queued: on a running scene the same call would bring up 2.
  engine::Ref<mainScene> keep(s);
  engine::Ref<engine::Node> last = s->openobj.lock();
  shell->enterScene("loginScene");
  step(0);
  s->cleanOpenNew(last.get());
  EXPECT_EQ(shown, (std::vector<int>{1, 3}));
}

TEST_F(MainSceneTest, TheBackKeyAndTheSettingsButtonOpenTheFullSettingsDialogUnlessOneIsOpen) {
  mainScene* s = enterMain();
  ASSERT_NE(s, nullptr);
  app().typeKey(engine::KeyCode::Back);
  step(0);
  ASSERT_EQ(childrenOf<setLayer>(s).size(), 1u);
  EXPECT_FALSE(childrenOf<setLayer>(s)[0]->isQuick);
  EXPECT_EQ(childrenOf<setLayer>(s)[0]->getLocalZOrder(), ZORDER_TIP);
  EXPECT_TRUE(s->setlayer);
  app().typeKey(engine::KeyCode::Back);
  step(0);
  // The second Back press finds setlayer already true and must not stack another dialog on the
  // first.
  EXPECT_EQ(childrenOf<setLayer>(s).size(), 1u);

  // The dialog is modal: the touch on the settings button closes it, the next one opens a new one.
  tapTab(mainScene::TAG_SETUP);
  EXPECT_TRUE(childrenOf<setLayer>(s).empty());
  EXPECT_FALSE(s->setlayer);
  tapTab(mainScene::TAG_SETUP);
  ASSERT_EQ(childrenOf<setLayer>(s).size(), 1u);
  EXPECT_FALSE(childrenOf<setLayer>(s)[0]->isQuick);
}

TEST_F(MainSceneTest, TheMusicPlaysUnlessTheMusicSwitchIsSet) {
  for (bool off : {false, true}) {
    SCOPED_TRACE(off ? "music off" : "music on");
    // The audio player outlives each scene. Without the stop and the cleared history, the track
    // started in the first pass would still be on record in the second, which expects none.
    engine::Audio::shared().stopBackgroundMusic();
    engine::Audio::shared().clearHistory();
    // The switch is inverted: true means that the music is off.
    playerData::getInstance().setList.music = off;
    ASSERT_NE(enterMain(), nullptr);
    const auto& played = engine::Audio::shared().history();
    if (off) {
      EXPECT_TRUE(played.empty());
    } else {
      ASSERT_EQ(played.size(), 1u);
      EXPECT_EQ(played[0].path, "music/bjmusic.mp3");
      EXPECT_TRUE(played[0].loop);
    }
  }
}

TEST_F(MainSceneTest, ComingBackAfter59SecondsKeepsTheLinkAfter60ItRenewsItLogsInAndOpensAFreshScene) {
  standInPages();
  mainScene* first = enterMain();
  ASSERT_NE(first, nullptr);
  tapTab(TAG_EQUIP);
  labelWaterfall::getInstance().pushText({"飘字"});
  // Link counts are compared with this baseline. A renewal adds one connection, so the two
  // renewals below end at links + 2.
  const std::size_t links = area.clientCount();

  app().enterBackground();
  EXPECT_TRUE(labelWaterfall::getInstance().myQueue.empty());
  EXPECT_FALSE(labelWaterfall::getInstance().isScheduled());
  // The wall clock is moved by hand while the app is in the background, so 59 and 60 seconds test
  // the exact limit: 59 keeps the link and 60 renews it.
  wallClock.advance(59);
  app().enterForeground();
  // The steps give a wrongly started renewal time to show itself before the checks that nothing
  // changed.
  for (int i = 0; i < 3; ++i) step(0.1);
  EXPECT_EQ(area.clientCount(), links);
  EXPECT_EQ(shell->getCurrentScene(), first);
  EXPECT_TRUE(sent().empty());

  app().enterBackground();
  wallClock.advance(60);
  app().enterForeground();
  // Holding the replaced scene lets its recordTime be read further down, and keeps its address
  // from being reused by the fresh scene, which would spoil the pointer comparisons.
  engine::Ref<mainScene> old = first;
  ASSERT_TRUE(until([&] { return shell->getCurrentScene() != first && area.clientCount() > links; }));
  step(0);
  const std::vector<Msg> again = sent();
  // The order matters: the new link has to log in with the stored session before the fresh scene
  // enters the world on it.
  ASSERT_EQ(again.size(), 2u);
  EXPECT_EQ(again[0].msg, static_cast<std::uint32_t>(CMD_LOGIN));
  // The id lies above 2^53 and is not a multiple of 128, the spacing of doubles in that range, so
  // passing it through a double would change its last digits.
  EXPECT_EQ(again[0].body, "{SessionID=987654321098765432}");
  EXPECT_EQ(again[1].msg, static_cast<std::uint32_t>(CMD_ENTER_WORLD));
  EXPECT_EQ(again[1].body, "{}");
  auto* fresh = mainScene::current();
  ASSERT_NE(fresh, nullptr);
  EXPECT_NE(fresh, first);
  // The equip page that was open before the pause is not carried over: the fresh scene starts with
  // the hall like any other.
  EXPECT_EQ(fresh->pretag, TAG_HALL);
  EXPECT_EQ(area.clientCount(), links + 1);

  // The replaced scene hears the shell no more: one pause, one renewal, by the fresh scene alone.
  main = fresh;
  app().enterBackground();
  // Entering the background records the pause in recordTime. An empty value in the old scene shows
  // that it no longer reacts.
  EXPECT_FALSE(old->recordTime.has_value());
  EXPECT_TRUE(fresh->recordTime.has_value());
  wallClock.advance(61);
  app().enterForeground();
  ASSERT_TRUE(until([&] { return mainScene::current() != fresh; }));
  // The extra steps let a second renewal surface, if one was started, before the links are
  // counted.
  for (int i = 0; i < 5; ++i) step(0.1);
  EXPECT_EQ(area.clientCount(), links + 2);
}

TEST_F(MainSceneTest, ARenewedLinkWithoutASessionLeadsBackToTheLogin) {
  mainScene* s = enterMain();
  ASSERT_NE(s, nullptr);
  // Emptying the player data takes the session away while the scene is running, so the renewed
  // link has nothing to log in with.
  playerData::getInstance().init();
  app().enterBackground();
  wallClock.advance(120);
  app().enterForeground();
  ASSERT_TRUE(
      until([&] { return shell->getCurrentScene() && shell->getCurrentScene()->getName() == "loginScene"; }));
  for (const Msg& m : sent()) EXPECT_NE(m.msg, static_cast<std::uint32_t>(CMD_LOGIN));
}

}  // namespace
