/*
 * Runs the engine's actions on nodes and compares what they did with values worked out by hand. A
 * test starts an action with runAction, moves time on with app.step, then reads the node or the
 * notes its callbacks left. Results therefore depend on the seconds passed to step, including how
 * they are split into frames. The tests share a fixture whose scene is already running, because an
 * action on a node outside the running scene waits.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/app/Application.h"
#include "engine/scene/Actions.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

namespace {

using namespace engine;

class ActionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    scene = Scene::create();
    app.director().runWithScene(scene.get());
    // A scene takes the stage with the next frame, so a frame of no length makes it the running
    // one before the node joins it.
    app.step(0);
    node = Node::create();
    scene->addChild(node.get());
  }
  // Declared first and so destroyed last, after node and scene have dropped their references.
  Application app;
  Ref<Scene> scene;
  Ref<Node> node;
};

TEST_F(ActionTest, IntervalActionsAtHalfAndEnd) {
  // make builds the action and read picks the one value it changes; half and end are that value
  // after 0.5 and 1 second.
  struct Case {
    const char* what;
    std::function<Ref<Action>()> make;
    std::function<float(Node&)> read;
    float half, end;
  };
  // RotateTo 270 goes from 0 to -90, the shorter turn to the same angle. At half time with rate 2,
  // EaseIn has covered 0.5 * 0.5 = 0.25 of the way and EaseOut 1 - 0.25 = 0.75. Spawn adds x and
  // opacity: the move is done at 10 while the fade is at about 128, then only the 10 is left.
  const Case cases[] = {
      {"MoveTo", [] { return MoveTo::create(1, Vec2(100, 0)); }, [](Node& n) { return n.getPositionX(); }, 50,
       100},
      {"MoveBy", [] { return MoveBy::create(1, Vec2(0, -40)); }, [](Node& n) { return n.getPositionY(); },
       -20, -40},
      {"ScaleTo", [] { return ScaleTo::create(1, 3); }, [](Node& n) { return n.getScaleY(); }, 2, 3},
      {"RotateTo short way", [] { return RotateTo::create(1, 270); }, [](Node& n) { return n.getRotation(); },
       -45, -90},
      {"RotateBy", [] { return RotateBy::create(1, 720); }, [](Node& n) { return n.getRotation(); }, 360,
       720},
      {"FadeOut", [] { return FadeOut::create(1); }, [](Node& n) { return float(n.getOpacity()); }, 128, 0},
      {"TintTo",
       [] {
         return TintTo::create(1, Color3B{255, 0, 55});
       },
       [](Node& n) { return float(n.getColor().b); }, 155, 55},
      {"EaseIn rate 2", [] { return EaseIn::create(MoveTo::create(1, Vec2(100, 0)), 2); },
       [](Node& n) { return n.getPositionX(); }, 25, 100},
      {"EaseOut rate 2", [] { return EaseOut::create(MoveTo::create(1, Vec2(100, 0)), 2); },
       [](Node& n) { return n.getPositionX(); }, 75, 100},
      {"EaseInOut rate 2", [] { return EaseInOut::create(MoveTo::create(1, Vec2(100, 0)), 2); },
       [](Node& n) { return n.getPositionX(); }, 50, 100},
      {"Spawn takes the longest",
       [] { return Spawn::create(MoveTo::create(0.5, Vec2(10, 0)), FadeTo::create(1, 0)); },
       [](Node& n) { return n.getPositionX() + n.getOpacity(); }, 10 + 128, 10},
      {"Repeat twice", [] { return Repeat::create(MoveBy::create(0.5, Vec2(10, 0)), 2); },
       [](Node& n) { return n.getPositionX(); }, 10, 20},
  };
  for (const auto& c : cases) {
    auto n = Node::create();
    scene->addChild(n.get());
    n->runAction(c.make());
    app.step(0.5);
    // The wide tolerance allows for opacity being a whole number: half of 255 is 127.5, expected
    // here as 128.
    EXPECT_NEAR(c.read(*n), c.half, 0.6) << c.what;
    app.step(0.5);
    EXPECT_NEAR(c.read(*n), c.end, 0.01) << c.what;
    EXPECT_EQ(n->getNumberOfRunningActions(), 0u) << c.what;
    app.step(0.5);
    EXPECT_NEAR(c.read(*n), c.end, 0.01) << c.what << " (stays)";
  }
}

TEST_F(ActionTest, SequenceRunsInTurnAndInstantsFireInOneFrame) {
  std::vector<std::string> got;
  auto note = [&](const char* s) { return CallFunc::create([&got, s] { got.push_back(s); }); };
  node->runAction(Sequence::create(note("a"), note("b"), DelayTime::create(1), note("c"),
                                   MoveTo::create(1, Vec2(8, 0)), note("d")));
  app.step(0.1);
  EXPECT_EQ(got, (std::vector<std::string>{"a", "b"}));
  // The clock is at 1.1: the delay ended at 1.0 and the 0.1 left over goes to the move, giving 8 *
  // 0.1 = 0.8.
  app.step(1.0);  // past the delay: c, then the move has begun
  EXPECT_EQ(got, (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_NEAR(node->getPositionX(), 0.8, 1e-3);
  app.step(5.0);  // a long frame finishes everything
  EXPECT_EQ(got, (std::vector<std::string>{"a", "b", "c", "d"}));
  EXPECT_FLOAT_EQ(node->getPositionX(), 8);
}

TEST_F(ActionTest, RepeatForeverKeepsItsRhythm) {
  int ticks = 0;
  node->runAction(
      RepeatForever::create(Sequence::create(DelayTime::create(1), CallFunc::create([&] { ++ticks; }))));
  // Ten frames of 0.25 make 2.5 seconds and two ticks; the next 0.5 completes the third second.
  // Time left over in a round must carry into the next one.
  for (int i = 0; i < 10; ++i) app.step(0.25);
  EXPECT_EQ(ticks, 2);
  app.step(0.5);
  EXPECT_EQ(ticks, 3);
  EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
}

TEST_F(ActionTest, OrbitYTurnsThroughEdgeOnToMirrored) {
  node->setScale(0.8f);
  // The angle is 45 degrees at 0.1, 90 at 0.2 and 180 at 0.4, and scaleX follows 0.8 times its
  // cosine while scaleY stays.
  node->runAction(Sequence::create(OrbitY::create(0.2, 0, 90), OrbitY::create(0.2, 90, 180)));
  app.step(0.1);
  EXPECT_NEAR(node->getScaleX(), 0.8 * std::cos(M_PI / 4), 1e-4);
  app.step(0.1);
  EXPECT_NEAR(node->getScaleX(), 0, 1e-5);
  app.step(0.2);
  EXPECT_NEAR(node->getScaleX(), -0.8, 1e-4);  // edge-on start: the natural scale comes from scaleY
  EXPECT_FLOAT_EQ(node->getScaleY(), 0.8f);
}

TEST_F(ActionTest, StoppingByHandleTagOrAllAndDyingWithTheNode) {
  ActionId move = node->runAction(MoveTo::create(1, Vec2(100, 0)));
  auto tagged = FadeOut::create(1);
  tagged->setTag(7);
  node->runAction(tagged);
  node->runAction(ScaleTo::create(1, 2));
  EXPECT_EQ(node->getActionByTag(7), tagged.get());
  EXPECT_FALSE(node->runAction(tagged).valid());  // already running
  app.step(0.5);
  node->stopAction(move);
  node->stopActionByTag(7);
  // Only the scaling still runs, reaching 1 + 0.75 = 1.75; the stopped move and fade keep their
  // half-way values.
  app.step(0.25);
  EXPECT_FLOAT_EQ(node->getPositionX(), 50);
  EXPECT_EQ(node->getOpacity(), 128);
  EXPECT_NEAR(node->getScale(), 1.75, 1e-4);
  node->stopAllActions();
  EXPECT_EQ(node->getNumberOfRunningActions(), 0u);

  // A removed node's actions stop; one not yet in the scene waits until it enters.
  int calls = 0;
  node->runAction(Sequence::create(DelayTime::create(1), CallFunc::create([&] { ++calls; })));
  node->removeFromParent();
  app.step(2);
  EXPECT_EQ(calls, 0);
  auto waiting = Node::create();
  waiting->runAction(MoveTo::create(1, Vec2(10, 0)));
  app.step(5);
  EXPECT_FLOAT_EQ(waiting->getPositionX(), 0);
  // The five seconds off the scene do not count, so half a second from here gives half of the
  // move.
  scene->addChild(waiting.get());
  app.step(0.5);
  EXPECT_FLOAT_EQ(waiting->getPositionX(), 5);
}

TEST_F(ActionTest, FadeOutThenRemoveSelfDestroysAfterTheFrame) {
  WeakRef<Node> weak(node);
  node->runAction(
      Sequence::create(FadeOut::create(1), RemoveSelf::create(), CallFunc::create([] { FAIL(); })));
  // Leaves the scene as the node's owner, so RemoveSelf can end its life; the callback after it
  // must never run.
  node.reset();
  app.step(0.5);
  ASSERT_NE(weak.get(), nullptr);
  app.step(0.6);
  EXPECT_EQ(weak.get(), nullptr);
  EXPECT_EQ(scene->getChildrenCount(), 0u);
}

}  // namespace
