// The fight view as the player sees it on the main scene, drawn through the real window backend
// headless: the place's title, stand-in cards where the view places them (two own, two enemies), a
// log of marked-up fight lines, the paused log's picture and the map chooser's red point. The
// pictures are written out so that they can be looked at; the second one shows the exploration panel.
#include <gtest/gtest.h>

#include "FightViewScreenshotFixture.h"
#include "app/scenes/layer/fight/fightCard.h"
#include "app/scenes/layer/fight/fightLayer.h"
#include "app/scenes/layer/fight/peopleLayer.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Text.h"

namespace {

class FightScreenshot : public worldshot::FightViewScreenshotFixture {};

TEST_F(FightScreenshot, TheFightViewWithCardsALogAndTheTitle) {
  playerData::getInstance().saveRedpoint(record("{name='fight_map',enable=1}"));
  fightLayer* view = enterFightView();
  ASSERT_NE(view, nullptr);
  view->onFightPage(
      record("{a={id=1001,camp=1,name='青云',level=15},b={id=1002,camp=1,name='柳如烟',level=14},"
             "c={id=2001,camp=2,name='山贼',level=13},d={id=2002,camp=2,name='山贼头目',level=16}}"));
  view->onMapInfo(record("{short='扬州郊外'}"));
  for (const char* line :
       {"[color=FF8C00]山贼[/color]和[color=FF8C00]山贼头目[/color]拦住了你的去路！",
        "你一剑刺向[color=FF8C00]山贼[/color]，造成了[color=FF0000]280[/color]点伤害。",
        "[color=FF8C00]山贼头目[/color]挥刀砍向你，你受到了[color=FF0000]160[/color]点伤害。",
        "你一招[color=FFD700]太极剑法[/color]，[color=FF8C00]山贼[/color]受到[color=FF0000]620[/"
        "color]点伤害。\n"
        "[color=FF8C00]山贼[/color]倒在地上，再也爬不起来了。",
        "[color=00FF00]战斗胜利！[/color]获得经验[color=FFD700]120[/color]，银两[color=FFD700]35[/color]。"})
    view->showTextEx(line);
  view->togglePause();
  for (int i = 0; i < 5; ++i) app->step(0.1);  // the log scrolled down
  const engine::Image picture = engine::Screenshot::renderDirector(renderer(), {1280, 720});
  saveScreenshot("fight_view.png");

  // Drawn pictures, not placeholders: the title strip and the log's frame are dark red, the chooser's
  // marker red; the log's rows are drawn in it.
  EXPECT_TRUE(view->getTitle()->isVisible());
  EXPECT_EQ(view->getLog()->count(), 6u);
  const engine::Color4B strip = atDesign(picture, 460, 692);
  EXPECT_GT(strip.r, strip.b);
  engine::Node* marker = view->redpoint[fightLayer::RED_POINT].get();
  ASSERT_NE(marker, nullptr);
  EXPECT_TRUE(marker->isVisible());
  const engine::Vec2 dot = marker->convertToWorldSpace(
      engine::Vec2(marker->getContentSize().width / 2, marker->getContentSize().height / 2));
  const engine::Color4B red = atDesign(picture, dot.x, dot.y);
  EXPECT_GT(red.r, 180);
  EXPECT_LT(red.g, 80);

  // Exploration: the enemies gone, the panel with the usable directions bright and the others grey.
  view->onMapInfo(
      record("{short='扬州',minimap='yangzhou',direction1={dir=1,cmd=160,value=1},"
             "direction3={dir=3,cmd=160,value=3},direction6={dir=6,cmd=160,value=6}}"));
  app->step(0.1);
  saveScreenshot("fight_view_explore.png");
  EXPECT_EQ(view->itemTable.size(), 2u);
  EXPECT_TRUE(view->getPanel()->isVisible());
}

// The real cards in a fight: the character on the left with its blood overlay after a heavy blow, a
// yellow number and the hit flash over it, the first bandit fallen and grey, the chief with a red
// number; the skills with one cooling down under its sweep and label.
TEST_F(FightScreenshot, TheCardsInAFight) {
  moduleRegistry::getInstance().registerModule(
      "app/scenes/layer/fight/peopleLayer", cardFactory([](const combatant& who, fightLayer* view) {
        return engine::Ref<engine::Node>(engine::make<peopleLayer>(who, view));
      }));
  fightLayer* view = enterFightView();
  ASSERT_NE(view, nullptr);
  view->onFightPage(
      record("{a={id=1001,camp=1,name='青云',hp=1250,mp=760,max_hp=1250,max_mp=800,level=15,image=1},"
             "c={id=2001,camp=2,name='山贼',hp=1000,mp=200,max_hp=1000,max_mp=200,level=13,image=3},"
             "d={id=2002,camp=2,name='山贼头目',hp=1200,mp=300,max_hp=1200,max_mp=300,level=16,image=4}}"));
  view->onMapInfo(record("{short='扬州郊外'}"));
  view->onPerformAttack(
      record("{perform1={kind=1,image='skill_sword',delay=4,desc='太极剑法'},"
             "perform2={kind=2,image='skill_fist',delay=6,desc='武当长拳'},"
             "perform3={kind=3,image='skill_blade',delay=8,desc='两仪刀法'}}"));
  view->onFightAttrib(record("{combat='start'}"));
  view->showTextEx("你一剑刺向[color=FF8C00]山贼[/color]，造成了[color=FF0000]250[/color]点伤害。");
  ASSERT_EQ(view->itemTable.size(), 3u);
  auto* own = dynamic_cast<peopleLayer*>(view->itemTable[0].get());
  auto* bandit = dynamic_cast<peopleLayer*>(view->itemTable[1].get());
  auto* chief = dynamic_cast<peopleLayer*>(view->itemTable[2].get());
  ASSERT_TRUE(own && bandit && chief);
  bandit->onFightDamage(record("{id=2001,hp=0,mp=200,damage=-1000,level=13}"));
  own->onFightDamage(record("{id=1001,hp=500,mp=760,damage=-750,level=15}"));
  chief->onFightDamage(record("{id=2002,hp=1050,mp=300,damage=-150,level=16}"));
  own->onFightAttrib(record("{id=1001,mp=800}"));
  view->useSkill(view->getSkillButton(2));
  for (int i = 0; i < 7; ++i) app->step(0.1);  // the numbers are up, the flashes on, the sweep a way in
  saveScreenshot("fight_cards.png");

  EXPECT_TRUE(bandit->grey);
  EXPECT_EQ(own->getBlood()->getOpacity(), 153);
  EXPECT_TRUE(view->getSkillCount(2)->isVisible());
  EXPECT_NE(view->getSweep(2), nullptr);
}

}  // namespace
