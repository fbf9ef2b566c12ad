#include "engine/layout/Timeline.h"

#include <gtest/gtest.h>

#include "../scene/RunningSceneFixture.h"
#include "engine/layout/LayoutFile.h"
#include "engine/layout/LayoutLoader.h"

namespace {

using namespace engine;
using json = nlohmann::json;

// A box that slides 60 points right over one second (frames 0 to 60), hides from frame 30 to 45,
// fades in over the first half; "in" is frames 0 to 30 and "out" 30 to 60.
const char* kSliding = R"({
  "node": {"kind": "Node", "children": [
    {"kind": "Node", "tag": 5, "frames": {
      "position": [{"frame": 0, "value": [0, 0]}, {"frame": 60, "value": [60, 0]}],
      "visible": [{"frame": 0, "value": true}, {"frame": 30, "value": false}, {"frame": 45, "value": true}],
      "opacity": [{"frame": 0, "value": 0}, {"frame": 30, "value": 255, "tween": false}],
      "scale": [{"frame": 0, "value": 1}, {"frame": 60, "value": [3, 2]}]
    }}
  ]},
  "timeline": {"duration": 60, "animations": [{"name": "in", "start": 0, "end": 30},
                                              {"name": "out", "start": 30, "end": 60}]}
})";

class TimelineTest : public enginetest::RunningSceneFixture {
 protected:
  void SetUp() override {
    RunningSceneFixture::SetUp();
    root = LayoutLoader::createNodeFromBytes(LayoutFile::encode(json::parse(kSliding)), "sliding.csb");
    box = root->getChildByTag(5);
    timeline = Timeline::of(root.get());
    ASSERT_NE(box, nullptr);
    ASSERT_NE(timeline, nullptr);
    timeline->setFinishedCallback([this] { ++finished; });
  }
  Ref<Node> root;
  Node* box = nullptr;
  Timeline* timeline = nullptr;
  int finished = 0;
};

TEST_F(TimelineTest, PlaysOnceOnTheEngineClockAndStopsOnTheLastFrame) {
  scene->addChild(root.get());
  EXPECT_EQ(box->getPosition(), Vec2(0, 0));  // nothing moves before it is played
  run(0.5);
  EXPECT_EQ(box->getPosition(), Vec2(0, 0));

  timeline->gotoFrameAndPlay(0, false);
  EXPECT_EQ(box->getOpacity(), 0);  // the first frame shows at once
  run(0.25);                        // frame 15
  EXPECT_NEAR(box->getPositionX(), 15, 1e-3);
  EXPECT_NEAR(box->getScaleX(), 1.5, 1e-3);
  EXPECT_NEAR(box->getScaleY(), 1.25, 1e-3);
  EXPECT_EQ(box->getOpacity(), 128);  // halfway from 0 to 255
  EXPECT_TRUE(box->isVisible());
  run(0.25 + 1.0 / 60);  // frame 31: a jump without tween, and hidden
  EXPECT_EQ(box->getOpacity(), 255);
  EXPECT_FALSE(box->isVisible());
  run(0.5);  // past the end
  EXPECT_NEAR(box->getPositionX(), 60, 1e-3);
  EXPECT_TRUE(box->isVisible());
  EXPECT_FALSE(timeline->isPlaying());
  EXPECT_EQ(finished, 1);
  run(1);
  EXPECT_EQ(finished, 1);
  EXPECT_NEAR(box->getPositionX(), 60, 1e-3);
}

TEST_F(TimelineTest, LoopsRoundAndReportsEachRound) {
  scene->addChild(root.get());
  ASSERT_TRUE(timeline->play("in", true));
  run(0.25);
  EXPECT_NEAR(box->getPositionX(), 15, 1e-3);
  run(0.25);  // the end of the range: round again
  EXPECT_EQ(finished, 1);
  run(0.25);
  EXPECT_NEAR(box->getPositionX(), 15, 1e-3);
  run(0.5);
  EXPECT_EQ(finished, 2);  // rounds end at 0.5 s and 1 s
  EXPECT_TRUE(timeline->isPlaying());

  EXPECT_FALSE(timeline->play("missing", false));
  EXPECT_TRUE(logged("no animation named missing"));
  EXPECT_TRUE(timeline->isPlaying());  // an unknown name changes nothing

  timeline->gotoFrameAndPause(45);
  EXPECT_NEAR(box->getPositionX(), 45, 1e-3);
  run(0.5);
  EXPECT_NEAR(box->getPositionX(), 45, 1e-3);
}

TEST_F(TimelineTest, WaitsOffScreenAndEndsWithItsLayout) {
  timeline->gotoFrameAndPlay(30, false);
  run(1);  // the layout is not on screen: its timeline waits
  EXPECT_NEAR(box->getPositionX(), 30, 1e-3);
  scene->addChild(root.get());
  // The finished callback may remove the layout that holds the timeline.
  timeline->setFinishedCallback([this] {
    ++finished;
    root->removeFromParent();
    root.reset();
  });
  WeakRef<Node> weakBox(box);
  run(0.6);
  EXPECT_EQ(finished, 1);
  EXPECT_EQ(weakBox.get(), nullptr);
}

TEST_F(TimelineTest, RangesOutsideTheTimelineAreBroughtInside) {
  scene->addChild(root.get());
  timeline->gotoFrameAndPlay(-20, 500, false);
  EXPECT_EQ(timeline->getStartFrame(), 0);
  EXPECT_EQ(timeline->getEndFrame(), 60);
  // An empty timeline (a layout without one) finishes at its first step.
  Ref<Timeline> empty = Timeline::create();
  int done = 0;
  empty->setFinishedCallback([&] { ++done; });
  scene->runAction(empty);
  empty->gotoFrameAndPlay(0, false);
  frame(1.0 / 60);
  EXPECT_EQ(done, 1);
}

}  // namespace
