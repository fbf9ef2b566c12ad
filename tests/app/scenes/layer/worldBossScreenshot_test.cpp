// The world boss as the player sees it over the main scene, drawn through the real window backend
// headless: the event running, the player alive at half life, the boss hit, the ranking and the log.
// The picture is written out so that it can be looked at.
#include <gtest/gtest.h>

#include "../WorldScreenshotFixture.h"
#include "app/common/constants.h"
#include "app/scenes/layer/worldLayer.h"

namespace {

class WorldBossScreenshot : public worldshot::WorldScreenshotFixture {};

TEST_F(WorldBossScreenshot, TheEventRunningWithTheRanking) {
  mainScene* main = enterMain(1.1);
  ASSERT_NE(main, nullptr);
  auto w = engine::make<worldLayer>();
  main->addChild(w.get(), ZORDER_UI);
  w->onJoin(record("{status='start',delay=600}"));
  w->updataDetail(record(
      "{item1={camp=1,id=7,image='1',name='张无忌',level=30,hp=500,max_hp=1000},"
      "item2={camp=2,id=900,image='3',name='金毛狮王',level=60,hp=66000,max_hp=100000},"
      "reLiveTime=0,quickRelive=1,autoAttack=0,sumdamage=1234}"));
  w->changeRank(record("{item1={name='赵敏',damage=20000},item2={name='周芷若',damage=9000},"
                       "item3={name='张无忌',damage=1234},item4={name='殷离',damage=800},item5={name='小昭',damage=500}}"));
  w->showTextEx("赵敏对金毛狮王造成了2000点伤害");
  w->showTextEx("张无忌对金毛狮王造成了1234点伤害");
  app->step(0.1);
  saveScreenshot("world_boss.png");
}

}  // namespace
