// The skills page as the player sees it on the main scene, drawn through the real window backend
// headless: the page of tab 73 with six skills, the third (the only one that can be upgraded)
// selected with its cost, and the selected card turned over to its description. The pictures are
// written out so that they can be looked at.
#include <gtest/gtest.h>

#include "../WorldScreenshotFixture.h"
#include "app/scenes/layer/skillLayer.h"
#include "engine/ui/ListView.h"

namespace {

constexpr const char* SIX_SKILLS =
    "{item1={long='太极剑法',level=12,exp=340,max_exp=800,sktype='剑法',image='skill_sword',"
    "desc='以柔克刚，以静制动，剑意圆转如意。',perform='太极剑意',can_upgrade=0,need_silver=0,select=1},"
    "item2={long='武当长拳',level=9,exp=120,max_exp=500,sktype='拳法',image='skill_fist',"
    "desc='武当入门拳法，拳势绵长。',perform='',can_upgrade=0,need_silver=0,select=1},"
    "item3={long='太极心法',level=15,exp=800,max_exp=800,sktype='内功',image='skill_heart',"
    "desc='武当内功心法，阴阳相济，生生不息。修至深处，真气自行流转周身。',perform='阴阳调和',can_upgrade=1,"
    "need_silver=2400,select=0},"
    "item4={long='两仪刀法',level=6,exp=60,max_exp=300,sktype='刀法',image='skill_blade',"
    "desc='刀分两仪，一阴一阳。',perform='两仪劈',can_upgrade=0,need_silver=0,select=1},"
    "item5={long='绵掌',level=4,exp=20,max_exp=200,sktype='掌法',image='skill_palm',"
    "desc='掌力绵绵，后劲无穷。',perform='',can_upgrade=0,need_silver=0,select=1},"
    "item6={long='梯云纵',level=10,exp=450,max_exp=600,sktype='轻功',image='skill_step',"
    "desc='纵身而起，如登云梯。',perform='',can_upgrade=0,need_silver=0,select=1}}";

class SkillScreenshot : public worldshot::TabScreenshotFixture<skillLayer, mainScene::TAG_SKILL> {
 protected:
  void SetUp() override {
    TabScreenshotFixture::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_NE(page, nullptr);
    page->onSkillList(record(SIX_SKILLS));
    app->step(0.1);
  }
};

TEST_F(SkillScreenshot, TheRowOfCardsWithTheThirdSelected) {
  ASSERT_EQ(page->cardCount(), 6u);
  EXPECT_EQ(page->selected(), 2);
  app->step(0.6);  // the pulse at its smallest
  saveScreenshot("skills_page.png");
}

TEST_F(SkillScreenshot, TheSelectedCardTurnedToItsDescription) {
  ASSERT_EQ(page->cardCount(), 6u);
  app->tapNode(page->card(2));
  for (int i = 0; i < 5; ++i) app->step(0.1);
  EXPECT_FALSE(page->cardTurning(2));
  saveScreenshot("skills_card_back.png");
}

}  // namespace
