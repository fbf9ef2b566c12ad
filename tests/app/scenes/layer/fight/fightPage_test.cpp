// The fight view as the main scene's page: the fight tab makes it through the registry, and it stands
// as the one page without the settings button.
#include <gtest/gtest.h>

#include "../../MainFixture.h"
#include "app/scenes/layer/fight/fightLayer.h"

namespace {

class FightPage : public maintest::MainFixture {};

TEST_F(FightPage, TheFightTabShowsANewFightViewWithoutTheSettingsButton) {
  ASSERT_NE(enterMain(), nullptr);
  EXPECT_TRUE(main->getSetupButton()->isVisible());
  tapTab(TAG_FIGHT);
  auto* view = dynamic_cast<fightLayer*>(main->prelayer.get());
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->getParent(), main);
  EXPECT_FALSE(main->getSetupButton()->isVisible());
  EXPECT_EQ(playerData::getInstance().prelayer, PRE_LAYER_FIGHT);
  EXPECT_EQ(sent(), (std::vector<maintest::Msg>{{CMD_FIGHT_PAGE, "{}"}}));
  // The scene's return to the fight page makes a fresh view.
  EXPECT_TRUE(main->showFightPage());
  auto* again = dynamic_cast<fightLayer*>(main->prelayer.get());
  ASSERT_NE(again, nullptr);
  EXPECT_NE(again, view);
}

}  // namespace
