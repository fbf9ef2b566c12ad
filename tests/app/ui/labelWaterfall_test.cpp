/*
 * Checks the queue of short messages that float up the main scene. pushText adds an entry and a
 * timer tick turns waiting entries into labels; an entry stays in myQueue while its label is shown
 * and leaves with it. The queue belongs to a single shared instance, so each test starts and ends
 * with a reset. Scenes are entered by name through a small shell, because the name decides whether
 * lines are shown or dropped.
 */
#include "app/ui/labelWaterfall.h"

#include <gtest/gtest.h>

#include "EffectsFixture.h"
#include "app/common/constants.h"
#include "framework/mvc/AppBase.h"

namespace {

class LabelWaterfallTest : public EffectsFixture {
 protected:
  void SetUp() override {
    EffectsFixture::SetUp();
    // The instance outlives each test, so entries or a timer left by an earlier one would leak
    // into this one without the reset.
    labelWaterfall::getInstance().resetForTesting();
    shell = std::make_unique<AppBase>();
    for (const char* name : {"mainScene", "loginScene"}) {
      shell->registerScene(name, [name](const std::any&) {
        auto s = engine::Scene::create();
        s->setName(name);
        return s;
      });
    }
  }
  void TearDown() override {
    // Goes first, while the shell and the fixture that the shown labels live in still exist.
    labelWaterfall::getInstance().resetForTesting();
    shell.reset();
    EffectsFixture::TearDown();
  }
  engine::Scene* enter(const char* name) {
    engine::Scene* s = shell->enterScene(name);
    app.step(0);
    return s;
  }
  // The floating labels on a scene, in the order they were added.
  static std::vector<engine::Text*> lines(engine::Scene* s) {
    std::vector<engine::Text*> out;
    for (const auto& child : s->getChildren())
      if (auto* t = dynamic_cast<engine::Text*>(child.get())) out.push_back(t);
    return out;
  }
  static labelWaterfall& fall() { return labelWaterfall::getInstance(); }

  std::unique_ptr<AppBase> shell;
};

// Line i of a batch of n, counted from 0, is placed at 260 + 32 * (n - i). Three lines give 356,
// 324 and 292; a later batch of two gives 324 and 292, after the older lines moved up by 2 * 32 =
// 64.
TEST_F(LabelWaterfallTest, ABatchStacksDownFromTheMiddleAndOlderLinesMoveUp) {
  engine::Scene* main = enter("mainScene");
  fall().pushText({"攻击+12", COLOR_GREEN_3B});
  fall().pushText({"防御-3", COLOR_RED_3B});
  fall().pushText({"获得银两"});
  EXPECT_TRUE(fall().isScheduled());
  // Long enough for one tick to show the whole batch at once.
  run(0.22);
  std::vector<engine::Text*> shown = lines(main);
  ASSERT_EQ(shown.size(), 3u);
  const float y[] = {360 - 4, 360 - 36, 360 - 68};
  // The third message was pushed without a colour, so it takes the default, cyan.
  const engine::Color4B colour[] = {{0, 255, 0, 255}, {255, 0, 0, 255}, {0, 255, 255, 255}};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(shown[i]->getPosition(), engine::Vec2(640, y[i])) << i;
    EXPECT_EQ(shown[i]->getTextColor(), colour[i]) << i;
    EXPECT_EQ(shown[i]->getLocalZOrder(), ZORDER_EFFECT);
    EXPECT_EQ(shown[i]->getFontName(), "font/huakang.ttf");
    EXPECT_FLOAT_EQ(shown[i]->getFontSize(), 30);
  }
  run(0.1);
  EXPECT_FLOAT_EQ(shown[0]->getScale(), 0.8f);

  // Two more a tick later: the three move up by two lines, the new two take the bottom.
  fall().pushText({"一"});
  fall().pushText({"二"});
  run(0.1);
  run(0.1);
  shown = lines(main);
  ASSERT_EQ(shown.size(), 5u);
  EXPECT_FLOAT_EQ(shown[0]->getPositionY(), 356 + 64);
  EXPECT_FLOAT_EQ(shown[2]->getPositionY(), 292 + 64);
  EXPECT_FLOAT_EQ(shown[3]->getPositionY(), 360 - 100 + 64);
  EXPECT_FLOAT_EQ(shown[4]->getPositionY(), 360 - 100 + 32);
  // Shown lines still count: three older entries and two new ones.
  EXPECT_EQ(fall().myQueue.size(), 5u);

  // Each line lasts 0.1 + 1 + 0.2 s and takes its entry with it; then the timer stops.
  run(1.05);
  EXPECT_EQ(lines(main).size(), 2u);
  EXPECT_EQ(fall().myQueue.size(), 2u);
  EXPECT_EQ(fall().myQueue.front().msg, "一");
  run(0.4);
  EXPECT_TRUE(lines(main).empty());
  EXPECT_TRUE(fall().myQueue.empty());
  EXPECT_FALSE(fall().isScheduled());
}

TEST_F(LabelWaterfallTest, OutsideTheMainSceneTheQueueIsDroppedAtTheNextTick) {
  engine::Scene* login = enter("loginScene");
  fall().pushText({"登录"});
  run(0.25);
  EXPECT_TRUE(lines(login).empty());
  EXPECT_TRUE(fall().myQueue.empty());
  EXPECT_FALSE(fall().isScheduled());
}

TEST_F(LabelWaterfallTest, LinesShownStayWithTheirSceneWhenTheSceneChanges) {
  engine::Scene* main = enter("mainScene");
  fall().pushText({"旧"});
  run(0.22);
  ASSERT_EQ(lines(main).size(), 1u);
  // Holds the main scene after the switch, so the old line's label still exists when the next tick
  // finds its entry in the queue.
  engine::Ref<engine::Scene> keep(main);
  enter("loginScene");
  fall().pushText({"新"});
  run(0.22);
  EXPECT_TRUE(fall().myQueue.empty());
  EXPECT_FALSE(fall().isScheduled());
}

// A line that ends must look for its own entry rather than drop the front one. Here the front
// entry is already the new line's, and dropping it would lose a message still on screen.
TEST_F(LabelWaterfallTest, AnEndingLineTakesOnlyItsOwnEntryAfterTheQueueWasEmptied) {
  engine::Scene* main = enter("mainScene");
  fall().pushText({"甲"});
  fall().pushText({"乙"});
  run(0.22);
  // The program goes to the background: the main scene empties the queue and stops the timer.
  fall().myQueue.clear();
  fall().unMySchedule();
  // Back again, a new line before the old ones end.
  run(0.5);
  fall().pushText({"丙"});
  run(0.22);
  ASSERT_EQ(lines(main).size(), 3u);
  run(0.7);  // 甲 and 乙 end: their entries are gone already, the new line's stays
  EXPECT_EQ(lines(main).size(), 1u);
  ASSERT_EQ(fall().myQueue.size(), 1u);
  EXPECT_EQ(fall().myQueue.front().msg, "丙");
  EXPECT_TRUE(fall().myQueue.front().label.get());
  run(0.7);
  EXPECT_TRUE(fall().myQueue.empty());
  EXPECT_TRUE(lines(main).empty());
}

TEST_F(LabelWaterfallTest, AShownLineThatVanishedClearsEverything) {
  engine::Scene* main = enter("mainScene");
  fall().pushText({"甲"});
  fall().pushText({"乙"});
  run(0.22);
  // Takes the label away without touching the queue, so the next tick meets an entry marked as
  // shown whose label is gone. The whole queue is then given up, including lines still waiting.
  lines(main)[0]->removeFromParent();
  fall().pushText({"丙"});
  run(0.22);
  EXPECT_TRUE(fall().myQueue.empty());
  EXPECT_FALSE(fall().isScheduled());
  EXPECT_TRUE(lines(main).empty()) << "the other shown line went too, the new one was never shown";
}

}  // namespace
