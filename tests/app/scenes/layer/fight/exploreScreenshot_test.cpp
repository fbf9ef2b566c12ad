// Exploration as the player sees it, drawn through the real window backend headless: the fight view
// in a town with the real map view (the town's picture, the marker, the exits) and the list of the
// characters present, then the dialog card of an NPC over it. The pictures are written out so that
// they can be looked at.
#include <gtest/gtest.h>

#include "../../WorldScreenshotFixture.h"
#include "app/scenes/layer/fight/fightCard.h"
#include "app/scenes/layer/fight/fightLayer.h"
#include "app/scenes/layer/fight/mapViewLayer.h"
#include "app/scenes/layer/fight/npcListLayer.h"
#include "app/scenes/layer/fight/npcLookLayer.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/ListView.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"

namespace {

// A card standing in for the combatant card: a framed panel with the name, own cards on the left and
// enemy cards on the right, placed by the view like the real one.
class shotCard : public engine::Node, public fightCard {
 public:
  explicit shotCard(const combatant& who) : who(who) {
    auto frame = engine::ImageView::create("ui/tiplayer/panel.png");
    frame->setScale9Enabled(true);
    frame->setCapInsets(engine::Rect(24, 24, 48, 48));
    frame->setContentSize(engine::Size(300, 100));
    frame->setPosition(who.camp == 1 ? -420.0f : 420.0f, 300);
    auto name = engine::Text::create(who.name + "  LV." + std::to_string(who.level), "font/huakang.ttf", 26);
    name->setPosition(150, 50);
    frame->addChild(name.get());
    addChild(frame.get());
    panel = frame.get();
  }
  void setPanelPosY(float y) override { panel->setPosition(panel->getPosition().x, y); }
  const Value& getId() const override { return who.id; }
  int getCamp() const override { return who.camp; }

  combatant who;
  engine::Node* panel = nullptr;
};

class ExploreScreenshot : public worldshot::WorldScreenshotFixture {
 protected:
  void SetUp() override {
    WorldScreenshotFixture::SetUp();
    if (HasFatalFailure()) return;
    moduleRegistry::getInstance().registerModule(
        "app/scenes/layer/fight/peopleLayer", cardFactory([](const combatant& who, fightLayer*) {
          return engine::Ref<engine::Node>(engine::make<shotCard>(who));
        }));
  }
};

constexpr const char* TOWN =
    "{short='扬州',minimap='yangzhou',x=560,y=430,"
    "direction1={dir=1,cmd=108,value=1},direction3={dir=3,cmd=108,value=2},direction5={dir=5,cmd=108,value=3}"
    ","
    "Button1={caption='瘦西湖',cmd=108,value=4},Button2={caption='出城',cmd=108,value=6}}";
constexpr const char* PRESENT =
    "{item1={short='柳如烟',Id=90001,is_npc=0},item2={short='店小二',Id=9001,is_npc=1},"
    "item3={short='萧峰',Id=90002,is_npc=0},item4={short='老乞丐',Id=9002,is_npc=1},"
    "item5={short='王语嫣',Id=90003,is_npc=0}}";
constexpr const char* CARD =
    "{id=9001,headimg=3,name='店小二',short='[color=FFD700]悦来客栈[/color]',title='跑堂',"
    "long='一个手脚麻利的店小二，肩上搭着一条白毛巾，正笑嘻嘻地招呼着客人。',"
    "status='[color=00FF00]精神饱满[/color]',message='客官，打尖还是住店？',"
    "Button3={caption='切磋',cmd=190,value=1,finish=1},Button1={caption='打听',value=1},"
    "Button2={caption='离开',value=0}}";

TEST_F(ExploreScreenshot, TheTownWithItsMapTheListAndAnNpcsCard) {
  fightLayer* view = enterFightView();
  ASSERT_NE(view, nullptr);
  view->onFightPage(
      record("{a={id=1001,camp=1,name='青云',level=15},c={id=2001,camp=2,name='山贼',level=13}}"));
  view->onMapInfo(record(TOWN));
  auto* map = dynamic_cast<mapViewLayer*>(view->mapScene.get());
  auto* list = dynamic_cast<npcListLayer*>(view->npcScene.get());
  ASSERT_NE(map, nullptr);
  ASSERT_NE(list, nullptr);
  list->onUpdateNpc(record(PRESENT));
  view->showTextEx("你来到了[color=FFD700]扬州[/color]城中，街上人来人往，好不热闹。");
  for (int i = 0; i < 5; ++i) app->step(0.1);
  const engine::Image town = engine::Screenshot::renderDirector(renderer(), {1280, 720});
  saveScreenshot("explore_mode.png");
  // The town's picture is drawn in the map (not the grey of a missing image), the marker stands at
  // the middle of the view, and both exits are shown.
  EXPECT_EQ(map->getPictureName(), "city/yangzhou.png");
  EXPECT_EQ(map->getExits().size(), 2u);
  engine::ScrollView* scroll = map->getScroll();
  const engine::Vec2 middle = scroll->convertToWorldSpace(
      engine::Vec2(scroll->getContentSize().width / 2, scroll->getContentSize().height / 2));
  const engine::Vec2 marker = map->getMarker()->convertToWorldSpace(engine::Vec2(0, 0));
  EXPECT_NEAR(marker.x, middle.x, 1);
  EXPECT_NEAR(marker.y, middle.y, 1);
  const engine::Color4B dot = atDesign(town, marker.x, marker.y);
  EXPECT_GT(dot.r, 180);
  EXPECT_LT(dot.g, 120);
  EXPECT_EQ(list->getList()->count(), 2u);

  view->onPopWindow(record(CARD));
  auto* card = dynamic_cast<npcLookLayer*>(view->popWindow.get());
  ASSERT_NE(card, nullptr);
  for (int i = 0; i < 3; ++i) app->step(0.1);
  saveScreenshot("npc_dialog.png");
  EXPECT_EQ(card->getButtons().size(), 3u);
  EXPECT_EQ(card->getText()->count(), 4u);
}

}  // namespace
