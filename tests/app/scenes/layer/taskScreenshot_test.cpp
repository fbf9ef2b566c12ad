// The quests page as the player sees it on the main scene, drawn through the real window backend
// headless: three quests, the first (finished) selected with its two targets, one done and one not,
// and its rewards. The picture is written out so that it can be looked at.
#include <gtest/gtest.h>

#include "../WorldScreenshotFixture.h"
#include "app/scenes/layer/taskLayer.h"

namespace {

constexpr const char* THREE_QUESTS =
    "{quest_count=8,"
    "item1={name='初入江湖',finish=1,target1={name='击败城外山贼',finishcount=3,count=3},"
    "target2={name='收集兽皮',finishcount=2,count=5},"
    "gift1={ItemID=5002,ImageIdx=111,bordercolor=1,Count=1},"
    "gift2={ItemID=5001,ImageIdx=31,bordercolor=4,Count=1,level=14},"
    "gift3={ItemID=5003,ImageIdx=11,bordercolor=5,Count=20},"
    "npc='扬州 店小二',desc='扬州城外近来山贼横行，过往商旅苦不堪言。少侠若能除去这伙山贼，"
    "再带些兽皮回来，店小二自有重谢。'},"
    "item2={name='行侠仗义',finish=0,target1={name='护送镖车',finishcount=0,count=1}},"
    "item3={name='名扬四海',finish=0,target1={name='比武胜场',finishcount=4,count=10}}}";

class TaskScreenshot : public worldshot::TabScreenshotFixture<taskLayer, mainScene::TAG_TASK> {
 protected:
  void records() override { defaultCharacter(); }
};

TEST_F(TaskScreenshot, ThreeQuestsTheFirstSelected) {
  ASSERT_NE(page, nullptr);
  page->updateListItem(record(THREE_QUESTS));
  app->step(0.1);
  ASSERT_EQ(page->rowCount(), 3u);
  saveScreenshot("quest_list.png");
}

}  // namespace
