// The arena and its ranking list as the player sees them on the main scene, drawn through the real
// window backend headless: the own card with a free challenge left and three opponents (the third
// without a picture of its own); the ranking with players of other areas and the three first rows
// framed (the second row ranked third, so without its inner picture).
#include <gtest/gtest.h>

#include "../../WorldScreenshotFixture.h"
#include "app/data/playerData.h"
#include "app/scenes/layer/pk/pkLayer.h"
#include "app/scenes/layer/pk/rankLayer.h"

namespace {

class ArenaScreenshot : public worldshot::WorldScreenshotFixture {
 protected:
  pkLayer* openArena(mainScene* main) {
    auto arena = engine::make<pkLayer>(main);
    main->addChild(arena.get(), 1);
    arena->onUpdate(record("{name='青云',level=15,rankidx=6,family='武当',score=3560,giftgold=100,"
                           "fightedcount=3,fightcount=5}"));
    arena->onRankOpponents(record(
        "{item1={rolename='令狐冲',family='华山',level=35,rank=5,score=6100,idx=90013},"
        "item2={rolename='柳如烟',family='峨眉',level=42,rank=4,score=7600,head_image=2,idx=90001},"
        "item3={rolename='风清扬',family='华山',level=40,rank=3,score=8200,head_image=6,idx=90012}}"));
    return arena.get();
  }
};

TEST_F(ArenaScreenshot, TheOwnCardAndThreeOpponents) {
  defaultCharacter();
  mainScene* main = enterMain();
  ASSERT_NE(main, nullptr);
  pkLayer* arena = openArena(main);
  for (int i = 0; i < 3; ++i) app->step(0.1);
  saveScreenshot("arena.png");
  EXPECT_TRUE(engine::findByTag(arena->getLayout(), pkLayer::TAG_FREE_HINT)->isVisible());
}

TEST_F(ArenaScreenshot, TheRankingWithOtherAreas) {
  defaultCharacter();
  mainScene* main = enterMain();
  ASSERT_NE(main, nullptr);
  playerData::getInstance().propData.set("areaid", Value(3));
  pkLayer* arena = openArena(main);
  arena->onRankToplist(record(
      "{item1={rank=1,rolename='独孤求败',areaid=1,level=60,family='华山',score=18800,idx=90011},"
      "item2={rank=3,rolename='苏小小',areaid=2,level=42,family='峨眉',score=8800,idx=90002},"
      "item3={rank=3,rolename='风清扬',areaid=3,level=40,family='华山',score=8200,idx=90012},"
      "item4={rank=4,rolename='柳如烟',areaid=3,level=42,family='峨眉',score=7600,idx=90001},"
      "item5={rank=5,rolename='令狐冲',areaid=3,level=35,family='华山',score=6100,idx=90013},"
      "item6={rank=6,rolename='青云',areaid=3,level=15,family='武当',score=3560}}"));
  for (int i = 0; i < 3; ++i) app->step(0.1);
  saveScreenshot("ranking.png");
  auto* ranking = dynamic_cast<rankLayer*>(arena->getChildren().back().get());
  ASSERT_NE(ranking, nullptr);
  ASSERT_EQ(ranking->getRows().size(), 6u);
  EXPECT_EQ(rankLayer::rowName(record("{rolename='风清扬',areaid=3}")), "风清扬");
}

}  // namespace
