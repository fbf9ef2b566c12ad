// The checkpoint chooser and the profit report as the player sees them on the main scene, drawn
// through the real window backend headless: the chooser over the fight view with five maps (the
// list scrolled to its end, the sweep switch on for the two beaten bosses, the boss marker lit), and
// the offline report of the world entry. The pictures are written out so that they can be looked at.
#include <gtest/gtest.h>

#include "../WorldScreenshotFixture.h"
#include "app/common/functions.h"
#include "app/common/screenFactory.h"
#include "app/scenes/layer/changeMapLayer.h"
#include "app/scenes/layer/fight/fightLayer.h"
#include "app/scenes/layer/profitLayer.h"
#include "engine/ui/Button.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Text.h"

namespace {

class TollgateScreenshot : public worldshot::WorldScreenshotFixture {};

constexpr const char* FIVE_MAPS =
    "{fight_kind=4,max_kind=2,fight_boss_count=1,max_fight_boss_count=5,quick_fight_count=4,"
    "max_quick_fight_count=20,"
    "item1={kind=101,img=1,short='扬州郊外',level='1~10'},item2={kind=102,img=2,short='青竹林',level='10~20'}"
    ","
    "item3={kind=103,img=3,short='黄沙道',level='20~30'},item4={kind=104,img=4,short='断魂崖',level='30~40'},"
    "item5={kind=105,img=5,short='碧水潭',level='40~50'}}";

TEST_F(TollgateScreenshot, TheChooserOverTheFightView) {
  playerData::getInstance().saveRedpoint(record("{name='fight_boss',enable=1}"));
  playerData::getInstance().setList.kill = true;
  fightLayer* view = enterFightView();
  ASSERT_NE(view, nullptr);
  view->onMapInfo(record("{short='断魂崖'}"));
  auto* chooser = dynamic_cast<changeMapLayer*>(openScreen("changeMapLayer", view, record(FIVE_MAPS)));
  ASSERT_NE(chooser, nullptr);
  for (int i = 0; i < 5; ++i) app->step(0.1);  // the list scrolled to its end
  const engine::Image picture = engine::Screenshot::renderDirector(renderer(), {1280, 720});
  saveScreenshot("change_map.png");

  ASSERT_EQ(chooser->getRows().size(), 5u);
  EXPECT_EQ(chooser->getRows()[1].bossButton->getNormalImage(), changeMapLayer::IMAGE_SWEEP);
  EXPECT_EQ(chooser->getRows()[2].bossButton->getNormalImage(), changeMapLayer::IMAGE_CHALLENGE);
  // The map pictures come from the sheets: the fourth row's is drawn, not left blank.
  engine::Node* image = engine::findByTag(chooser->getRows()[3].row, changeMapLayer::TAG_MAP_IMAGE);
  const engine::Vec2 middle = image->convertToWorldSpace(
      engine::Vec2(image->getContentSize().width / 2, image->getContentSize().height / 2));
  EXPECT_GT(image->getContentSize().width, 100);
  const engine::Color4B px = atDesign(picture, middle.x, middle.y);
  EXPECT_GT(px.a, 0);
  playerData::getInstance().setList.kill = false;
}

TEST_F(TollgateScreenshot, TheOfflineReportOnTheMainScene) {
  mainScene* main = enterMain();
  ASSERT_NE(main, nullptr);
  const auto* make = reloadModule<mainScene::profitFactory>("profitLayer");
  ASSERT_TRUE(make && *make);
  engine::Ref<engine::Node> report =
      (*make)(profitLayer::MODE_OFFLINE, record("{offline=7384,attack_count=126,exp=5400,force_name='"
                                                "太极心法',force_exp=320,attack1_name='太极剑法',"
                                                "attack1_exp=280,attack2_name='武当长拳',attack2_exp=150,"
                                                "dodge_name='梯云纵',dodge_exp=210,silver=3600,"
                                                "itemcount=4}"));
  main->addChild(report.get());
  app->step(0.1);
  saveScreenshot("profit_offline.png");
  auto* p = dynamic_cast<profitLayer*>(report.get());
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->widget<engine::Text>(profitLayer::TAG_TIME)->getString(), "02 : 03 : 04");
}

}  // namespace
