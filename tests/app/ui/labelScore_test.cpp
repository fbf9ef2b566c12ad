/*
 * Checks a banner that counts from an old score to a new one in ticks of 0.05 s, then plays its
 * ending and removes itself. Tests create it through make, which puts it into the scene, and drive
 * it frame by frame. The text is collected after each tick, so step size, remainder and final
 * value can be compared as plain strings.
 */
#include "app/ui/labelScore.h"

#include <gtest/gtest.h>

#include "EffectsFixture.h"
#include "app/common/constants.h"
#include "engine/layout/Timeline.h"

namespace {

class LabelScoreTest : public EffectsFixture {
 protected:
  labelScore* make(std::int64_t from, std::int64_t to) {
    auto banner = engine::make<labelScore>(from, to);
    scene->addChild(banner.get(), ZORDER_EFFECT, 9999);
    return banner.get();
  }
  // What the label shows after each 0.05 s tick until the counting ends.
  static std::vector<std::string> ticks(labelScore* banner, engine::Application& app) {
    // The first entry is the text after one tick; the starting text, such as "1000(0)", has to be
    // read before this call.
    std::vector<std::string> shown;
    // The limit of 200 ticks ends the loop even if the counting never does.
    for (int i = 0; i < 200 && banner->isCounting(); ++i) {
      app.step(0.05);
      shown.push_back(banner->getLabel()->getString());
    }
    return shown;
  }
  // The label reports a colour with alpha, so the three-part constants are widened to opaque
  // before comparing.
  static engine::Color4B rgb(engine::Color3B c) { return {c.r, c.g, c.b, 255}; }
};

// The step is a sixtieth of the difference, rounded, but at least 1 in size: 120 / 60 gives 2, 101
// / 60 gives 2, and -10 / 60 becomes -1. Equal scores count as a rise. A step that would pass the
// target lands on it instead: from 1100 with 1 left, the next text is "1101". Rising remainders
// carry a plus sign even at 0, falling ones end in "(0)".
TEST_F(LabelScoreTest, StepsRemaindersAndColours) {
  struct Case {
    std::int64_t from, to, step;
    engine::Color3B colour;
    std::vector<std::string> first;  // the first ticks
    std::vector<std::string> last;   // the last ticks, the final one the new score alone
  };
  const Case cases[] = {
      {1000, 1000, 1, COLOR_GREEN_3B, {"1000"}, {"1000"}},
      {1000, 1120, 2, COLOR_GREEN_3B, {"1002(+118)", "1004(+116)"}, {"1118(+2)", "1120(+0)", "1120"}},
      {1000, 1101, 2, COLOR_GREEN_3B, {"1002(+99)"}, {"1098(+3)", "1100(+1)", "1101"}},
      {1000, 990, -1, COLOR_RED_3B, {"999(-9)", "998(-8)"}, {"991(-1)", "990(0)", "990"}},
      {1000, 1030, 1, COLOR_GREEN_3B, {"1001(+29)"}, {"1030(+0)", "1030"}},  // 0.5 rounds up to 1
      {1000, 1090, 2, COLOR_GREEN_3B, {"1002(+88)"}, {"1090(+0)", "1090"}},  // 1.5 rounds up to 2
      {5000, 2000, -50, COLOR_RED_3B, {"4950(-2950)"}, {"2000(0)", "2000"}},
      {0, 1, 1, COLOR_GREEN_3B, {"1(+0)"}, {"1"}},
  };
  for (const Case& c : cases) {
    labelScore* banner = make(c.from, c.to);
    const std::string where = std::to_string(c.from) + " -> " + std::to_string(c.to);
    EXPECT_EQ(banner->getStep(), c.step) << where;
    EXPECT_EQ(banner->getLabel()->getString(), std::to_string(c.from) + "(0)") << where;
    EXPECT_EQ(banner->getLabel()->getTextColor(), rgb(c.colour)) << where;
    const std::vector<std::string> shown = ticks(banner, app);
    // Must hold before the next two lines, which build iterators that many entries from either
    // end.
    ASSERT_GE(shown.size(), std::max(c.first.size(), c.last.size())) << where;
    EXPECT_EQ(std::vector<std::string>(shown.begin(), shown.begin() + c.first.size()), c.first) << where;
    EXPECT_EQ(std::vector<std::string>(shown.end() - c.last.size(), shown.end()), c.last) << where;
    EXPECT_LE(shown.size(), 62u) << where << ": about sixty steps whatever the difference";
    banner->removeFromParent();
  }
}

TEST_F(LabelScoreTest, TheBannerSitsOnTheLeftAboveTheMiddle) {
  labelScore* banner = make(10, 20);
  EXPECT_EQ(banner->getPanel()->getPosition(), engine::Vec2(84, 360 + 250));
  EXPECT_EQ(banner->getLabel()->getParent(), banner->getPanel());
  EXPECT_EQ(banner->getLabel()->getPosition(), engine::Vec2(150, 35));
  EXPECT_EQ(banner->getLabel()->getAnchorPoint(), engine::Vec2(0, 0.5f));
  EXPECT_FLOAT_EQ(banner->getLabel()->getFontSize(), 38);
  EXPECT_EQ(banner->getLabel()->getFontName(), "font/numberfont.ttf");
}

TEST_F(LabelScoreTest, AtTheEndThePanelPlaysDropsItsGlintStaysFadesAndGoes) {
  // Equal scores finish on the first tick, so a single step reaches the ending.
  labelScore* banner = make(1000, 1000);
  engine::Timeline* timeline = engine::Timeline::of(banner->getPanel());
  ASSERT_NE(banner->getPanel()->getChildByTag(labelScore::ARROW_TAG), nullptr);
  EXPECT_FALSE(timeline->isPlaying());
  app.step(0.05);
  EXPECT_FALSE(banner->isCounting());
  EXPECT_TRUE(timeline->isPlaying());
  EXPECT_EQ(banner->getPanel()->getChildByTag(labelScore::ARROW_TAG), nullptr);

  // Times run on from the first tick: still opaque after 0.9 s, partly faded after 1.5 s, and gone
  // from the scene after 2.1 s.
  run(0.9);
  EXPECT_EQ(banner->getOpacity(), 255);
  run(0.6);
  EXPECT_GT(banner->getOpacity(), 0);
  EXPECT_LT(banner->getOpacity(), 255);
  run(0.6);
  EXPECT_EQ(scene->getChildByTag(9999), nullptr);
}

TEST_F(LabelScoreTest, ExtremeScoresDoNotOverflow) {
  // The plain difference of these two values doesn't fit in 64 signed bits. The final text shows
  // that the new score is held to 1000000000000000 before the counting.
  labelScore* banner = make(INT64_MIN, INT64_MAX);
  const std::vector<std::string> shown = ticks(banner, app);
  EXPECT_LE(shown.size(), 62u);
  EXPECT_EQ(shown.back(), "1000000000000000");
}

}  // namespace
