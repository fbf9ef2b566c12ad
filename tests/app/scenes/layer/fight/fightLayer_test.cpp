// The fight view over a real connection to the scripted area server: what each message does, the
// log and its pause, the card placement, the two modes and the moves, the buttons, the sub-views it
// opens by module name and the dialog card's opening rule; and the layout lookups it depends on.
#include "app/scenes/layer/fight/fightLayer.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "../../../LayoutLint.h"
#include "FightFixture.h"
#include "app/common/constants.h"
#include "app/data/playerData.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace {

using fighttest::FightFixture;
using fighttest::standInCard;
using fighttest::standInScreen;
using screentest::Msg;

constexpr const char* PAGE_2_3 =
    "{p1={id=11,camp=1,name='甲',hp=100,mp=50,max_hp=100,max_mp=50,level=3,image=1},"
    "p2={id=21,camp=2,name='乙',hp=80,mp=0,max_hp=80,max_mp=10,level=2,image=0},"
    "p3={id=12,camp=1,name='丙',hp=90,mp=40,max_hp=90,max_mp=40,level=4,image=2},"
    "p4={id=22,camp=2,name='丁',hp=70,mp=0,max_hp=70,max_mp=10,level=2,image=0},"
    "p5={id=23,camp=2,name='戊',hp=60,mp=0,max_hp=60,max_mp=10,level=1,image=0},"
    "p6={id=31,camp=3,name='己',hp=60,mp=0,max_hp=60,max_mp=10,level=1,image=0}}";

// An explorable place: directions 1 and 3 usable, 2 with a value the body writer refuses, 4 with a
// command that is not one, the others missing.
constexpr const char* TOWN =
    "{short='扬州',minimap='yangzhou',x=10,y=20,"
    "direction1={dir=1,cmd=160,value=7},direction3={dir=3,cmd='111',value='north_gate'},"
    "direction2={dir=2,cmd=160,value='a b'},direction4={dir=4,cmd='go',value=1}}";

TEST_F(FightFixture, TheViewAsksForThePageAndStandsAsThePlayerDataSays) {
  playerData::getInstance().saveRedpoint(*parsePayloadRecord("{name='fight_map',enable=1}"));
  fightLayer* view = openFight();
  EXPECT_EQ(view->getLayerName(), "fightLayer");
  EXPECT_EQ(guideLog.back(), "layer fightLayer");
  EXPECT_EQ(playerData::getInstance().prelayer, PRE_LAYER_FIGHT);
  EXPECT_FALSE(view->getTitle()->isVisible());
  EXPECT_FALSE(view->stop);
  EXPECT_FALSE(view->fightState.has_value());
  engine::Node* marker = engine::findByTag(engine::findByTag(view->getLayout(), fightLayer::TAG_CHOOSER),
                                           fightLayer::TAG_CHOOSER_MARKER);
  ASSERT_NE(marker, nullptr);
  EXPECT_TRUE(marker->isVisible());
  playerData::getInstance().saveRedpoint(*parsePayloadRecord("{name='fight_map',enable=0}"));
  deliver(CMD_RED_POINTS, "{name='fight_map',enable=0}");
  EXPECT_FALSE(marker->isVisible());
}

TEST_F(FightFixture, EachMessageOfTheTableDoesItsPartAndTheOthersPassBy) {
  fightLayer* view = openFight();
  struct row {
    int msg;
    const char* body;
    std::function<bool()> done;
  };
  const std::vector<row> table = {
      {CMD_MSG_FIGHT, "{message='你出剑了'}",
       [&] { return logRows(view) == std::vector<std::string>{"你出剑了"}; }},
      {CMD_MSG_FIGHT, "{message=5}", [&] { return view->getLog()->count() == 1; }},
      {CMD_MSG_FIGHT, "{}", [&] { return view->getLog()->count() == 1; }},
      {CMD_TOLLGATE_LIST, "{map1={kind=1}}", [&] { return openOf("changeMapLayer").empty(); }},
      {CMD_TOLLGATE_LIST, "{fight_kind=2,map1={kind=1}}",
       [&] {
         return openOf("changeMapLayer").size() == 1 &&
                openOf("changeMapLayer")[0]->record["fight_kind"].asInt() == 2;
       }},
      {CMD_TOLLGATE_LIST, "{fight_kind=1}", [&] { return openOf("changeMapLayer").size() == 1; }},
      {CMD_PERFORM_ATTACK, "{perform1={kind=1,image='a',delay=3,desc='剑'}}",
       [&] { return view->attackTable["perform1"]["delay"].asInt() == 3; }},
      {CMD_FIGHT_PAGE, PAGE_2_3, [&] { return view->itemTable.size() == 5; }},
      {CMD_FIGHT_DAMAGE, "{id=21,hp=0,mp=0,damage=-80,level=2}", [&] { return view->itemTable.size() == 5; }},
      {CMD_MAP_INFO, "{short='扬州郊外'}",
       [&] {
         return view->getTitle()->isVisible() && view->getTitle()->getString() == "扬州郊外" &&
                playerData::getInstance().sceneList["short"].asString() == "扬州郊外";
       }},
      {CMD_FIGHT_REPORT, "{exp=100}",
       [&] {
         return openOf("profitLayer").size() == 1 && openOf("profitLayer")[0]->kind == 3 &&
                openOf("profitLayer")[0]->record["exp"].asInt() == 100;
       }},
      {CMD_FIGHT_REPORT, "{exp=200}", [&] { return openOf("profitLayer").size() == 1; }},
      {CMD_FIGHT_ATTRIB, "{combat='start'}", [&] { return view->fightState == COMBAT_START; }},
      {CMD_FIGHT_ATTRIB, "{id=11,mp=20}", [&] { return view->fightState == COMBAT_START; }},
      {CMD_FIGHT_ATTRIB, "{combat='end'}", [&] { return view->fightState == COMBAT_END; }},
      {CMD_FIGHT_ATTRIB, "{combat='later'}", [&] { return view->fightState == COMBAT_END; }},
      {CMD_FIGHT_ATTRIB, "{combat='start',id=11}", [&] { return view->fightState == COMBAT_END; }},
      {CMD_POP_WINDOW, "{id=5,msg='你好'}", [&] { return openOf("npcLookLayer").size() == 1; }},
      {CMD_MSG_FIGHT, "not a record", [&] { return view->getLog()->count() == 1; }},
  };
  for (const row& r : table) {
    deliver(r.msg, r.body);
    EXPECT_TRUE(r.done()) << cmdName(r.msg) << " " << r.body;
  }
  // The messages the cards and the skills take alone are not the view's.
  for (int msg : {CMD_PERFORM_HEAL, CMD_FIGHT_DAMAGE, CMD_FIGHT_TARGET, CMD_MAP_NPCS})
    EXPECT_FALSE(view->answers(msg)) << cmdName(msg);
  // It asked for nothing but the page.
  EXPECT_EQ(sent(), std::vector<Msg>{});
}

TEST_F(FightFixture, TheLogKeepsFiftyRowsDropsPausedLinesAndShowsThePauseState) {
  fightLayer* view = openFight();
  std::string fifty;
  for (int i = 1; i <= 60; ++i) fifty += "第" + std::to_string(i) + "行\\n\\n";
  // One message adds at most its last fifty lines; empty lines add nothing.
  deliver(CMD_MSG_FIGHT, "{message='" + fifty + "'}");
  ASSERT_EQ(view->getLog()->count(), 50u);
  EXPECT_EQ(logRows(view).front(), "第11行");
  deliver(CMD_MSG_FIGHT, "{message='一\\n二\\n\\n三'}");
  std::vector<std::string> rows = logRows(view);
  ASSERT_EQ(rows.size(), 52u);  // 49 kept, 3 added
  EXPECT_EQ(rows[48], "第60行");
  EXPECT_EQ(std::vector<std::string>(rows.end() - 3, rows.end()),
            (std::vector<std::string>{"一", "二", "三"}));

  engine::Node* pause = engine::findByTag(view->getLayout(), fightLayer::TAG_PAUSE);
  auto* state = engine::findByTag<engine::Sprite>(pause, fightLayer::TAG_PAUSE_STATE);
  ASSERT_NE(state, nullptr);
  const std::string layoutPicture = state->getImageName();
  EXPECT_EQ(layoutPicture, fightLayer::PICTURE_RUNNING);
  tap(view->getLayout(), fightLayer::TAG_PAUSE);
  EXPECT_TRUE(view->stop);
  EXPECT_EQ(state->getImageName(), fightLayer::PICTURE_PAUSED);
  deliver(CMD_MSG_FIGHT, "{message='暂停时的一行'}");
  EXPECT_EQ(logRows(view).size(), 52u);
  tap(view->getLayout(), fightLayer::TAG_PAUSE);
  EXPECT_FALSE(view->stop);
  EXPECT_EQ(state->getImageName(), fightLayer::PICTURE_RUNNING);
  deliver(CMD_MSG_FIGHT, "{message='之后的一行'}");
  rows = logRows(view);
  EXPECT_EQ(rows.back(), "之后的一行");
  EXPECT_EQ(std::count(rows.begin(), rows.end(), "暂停时的一行"), 0);
  // The pause button is plain: no tutorial event for it.
  EXPECT_EQ(std::count(guideLog.begin(), guideLog.end(), "touch 30"), 0);
  // A new view starts with the log running.
  EXPECT_FALSE(openFight()->stop);
}

TEST_F(FightFixture, CardsAreStackedByCampAndReplacedByTheNextPage) {
  fightLayer* view = openFight();
  deliver(CMD_FIGHT_PAGE, PAGE_2_3);
  std::vector<float> own, enemy;
  for (standInCard* c : attachedCards()) {
    EXPECT_EQ(c->getParent(), view->getLayout());
    if (c->getCamp() == 1) {
      own.push_back(c->panel->getPosition().y);
      EXPECT_EQ(c->getPosition().y, 0);
    } else {
      enemy.push_back(c->getPosition().y);
      EXPECT_EQ(c->getPosition().x, 0);
    }
  }
  EXPECT_EQ(own, (std::vector<float>{285, 165}));
  EXPECT_EQ(enemy, (std::vector<float>{-15, -135, -255}));
  // Ids go to the cards as received; camp 3 makes no card.
  EXPECT_EQ(attachedCards()[0]->who.id.numberText(), "11");
  EXPECT_EQ(attachedCards()[0]->who.name, "甲");
  EXPECT_EQ(view->itemTable.size(), 5u);

  deliver(CMD_FIGHT_PAGE, "{p1={id=11,camp=1,name='甲',hp=1,mp=1,max_hp=1,max_mp=1,level=1,image=0}}");
  ASSERT_EQ(attachedCards().size(), 1u);
  EXPECT_EQ(attachedCards()[0]->panel->getPosition().y, 285);
  EXPECT_EQ(view->itemTable.size(), 1u);

  // Nine of a camp: eight are shown.
  std::string nine = "{";
  for (int i = 0; i < 9; ++i) nine += "e" + std::to_string(i) + "={id=" + std::to_string(i) + ",camp=2},";
  deliver(CMD_FIGHT_PAGE, nine + "}");
  EXPECT_EQ(attachedCards().size(), 8u);

  // Without the card screen in the build the page shows no cards and nothing fails.
  without("app/scenes/layer/fight/peopleLayer");
  deliver(CMD_FIGHT_PAGE, PAGE_2_3);
  EXPECT_TRUE(attachedCards().empty());
  EXPECT_TRUE(view->itemTable.empty());
}

TEST_F(FightFixture, APlaceWithAMapExploresAndOneWithoutFightsAgain) {
  fightLayer* view = openFight();
  engine::Widget* statistics =
      engine::findByTag<engine::Widget>(view->getLayout(), fightLayer::TAG_STATISTICS);
  deliver(CMD_FIGHT_PAGE, PAGE_2_3);
  deliver(CMD_MAP_INFO, TOWN);
  // Exploration: own cards only, the panel instead of the statistics, the map view and the list.
  ASSERT_EQ(attachedCards().size(), 2u);
  for (standInCard* c : attachedCards()) EXPECT_EQ(c->getCamp(), 1);
  EXPECT_EQ(view->itemTable.size(), 2u);
  EXPECT_FALSE(statistics->isVisible());
  EXPECT_TRUE(view->getPanel()->isVisible());
  EXPECT_EQ(view->getTitle()->getString(), "扬州");
  const std::vector<bool> enabled = {true, false, true, false, false, false, false, false};
  for (int slot = 1; slot <= 8; ++slot)
    EXPECT_EQ(view->getDirection(slot)->isEnabled(), enabled[slot - 1]) << "slot " << slot;
  EXPECT_EQ(openOf("mapViewLayer").size(), 1u);
  EXPECT_EQ(openOf("npcListLayer").size(), 1u);

  // The toggles close and open each panel on its own.
  tap(view->getPanel(), fightLayer::TAG_LIST_TOGGLE);
  EXPECT_TRUE(openOf("npcListLayer").empty());
  // Map open, list closed: a move keeps the list closed.
  deliver(CMD_MAP_INFO, TOWN);
  EXPECT_EQ(openOf("mapViewLayer").size(), 1u);
  EXPECT_TRUE(openOf("npcListLayer").empty());
  // Both closed: a move opens the map view and the list.
  tap(view->getPanel(), fightLayer::TAG_MAP_TOGGLE);
  EXPECT_TRUE(openOf("mapViewLayer").empty());
  deliver(CMD_MAP_INFO, "{short='扬州',minimap='yangzhou',direction5={dir=5,cmd=160,value=1}}");
  EXPECT_EQ(openOf("mapViewLayer").size(), 1u);
  EXPECT_EQ(openOf("npcListLayer").size(), 1u);
  EXPECT_FALSE(view->getDirection(1)->isEnabled());
  EXPECT_TRUE(view->getDirection(5)->isEnabled());
  // Map closed, list open: a move opens the map view and leaves the one list.
  tap(view->getPanel(), fightLayer::TAG_MAP_TOGGLE);
  deliver(CMD_MAP_INFO, TOWN);
  EXPECT_EQ(openOf("mapViewLayer").size(), 1u);
  EXPECT_EQ(openOf("npcListLayer").size(), 1u);

  // An ordinary place: both panels close, the statistics come back, the panel goes.
  deliver(CMD_MAP_INFO, "{short='扬州郊外'}");
  EXPECT_TRUE(openOf("mapViewLayer").empty());
  EXPECT_TRUE(openOf("npcListLayer").empty());
  EXPECT_TRUE(statistics->isVisible());
  EXPECT_FALSE(view->getPanel()->isVisible());
  EXPECT_EQ(view->getTitle()->getString(), "扬州郊外");
  EXPECT_EQ(sent(), std::vector<Msg>{});
}

TEST_F(FightFixture, ADirectionSendsItsCommandAndThenAsksWhoIsThere) {
  fightLayer* view = openFight();
  deliver(CMD_MAP_INFO, TOWN);
  tap(view->getPanel(), fightLayer::TAG_DIRECTION_FIRST);
  EXPECT_EQ(sent(), (std::vector<Msg>{{160, "{value=7}"}, {CMD_MAP_NPCS, "{}"}}));
  tap(view->getPanel(), fightLayer::TAG_DIRECTION_FIRST + 2);
  EXPECT_EQ(sent(), (std::vector<Msg>{{111, "{value=north_gate}"}, {CMD_MAP_NPCS, "{}"}}));
  EXPECT_EQ(guideLog.back(), "touch 364");
  // A value the writer refuses, a command that is not one, a missing direction: nothing at all.
  for (int slot : {2, 4, 8}) view->moveTo(slot);
  EXPECT_EQ(sent(), std::vector<Msg>{});
}

TEST_F(FightFixture, TheButtonsCloseThePanelsAndSendOrOpen) {
  fightLayer* view = openFight();
  engine::Node* layout = view->getLayout();
  deliver(CMD_MAP_INFO, TOWN);
  tap(layout, fightLayer::TAG_CHOOSER);
  EXPECT_EQ(sent(), (std::vector<Msg>{{CMD_TOLLGATE_LIST, "{}"}}));
  EXPECT_TRUE(openOf("mapViewLayer").empty());
  EXPECT_TRUE(openOf("npcListLayer").empty());

  deliver(CMD_MAP_INFO, "{short='扬州郊外'}");
  tap(layout, fightLayer::TAG_STATISTICS);
  EXPECT_EQ(sent(), (std::vector<Msg>{{CMD_FIGHT_REPORT, "{}"}}));

  // The world map from level 12; below it the tip, and nothing is sent.
  playerData::getInstance().propData.set("level", Value(11));
  tap(layout, fightLayer::TAG_EXPLORE);
  EXPECT_EQ(tips(), std::vector<std::string>{"12级开放探索!"});
  EXPECT_TRUE(openOf("foundLayer").empty());
  playerData::getInstance().propData.set("level", Value(12));
  tap(layout, fightLayer::TAG_EXPLORE);
  ASSERT_EQ(openOf("foundLayer").size(), 1u);
  EXPECT_EQ(openOf("foundLayer")[0]->getParent(), view);
  EXPECT_TRUE(openOf("foundLayer")[0]->record.isNil());  // without its flag
  EXPECT_EQ(sent(), std::vector<Msg>{});
  for (const char* touch : {"touch 10363", "touch 160", "touch 52"})
    EXPECT_EQ(std::count(guideLog.begin(), guideLog.end(), touch), touch == std::string("touch 52") ? 2 : 1)
        << touch;

  // Screens not in the build: the buttons do nothing else.
  without("app/scenes/layer/foundLayer");
  without("app/scenes/layer/fight/mapViewLayer");
  tap(layout, fightLayer::TAG_EXPLORE);
  deliver(CMD_MAP_INFO, TOWN);
  EXPECT_FALSE(view->isMapSceneOpen());
  EXPECT_EQ(openOf("npcListLayer").size(), 1u);
}

TEST_F(FightFixture, OneDialogCardAtATimeAndANewOneOnceItIsClosedByAnyRoad) {
  fightLayer* view = openFight();
  deliver(CMD_POP_WINDOW, "{id=5,msg='一'}");
  ASSERT_EQ(openOf("npcLookLayer").size(), 1u);
  standInScreen* card = openOf("npcLookLayer")[0];
  EXPECT_EQ(card->getParent(), view);
  EXPECT_EQ(card->pages, 1);  // registered during the walk, it hears the opening message too
  EXPECT_TRUE(view->isPopWindow());
  // A second page goes to the open card.
  deliver(CMD_POP_WINDOW, "{id=5,msg='二'}");
  EXPECT_EQ(made["npcLookLayer"].size(), 1u);
  EXPECT_EQ(card->pages, 2);

  // Closed by a touch outside its controls: the next page opens a new card.
  app().touchAt(engine::Vec2(5, 5));
  step(0);
  EXPECT_TRUE(openOf("npcLookLayer").empty());
  EXPECT_FALSE(view->isPopWindow());
  deliver(CMD_POP_WINDOW, "{id=6,msg='三'}");
  ASSERT_EQ(openOf("npcLookLayer").size(), 1u);
  EXPECT_EQ(openOf("npcLookLayer")[0]->record["id"].asInt(), 6);

  // Closed and asked for again in one read: the closed card is still alive, but no longer open.
  area.send(CMD_CLOSE_DIALOG, "{}");
  area.send(CMD_POP_WINDOW, "{id=7,msg='四'}");
  ASSERT_TRUE(area.flush());
  const std::size_t seen = readCount(CMD_POP_WINDOW);
  ASSERT_TRUE(until([&] { return readCount(CMD_POP_WINDOW) > seen; }));
  ASSERT_EQ(openOf("npcLookLayer").size(), 1u);
  EXPECT_EQ(openOf("npcLookLayer")[0]->record["id"].asInt(), 7);
  EXPECT_EQ(made["npcLookLayer"].size(), 3u);
}

TEST_F(FightFixture, ClosingTheMapAndTheListForgetsThem) {
  fightLayer* view = openFight();
  deliver(CMD_MAP_INFO, TOWN);
  view->closeMapScene();
  view->closeNpcScene();
  EXPECT_FALSE(view->isMapSceneOpen());
  EXPECT_FALSE(view->isNpcSceneOpen());
  EXPECT_TRUE(openOf("mapViewLayer").empty());
  view->closeMapScene();  // twice is harmless
}

TEST(FightLayout, TheSecondCountdownLabelIsFoundBeforeTheHealButton) {
  engine::Ref<engine::Node> root = engine::LayoutLoader::createNode(fightLayer::LAYOUT);
  EXPECT_TRUE(layoutlint::firstWithTagIs<engine::Text>(root.get(), 23));
  engine::Node* panel = engine::findByTag(root.get(), fightLayer::TAG_PANEL);
  ASSERT_NE(panel, nullptr);
  EXPECT_TRUE(layoutlint::firstWithTagIs<engine::Button>(panel, fightLayer::TAG_HEAL));
  EXPECT_TRUE(layoutlint::firstWithTagIs<engine::Text>(engine::findByTag(panel, fightLayer::TAG_HEAL),
                                                       fightLayer::TAG_HEAL_COUNT));
  for (int tag : {205, 194, 160, 10363, 52, 30, 9364, 9065, 9366, 22, 24})
    EXPECT_NE(engine::findByTag(root.get(), tag), nullptr) << tag;
  for (int tag = 362; tag <= 369; ++tag)
    EXPECT_NE(engine::findByTag<engine::Button>(panel, tag), nullptr) << tag;
  for (int tag : {54, 55}) EXPECT_NE(engine::findByTag<engine::Button>(panel, tag), nullptr) << tag;
}

TEST(FightLayout, TheTagsTheTutorialSeeksInTheSceneAreTheFightViewsAlone) {
  const char* res = std::getenv("CLIENT_RES_DIR");
  ASSERT_NE(res, nullptr);
  // The skill buttons get 1 to 3 only at run time; no layout (the tutorial's arrow included) uses them.
  for (int tag : {1, 2, 3})
    EXPECT_EQ(layoutlint::layoutsWithTag(res, tag, [](const std::string&) { return false; }),
              std::vector<std::string>{})
        << tag;
  for (int tag : {10363, 52})
    EXPECT_EQ(layoutlint::layoutsWithTag(res, tag, [](const std::string&) { return false; }),
              std::vector<std::string>{"game_scene/fight/fightMain.csb"})
        << tag;
}

}  // namespace
