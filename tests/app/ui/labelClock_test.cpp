#include "app/ui/labelClock.h"

#include <gtest/gtest.h>

#include "EffectsFixture.h"

namespace {

class LabelClockTest : public EffectsFixture {
 protected:
  labelClock* make(const Value& time) {
    auto clock = engine::make<labelClock>(time, 100, 200);
    scene->addChild(clock.get());
    return clock.get();
  }
  // One wall-clock second, then enough frames for the clock to look.
  void second() {
    wall.advance(1);
    run(0.15);
  }
};

TEST_F(LabelClockTest, ShowsTheRestAfterEachChangeOfTheSecond) {
  struct Case {
    Value time;
    std::vector<std::string> shown;  // after the first, second, ... change of the second
  };
  const Case cases[] = {
      {3661, {"01:01:00", "01:00:59", "01:00:58"}},
      {3, {"00:00:02", "00:00:01", "00:00:00", "00:00:00"}},
      {0, {"00:00:00"}},
      {Value("125"), {"00:02:04"}},
      {Value("soon"), {"00:00:00"}},  // not a number: 0
      {Value(), {"00:00:00"}},
      {-20, {"00:00:00"}},
      {90.9, {"00:01:29"}},
      {360000, {"99:59:59"}},
      {3600000, {"999:59:59"}},
  };
  for (const Case& c : cases) {
    labelClock* clock = make(c.time);
    EXPECT_EQ(clock->getString(), "") << "empty until the first change";
    run(0.5);
    EXPECT_EQ(clock->getString(), "") << "same second";
    for (const std::string& s : c.shown) {
      second();
      EXPECT_EQ(clock->getString(), s) << c.time.asString();
    }
    clock->removeFromParent();
  }
}

TEST_F(LabelClockTest, LooksAndPlace) {
  labelClock* clock = make(10);
  EXPECT_EQ(clock->getFontName(), "font/numberfont.ttf");
  EXPECT_FLOAT_EQ(clock->getFontSize(), 24);
  EXPECT_EQ(clock->getTextColor(), (engine::Color4B{255, 0, 0, 255}));
  EXPECT_EQ(clock->getAnchorPoint(), engine::Vec2(0, 0.5f));
  EXPECT_EQ(clock->getPosition(), engine::Vec2(100, 200));
}

TEST_F(LabelClockTest, StopsOneSecondAfterZeroAndUpdateTimeStartsItAgain) {
  labelClock* clock = make(1);
  second();
  EXPECT_EQ(clock->getString(), "00:00:00");
  EXPECT_TRUE(clock->isCounting());
  second();
  EXPECT_EQ(clock->getString(), "00:00:00");
  EXPECT_FALSE(clock->isCounting());
  clock->setString("untouched");
  second();
  EXPECT_EQ(clock->getString(), "untouched") << "stopped: no more looks";

  clock->updateTime(Value("2"));
  EXPECT_TRUE(clock->isCounting());
  run(0.3);
  EXPECT_EQ(clock->getString(), "untouched") << "the restart's own second counts as seen";
  second();
  EXPECT_EQ(clock->getString(), "00:00:01");

  // While counting, a new time takes over at the next change without a second timer.
  clock->updateTime(100);
  second();
  EXPECT_EQ(clock->getString(), "00:01:39");
  second();
  EXPECT_EQ(clock->getString(), "00:01:38");
}

TEST_F(LabelClockTest, ManySecondsAtOnceCountOneAndTimeOffScreenIsNotMadeUp) {
  labelClock* clock = make(100);
  wall.advance(30);  // one long look after 30 s (the program was away)
  run(0.15);
  EXPECT_EQ(clock->getString(), "00:01:39");

  engine::Ref<labelClock> keep(clock);
  clock->removeFromParent(false);
  for (int i = 0; i < 5; ++i) second();  // off screen: the polling waits
  scene->addChild(clock);
  second();
  EXPECT_EQ(clock->getString(), "00:01:38");
  EXPECT_EQ(clock->getRemaining(), 98);

  wall.advance(-5);  // the device time was put back: still a change, still one second
  run(0.15);
  EXPECT_EQ(clock->getRemaining(), 97);
}

}  // namespace
