// The player card as the player sees it over the main scene, drawn through the real window backend
// headless: a ranking player's card with a worn weapon, a locked ring and empty slots. The picture is
// written out so that it can be looked at.
#include <gtest/gtest.h>

#include "../WorldScreenshotFixture.h"
#include "app/common/constants.h"
#include "app/scenes/layer/playerDetail.h"
#include "app/ui/itemCell.h"

namespace {

class PlayerCardScreenshot : public worldshot::WorldScreenshotFixture {};

TEST_F(PlayerCardScreenshot, ARankingPlayersCard) {
  mainScene* main = enterMain();
  ASSERT_NE(main, nullptr);
  itemCell::loadSheets();
  auto card = engine::make<playerDetail>(Value(90001), nullptr);
  main->addChild(card.get(), ZORDER_UI);
  card->onUpdate(
      record("{idx=90001,RoleName='柳如烟',Family='峨眉',Level=42,Score=8800,head_image=2,"
             "Equips={Helmet={},Weapon={ItemID=7001,ImageIdx=11,bordercolor=5,level=13,Lock=0,"
             "particle={value=3,max_value=8}},Cloth={ItemID=7003,ImageIdx=21,bordercolor=4,level=8,Lock=0},"
             "Ring={ItemID=7002,ImageIdx=12,bordercolor=3,level=6,Lock=1},Boots={}}}"));
  for (int i = 0; i < 5; ++i) app->step(0.1);
  saveScreenshot("player_card.png");
  ASSERT_NE(card->getLayout(), nullptr);
}

}  // namespace
