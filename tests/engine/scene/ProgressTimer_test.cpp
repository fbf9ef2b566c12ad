#include "engine/scene/ProgressTimer.h"

#include <gtest/gtest.h>

#include <cmath>

#include "RunningSceneFixture.h"
#include "engine/render/NullRenderer.h"
#include "engine/scene/ProgressFromTo.h"

namespace {

using namespace engine;

float area(const std::vector<Vec2>& p) {
  float a = 0;
  for (std::size_t i = 0; i < p.size(); ++i) a += p[i].x * p[(i + 1) % p.size()].y - p[(i + 1) % p.size()].x * p[i].y;
  return a / 2;
}

void expectNearRect(const Rect& a, const Rect& b) {
  EXPECT_NEAR(a.origin.x, b.origin.x, 1e-3);
  EXPECT_NEAR(a.origin.y, b.origin.y, 1e-3);
  EXPECT_NEAR(a.size.width, b.size.width, 1e-3);
  EXPECT_NEAR(a.size.height, b.size.height, 1e-3);
}

bool shows(const ProgressTimer& t, Vec2 point) {
  for (const auto& p : t.shownPolygons()) {
    bool inside = true;
    for (std::size_t i = 0; i < p.size(); ++i) {
      Vec2 a = p[i], b = p[(i + 1) % p.size()];
      if ((b.x - a.x) * (point.y - a.y) - (b.y - a.y) * (point.x - a.x) < 0) inside = false;
    }
    if (inside) return true;
  }
  return false;
}

float shownArea(const ProgressTimer& t) {
  float a = 0;
  for (const auto& p : t.shownPolygons()) a += area(p);
  return a;
}

class ProgressTimerTest : public enginetest::RunningSceneFixture {
 protected:
  Ref<ProgressTimer> timer(float w, float h) {
    Ref<Sprite> s = Sprite::createWithTexture(std::make_shared<Texture>(static_cast<int>(w), static_cast<int>(h)));
    return ProgressTimer::create(s);
  }
  // Draws the timer alone and gives the quads.
  std::vector<Quad> drawn(ProgressTimer& t) {
    NullRenderer r;
    r.beginFrame(Viewport{}, Color4B{});
    t.draw(r, DrawContext{});
    r.endFrame();
    return r.frameQuads();
  }
};

TEST_F(ProgressTimerTest, RadialSweepsClockwiseFromTwelve) {
  Ref<ProgressTimer> t = timer(100, 100);
  struct Case {
    float percent;
    float area;
    Vec2 last;  // the point the sweep has just passed
  };
  const Case cases[] = {
      {0, 0, {-1, -1}},       {12.5f, 1250, {60, 95}},  {25, 2500, {90, 90}},   {37.5f, 3750, {95, 40}},
      {50, 5000, {90, 10}},   {62.5f, 6250, {40, 5}},   {75, 7500, {10, 40}},   {100, 10000, {10, 90}},
  };
  for (const auto& c : cases) {
    t->setPercentage(c.percent);
    EXPECT_NEAR(shownArea(*t), c.area, 0.5) << c.percent;
    if (c.percent > 0) {
      EXPECT_TRUE(shows(*t, c.last)) << c.percent;
    }
    if (c.percent < 100) {
      EXPECT_FALSE(shows(*t, Vec2(10, 90))) << c.percent;  // just before twelve
    }
    // The quads cover the same area (strips are exact for straight edges) and stay inside the image.
    float quadArea = 0;
    for (const Quad& q : drawn(*t)) {
      quadArea += q.size.width * q.size.height;
      EXPECT_GE(q.transform.tx, -1e-3);
      EXPECT_LE(q.transform.tx + q.size.width, 100 + 1e-3);
      EXPECT_GE(q.source.origin.x, -1e-3);
      EXPECT_LE(q.source.origin.y + q.source.size.height, 100 + 1e-3);
    }
    EXPECT_NEAR(quadArea, c.area, c.area * 0.01 + 0.5) << c.percent;
  }
  // At a quarter the top-right quadrant alone is shown, as one quad whose source is the image's
  // top-right quarter (the texture's rows run from the top).
  t->setPercentage(25);
  auto quads = drawn(*t);
  ASSERT_EQ(quads.size(), 1u);
  EXPECT_EQ(quads[0].source, Rect(50, 0, 50, 50));
  EXPECT_EQ(quads[0].size, Size(50, 50));
  // Reversed, a quarter is the top-left quadrant.
  t->setReverseDirection(true);
  auto polys = t->shownPolygons();
  ASSERT_EQ(polys.size(), 1u);
  for (Vec2 p : polys[0]) {
    EXPECT_LE(p.x, 50);
    EXPECT_GE(p.y, 50);
  }
  // Out-of-range percentages are brought inside.
  t->setPercentage(250);
  EXPECT_EQ(t->getPercentage(), 100);
  t->setPercentage(NAN);
  EXPECT_EQ(t->getPercentage(), 0);
}

TEST_F(ProgressTimerTest, BarGrowsOutOfItsMidpoint) {
  Ref<ProgressTimer> t = timer(200, 100);
  t->setType(ProgressTimer::Type::Bar);
  struct Case {
    Vec2 midpoint, rate;
    float percent;
    Rect shown;
  };
  const Case cases[] = {
      {{0, 0}, {0, 1}, 30, {0, 0, 200, 30}},      // bottom to top (the updater's logo)
      {{0, 0}, {1, 0}, 25, {0, 0, 50, 100}},      // left to right
      {{1, 0}, {1, 0}, 25, {150, 0, 50, 100}},    // right to left
      {{0.5f, 0.5f}, {1, 1}, 50, {50, 25, 100, 50}},  // from the centre out
      {{0, 0}, {0, 1}, 0, {0, 0, 0, 0}},
  };
  for (const auto& c : cases) {
    t->setMidpoint(c.midpoint);
    t->setBarChangeRate(c.rate);
    t->setPercentage(c.percent);
    auto quads = drawn(*t);
    if (c.shown.size.width == 0) {
      EXPECT_TRUE(quads.empty());
      continue;
    }
    ASSERT_EQ(quads.size(), 1u);
    expectNearRect(Rect(quads[0].transform.tx, quads[0].transform.ty, quads[0].size.width, quads[0].size.height),
                   c.shown);
    // The source is the same part of the image, counted from the top.
    expectNearRect(quads[0].source, Rect(c.shown.origin.x, 100 - c.shown.getMaxY(), c.shown.size.width,
                                         c.shown.size.height));
  }
}

TEST_F(ProgressTimerTest, SweepActionRunsToTheEndAndTheOverlayRemovesItself) {
  // The cooldown overlay of a skill button: 6 seconds from 50 % on, gone at 100 %.
  Ref<ProgressTimer> t = timer(80, 80);
  t->getSprite()->setGrey(true);
  scene->addChild(t.get());
  WeakRef<ProgressTimer> weak(t);
  t->runAction(ProgressFromTo::create(3, 50, 100, true));
  t.reset();
  frame(1.5);
  ASSERT_NE(weak.get(), nullptr);
  EXPECT_NEAR(weak.get()->getPercentage(), 75, 1e-3);
  NullRenderer r;
  Director::instance().drawScene(r);
  ASSERT_FALSE(r.frameQuads().empty());
  EXPECT_TRUE(r.frameQuads()[0].grey);  // the sprite's grey filter carries over
  frame(1.5);
  frame(0);
  EXPECT_EQ(weak.get(), nullptr);
}

}  // namespace
