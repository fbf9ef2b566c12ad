// The list of characters present and the dialog card, on the fight view over a real connection: the
// rows of the list and how NPCs are marked, the look request, and the card's build, its buttons and
// every road by which it closes. The map view stays the fixture's stand-in.
#include <gtest/gtest.h>

#include "FightFixture.h"
#include "app/common/constants.h"
#include "app/scenes/layer/fight/npcListLayer.h"
#include "app/scenes/layer/fight/npcLookLayer.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Text.h"

namespace {

using fighttest::FightFixture;
using screentest::Msg;

class NpcPanels : public FightFixture {
 protected:
  void SetUp() override {
    FightFixture::SetUp();
    standIn("app/scenes/layer/fight/npcListLayer", makeScreen<npcListLayer>());
    standIn("app/scenes/layer/fight/npcLookLayer", makeScreen<npcLookLayer>());
    view = openFight();
  }
  npcLookLayer* card() const { return dynamic_cast<npcLookLayer*>(view->popWindow.get()); }
  // The card the view opens for a CMD_POP_WINDOW with `body`.
  npcLookLayer* look(const std::string& body) {
    deliver(CMD_POP_WINDOW, body);
    EXPECT_NE(card(), nullptr);
    return card();
  }
  std::vector<std::string> lines() {
    std::vector<std::string> rows;
    for (const auto& item : card()->getText()->getItems()) rows.push_back(rowText(item.get()));
    return rows;
  }
  void press(engine::Node* button) {
    app().tapNode(button);
    step(0);
  }

  fightLayer* view = nullptr;
};

TEST_F(NpcPanels, TheListAsksWhoIsThereAndShowsThemThreeToARow) {
  view->onMapInfo(*ParseScriptData("{short='扬州',minimap='yangzhou'}"));
  step(0);
  auto* list = dynamic_cast<npcListLayer*>(view->npcScene.get());
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(sent(), (std::vector<Msg>{{CMD_MAP_NPCS, "{}"}}));
  EXPECT_NE(std::find(guideLog.begin(), guideLog.end(), "layer npcListLayer"), guideLog.end());

  deliver(CMD_MAP_NPCS,
          "{item1={short='甲',Id=1,is_npc=0},item2={short='店小二',Id=9001,is_npc=1},item3={short='丙',Id=3},"
          "item4={short='丁',Id=4},item5={short='戊',Id='p5'},item6={short='己',Id=6,is_npc='1x'},"
          "item7={short='庚',Id=7}}");
  ASSERT_EQ(list->getList()->count(), 3u);
  std::vector<std::size_t> perRow;
  for (const auto& row : list->getList()->getItems()) {
    EXPECT_EQ(row->getContentSize(), engine::Size(650, 58));
    perRow.push_back(row->getChildren().size());
  }
  EXPECT_EQ(perRow, (std::vector<std::size_t>{3, 3, 1}));
  auto button = [&](std::size_t row, std::size_t i) {
    return dynamic_cast<engine::Button*>(list->getList()->getItems()[row]->getChildren()[i].get());
  };
  EXPECT_EQ(button(0, 2)->getPosition(), engine::Vec2(440, 0));
  EXPECT_EQ(button(0, 1)->getContentSize(), engine::Size(210, 58));
  // The NPC in yellow with its ribbon; players (and a flag that is not 1) without.
  EXPECT_EQ(button(0, 1)->getTitleText(), "店小二");
  EXPECT_EQ(button(0, 1)->getTitleColor(), COLOR_YELLOW);
  engine::Node* ribbon = button(0, 1)->getChildByName(npcListLayer::RIBBON_NAME);
  ASSERT_NE(ribbon, nullptr);
  EXPECT_EQ(ribbon->getPosition(), engine::Vec2(140, 0));
  auto* npc = dynamic_cast<engine::Text*>(ribbon->getChildren().at(0).get());
  ASSERT_NE(npc, nullptr);
  EXPECT_EQ(npc->getString(), "NPC");
  EXPECT_FLOAT_EQ(npc->getRotation(), 45);
  for (auto [row, i] : {std::pair<std::size_t, std::size_t>{0, 0}, {1, 2}}) {
    EXPECT_NE(button(row, i)->getTitleColor(), COLOR_YELLOW);
    EXPECT_EQ(button(row, i)->getChildByName(npcListLayer::RIBBON_NAME), nullptr);
  }
  // A touch asks to look at the character, its id as received.
  press(button(0, 1));
  press(button(1, 1));
  EXPECT_EQ(sent(), (std::vector<Msg>{{CMD_LOOK_CHARACTER, "{id=9001}"}, {CMD_LOOK_CHARACTER, "{id=p5}"}}));

  // Every reply redraws; a missing entry leaves its place empty.
  deliver(CMD_MAP_NPCS, "{item1={short='甲',Id=1},item3={short='丙',Id=3},item9={short='x',Id=9}}");
  ASSERT_EQ(list->getList()->count(), 1u);
  ASSERT_EQ(list->getList()->getItems()[0]->getChildren().size(), 2u);
  EXPECT_EQ(button(0, 1)->getPosition(), engine::Vec2(440, 0));
}

TEST_F(NpcPanels, TheCardShowsThePortraitTheLinesAndTheButtonsByNumber) {
  npcLookLayer* c = look(
      "{id=17,headimg=3,name='店小二',short='[color=FFD700]悦来客栈[/color]',title='跑堂',long='甲\\n\\n乙',"
      "status='好',message='客官',Button3={caption='三',cmd=190,value=1,finish=1},Button1={caption='一',"
      "value=2},"
      "Buttonx={caption='x'},Button12={caption='十二'}}");
  EXPECT_EQ(c->getParent(), view);
  EXPECT_EQ(guideLog.back(), "layer npcLookLayer");
  EXPECT_TRUE(c->isModal());
  EXPECT_EQ(c->getPortrait()->getImageName(), "head/head_3.png");
  EXPECT_EQ(lines(), (std::vector<std::string>{"店小二悦来客栈  【跑堂】", "甲", "乙", "好", "客官"}));
  ASSERT_EQ(c->getButtons().size(), 2u);
  EXPECT_EQ(c->getButtons()[0]->getTitleText(), "一");
  EXPECT_EQ(c->getButtons()[0]->getPosition(), engine::Vec2(0, 0));
  EXPECT_EQ(c->getButtons()[1]->getTitleText(), "三");
  EXPECT_EQ(c->getButtons()[1]->getPosition(), engine::Vec2(140, 0));
  EXPECT_EQ(c->getButtons()[0]->getParent(), c->getPanel());
  EXPECT_EQ(c->getButtons()[0]->getChildByName(npcLookLayer::RIBBON_NAME), nullptr);
  engine::Node* ribbon = c->getButtons()[1]->getChildByName(npcLookLayer::RIBBON_NAME);
  ASSERT_NE(ribbon, nullptr);
  EXPECT_EQ(dynamic_cast<engine::Text*>(ribbon->getChildren().at(0).get())->getString(), "已完成");

  // The next page rebuilds; a portrait of 0, absent or not a number stays as it was; an empty title
  // adds nothing to the first line.
  for (const char* page : {"{id=17,headimg=0,name='甲',short='乙',title=''}", "{id=17,name='甲',short='乙'}",
                           "{id=17,headimg='../x',name='甲',short='乙'}"}) {
    deliver(CMD_NPC_DIALOG, page);
    EXPECT_EQ(card(), c);
    EXPECT_EQ(c->getPortrait()->getImageName(), "head/head_3.png");
    EXPECT_EQ(lines(), std::vector<std::string>{"甲乙"});
    EXPECT_TRUE(c->getButtons().empty());
  }
  // A page with nothing to say shows nothing.
  deliver(CMD_NPC_DIALOG, "{id=17,title=''}");
  EXPECT_TRUE(lines().empty());
}

TEST_F(NpcPanels, EachButtonSendsItsCommandWithTheCardsIdAndItsValue) {
  npcLookLayer* c = look(
      "{id=17,Button1={caption='默认',value=2},Button2={caption='文',cmd=187,value='go'},"
      "Button3={caption='空格',cmd=187,value='a b'},Button4={caption='坏',cmd='x',value=1},"
      "Button5={caption='无值',cmd=187},Button6={caption='任务',cmd='300',value=5}}");
  const std::vector<engine::Ref<engine::Button>> buttons = c->getButtons();
  ASSERT_EQ(buttons.size(), 6u);
  for (const auto& b : buttons) press(b.get());
  // Without a command the dialog's own; a text value unquoted; a value the writer refuses, a command
  // that is not one and a missing value send nothing.
  EXPECT_EQ(sent(),
            (std::vector<Msg>{
                {CMD_NPC_DIALOG, "{id=17,value=2}"}, {187, "{id=17,value=go}"}, {300, "{id=17,value=5}"}}));
  EXPECT_EQ(card(), c);  // still open: the next page redraws it

  // A record without an id sends nothing at all.
  deliver(CMD_NPC_DIALOG, "{Button1={caption='一',value=2}}");
  press(card()->getButtons()[0].get());
  EXPECT_EQ(sent(), std::vector<Msg>{});
  EXPECT_EQ(card(), c);
}

TEST_F(NpcPanels, ASecondPressWithinHalfASecondDoesNothing) {
  npcLookLayer* c = look("{id=17,Button1={caption='一',value=2}}");
  engine::Button* b = c->getButtons()[0].get();
  press(b);
  press(b);
  EXPECT_EQ(sent(), (std::vector<Msg>{{CMD_NPC_DIALOG, "{id=17,value=2}"}}));
  step(0.6);
  press(b);
  EXPECT_EQ(sent(), (std::vector<Msg>{{CMD_NPC_DIALOG, "{id=17,value=2}"}}));
}

TEST_F(NpcPanels, EveryRoadOutClosesTheCardAndLetsTheNextOneOpen) {
  struct road {
    const char* name;
    std::function<void(npcLookLayer*)> close;
  };
  const std::vector<road> roads = {
      {"exit button", [this](npcLookLayer* c) { tap(c->getPanel(), npcLookLayer::TAG_CLOSE); }},
      {"touch outside",
       [this](npcLookLayer*) {
         app().touchAt(engine::Vec2(5, 5));
         step(0);
       }},
      {"CMD_CLOSE_DIALOG", [this](npcLookLayer*) { deliver(CMD_CLOSE_DIALOG, "{}"); }},
      {"value 0", [this](npcLookLayer* c) { press(c->getButtons()[0].get()); }},
  };
  int id = 1;
  for (const road& r : roads) {
    SCOPED_TRACE(r.name);
    engine::WeakRef<engine::Node> c =
        look("{id=" + std::to_string(id++) + ",Button1={caption='离开',value=0}}");
    r.close(dynamic_cast<npcLookLayer*>(c.get()));
    EXPECT_EQ(view->popWindow.get(), nullptr);
    EXPECT_FALSE(view->isPopWindow());
    EXPECT_TRUE(!c.get() || !c.get()->getParent());
    // Off the connection at once: the rest of the walk and later pages do not reach it.
    deliver(CMD_NPC_DIALOG, "{id=99,name='后'}");
    if (auto* old = dynamic_cast<npcLookLayer*>(c.get())) {
      for (const auto& row : old->getText()->getItems()) EXPECT_NE(rowText(row.get()), "后");
    }
    EXPECT_EQ(sent(), std::vector<Msg>{});
  }
  // Closed and paged again in one read: the closed card, kept alive here, hears no more.
  const engine::Ref<engine::Node> kept(look("{id=7,name='前'}"));
  const std::size_t seen = readCount(CMD_NPC_DIALOG);
  area.send(CMD_CLOSE_DIALOG, "{}");
  area.send(CMD_NPC_DIALOG, "{id=7,name='后'}");
  ASSERT_TRUE(area.flush());
  ASSERT_TRUE(until([&] { return readCount(CMD_NPC_DIALOG) > seen; }));
  auto* closed = dynamic_cast<npcLookLayer*>(kept.get());
  ASSERT_EQ(closed->getText()->count(), 1u);
  EXPECT_EQ(rowText(closed->getText()->getItems()[0].get()), "前");
  EXPECT_FALSE(view->isPopWindow());
  // An unreadable close leaves the card open.
  look("{id=5,name='甲'}");
  deliver(CMD_CLOSE_DIALOG, "{broken");
  EXPECT_TRUE(view->isPopWindow());
}

TEST_F(NpcPanels, WatchingAFightClosesTheCardTheMapAndTheListAfterTheSend) {
  view->onMapInfo(*ParseScriptData("{short='扬州',minimap='yangzhou'}"));
  step(0);
  sent();
  ASSERT_TRUE(view->isMapSceneOpen());
  ASSERT_TRUE(view->isNpcSceneOpen());
  // A value the writer refuses: nothing is sent and nothing closes.
  npcLookLayer* c =
      look("{id=9001,Button1={caption='切磋',cmd=190,value='a b'},Button2={caption='切磋',cmd=190,value=1}}");
  press(c->getButtons()[0].get());
  EXPECT_EQ(sent(), std::vector<Msg>{});
  EXPECT_TRUE(view->isPopWindow());
  EXPECT_TRUE(view->isMapSceneOpen());
  press(c->getButtons()[1].get());
  EXPECT_EQ(sent(), (std::vector<Msg>{{CMD_FIGHT_OB, "{id=9001,value=1}"}}));
  EXPECT_FALSE(view->isPopWindow());
  EXPECT_FALSE(view->isMapSceneOpen());
  EXPECT_FALSE(view->isNpcSceneOpen());
}

}  // namespace
