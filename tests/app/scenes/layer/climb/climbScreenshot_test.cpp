// The trial hall and a gate's stage list as the player sees them on the main scene, drawn through the
// real window backend headless: four stages of the first gate, the sweep switch on for the first two.
#include <gtest/gtest.h>

#include "../../WorldScreenshotFixture.h"
#include "app/common/screenFactory.h"
#include "app/data/playerData.h"
#include "app/scenes/layer/climb/climbDemoLayer.h"
#include "app/scenes/layer/climb/climbLayer.h"
#include "app/scenes/layer/fight/fightLayer.h"
#include "app/scenes/layer/hallLayer.h"
#include "engine/ui/Button.h"

namespace {

class ClimbScreenshot : public worldshot::WorldScreenshotFixture {};

TEST_F(ClimbScreenshot, TheStagesOfAGate) {
  playerData::getInstance().setList.climb = true;
  mainScene* main = enterMain();
  ASSERT_NE(main, nullptr);
  auto* hall = dynamic_cast<climbLayer*>(openScreen("climbLayer", main, record("{}")));
  ASSERT_NE(hall, nullptr);
  hall->onTollgateGate(record("{{gatetype=1,count=1,max_count=5},{gatetype=2,count=5,max_count=5},"
                              "{gatetype=3,count=0,max_count=3}}"));
  hall->onTollgateListExt(record(
      "{gatetype=1,count=1,max_count=5,max_kind=2,item1={img='1.png',short='木人巷一',score=10},"
      "item2={img='2.png',short='木人巷二',score=20},item3={img='3.png',short='木人巷三',score=30},"
      "item4={img='1.png',short='木人巷四',score=40}}"));
  ASSERT_TRUE(hall->isClimb());
  for (int i = 0; i < 5; ++i) app->step(0.1);
  engine::Screenshot::renderDirector(renderer(), {1280, 720});
  saveScreenshot("trial_stages.png");
  const auto& rows = hall->getList()->getRows();
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_EQ(rows[1].fight->getNormalImage(), climbDemoLayer::IMAGE_SWEEP);
  EXPECT_EQ(rows[2].fight->getNormalImage(), climbDemoLayer::IMAGE_CHALLENGE);
  playerData::getInstance().setList.climb = false;
}

// A challenge from the stage list makes the fight view the page: the hall goes, and the trials with it.
TEST_F(ClimbScreenshot, AChallengeOpensTheFightViewInPlaceOfTheHall) {
  mainScene* main = enterMain();
  ASSERT_NE(main, nullptr);
  auto* hall = dynamic_cast<hallScene*>(main->currentPage());
  ASSERT_NE(hall, nullptr);
  engine::WeakRef<engine::Node> trial(openScreen("climbLayer", hall, record("{}")));
  auto* climb = dynamic_cast<climbLayer*>(trial.get());
  ASSERT_NE(climb, nullptr);
  climb->onTollgateListExt(record("{gatetype=3,count=0,max_count=2,item1={short='甲'}}"));
  ASSERT_TRUE(climb->isClimb());
  engine::WeakRef<engine::Node> list(climb->getList());
  for (int i = 0; i < 3; ++i) app->step(0.1);
  app->tapNode(climb->getList()->getRows()[0].fight);
  for (int i = 0; i < 5; ++i) app->step(0.1);
  std::size_t views = 0;
  for (const auto& child : main->getChildren()) views += dynamic_cast<fightLayer*>(child.get()) != nullptr;
  EXPECT_EQ(views, 1u);
  EXPECT_EQ(main->currentPage(), nullptr);  // the hall is no longer the page
  EXPECT_EQ(trial.get(), nullptr);
  EXPECT_EQ(list.get(), nullptr);
}

}  // namespace
