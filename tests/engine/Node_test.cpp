#include "engine/scene/Node.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Logger.h"
#include "engine/core/ReleasePool.h"
#include "engine/render/NullRenderer.h"
#include "engine/scene/Director.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

namespace {

using namespace engine;

class NodeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Director::instance().reset();
    Logger::setSink([this](LogLevel, std::string_view line) { logLines.emplace_back(line); });
  }
  void TearDown() override {
    Logger::setSink({});
    Director::instance().reset();
  }
  std::vector<std::string> logLines;
};

// Counts live instances, to see when a node is really destroyed.
struct Probe : Node {
  explicit Probe(int* live) : live(live) { ++*live; }
  ~Probe() override { --*live; }
  int* live;
};

TEST_F(NodeTest, RefusesCyclesAndSecondParents) {
  auto a = Node::create(), b = Node::create(), c = Node::create(), other = Node::create();
  ASSERT_TRUE(a->addChild(b.get()));
  ASSERT_TRUE(b->addChild(c.get()));
  struct Case {
    const char* what;
    Node* parent;
    Node* child;
  };
  const Case cases[] = {
      {"itself", a.get(), a.get()},
      {"its parent", b.get(), a.get()},
      {"its grandparent", c.get(), a.get()},
      {"a node that has a parent", other.get(), c.get()},
      {"the same child twice", b.get(), c.get()},
      {"null", a.get(), nullptr},
  };
  for (const auto& k : cases) {
    logLines.clear();
    EXPECT_FALSE(k.parent->addChild(k.child)) << k.what;
    ASSERT_EQ(logLines.size(), 1u) << k.what;
    EXPECT_NE(logLines[0].find("refused"), std::string::npos) << logLines[0];
  }
  EXPECT_EQ(c->getParent(), b.get());
  EXPECT_EQ(a->getParent(), nullptr);
  EXPECT_EQ(b->getChildrenCount(), 1u);
}

TEST_F(NodeTest, FindByTagIsDepthFirstInDrawingOrder) {
  // root
  //  ├─ z=1  x(tag 5) ── deep(tag 7)
  //  ├─ z=-1 y(tag 7)                 drawn first, so its subtree is searched first
  //  └─ z=1  w(tag 5)                 arrives after x at the same z
  auto root = Node::create();
  auto x = Node::create(), y = Node::create(), w = Node::create(), deep = Node::create(),
       yChild = Node::create();
  root->addChild(x.get(), 1, 5);
  root->addChild(y.get(), -1, 7);
  root->addChild(w.get(), 1, 5);
  x->addChild(deep.get(), 0, 7);
  y->addChild(yChild.get(), 0, 9);
  EXPECT_EQ(findByTag(root.get(), 7), y.get());  // z -1 comes before z 1
  EXPECT_EQ(findByTag(root.get(), 5), x.get());  // same z: arrival order
  EXPECT_EQ(findByTag(root.get(), 9), yChild.get());
  EXPECT_EQ(findByTag(x.get(), 7), deep.get());  // inside a subtree
  EXPECT_EQ(findByTag(x.get(), 5), nullptr);     // the root itself is not a candidate
  EXPECT_EQ(findByTag(nullptr, 5), nullptr);
  EXPECT_EQ(root->getChildByTag(7), y.get());
  EXPECT_EQ(root->getChildByTag(9), nullptr);  // direct children only
  // A node before its children: a parent and a child with the same tag give the parent.
  auto p = Node::create(), q = Node::create();
  deep->addChild(p.get(), 0, 11);
  p->addChild(q.get(), -5, 11);
  EXPECT_EQ(findByTag(root.get(), 11), p.get());
  // Reordering changes the search.
  y->setLocalZOrder(2);
  EXPECT_EQ(findByTag(root.get(), 7), deep.get());
}

TEST_F(NodeTest, RemovedNodeLivesUntilThePoolIsDrained) {
  int live = 0;
  auto parent = Node::create();
  WeakRef<Node> weak;
  {
    Ref<Probe> child = make<Probe>(&live);
    weak = child;
    parent->addChild(child.get());
  }
  ReleasePool::drain();
  ASSERT_EQ(live, 1);
  weak.get()->removeFromParent();
  EXPECT_EQ(weak.get()->getParent(), nullptr);  // detached at once
  EXPECT_EQ(parent->getChildrenCount(), 0u);
  EXPECT_EQ(live, 1);  // still alive until the end of the event
  ReleasePool::drain();
  EXPECT_EQ(live, 0);
  EXPECT_EQ(weak.get(), nullptr);
  // A node nobody took goes at the next drain too; one held strongly does not.
  new Probe(&live);
  Ref<Probe> kept = make<Probe>(&live);
  ReleasePool::drain();
  EXPECT_EQ(live, 1);
}

TEST_F(NodeTest, TransformsAndBoxes) {
  auto scene = Scene::create();
  auto parent = Node::create();
  parent->setPosition(100, 50);
  parent->setScale(2);
  scene->addChild(parent.get());
  auto child = Node::create();
  child->setContentSize(Size(10, 20));
  child->setAnchorPoint(Vec2(0.5f, 0.5f));
  child->setPosition(10, 10);
  parent->addChild(child.get());
  // The child's centre sits at (10,10) in the parent, which is (120,70) in the world.
  Vec2 centre = child->convertToWorldSpace(Vec2(5, 10));
  EXPECT_FLOAT_EQ(centre.x, 120);
  EXPECT_FLOAT_EQ(centre.y, 70);
  Vec2 back = child->convertToNodeSpace(Vec2(120, 70));
  EXPECT_NEAR(back.x, 5, 1e-4);
  EXPECT_NEAR(back.y, 10, 1e-4);
  EXPECT_EQ(child->getBoundingBox(), Rect(5, 0, 10, 20));
  EXPECT_EQ(child->getWorldBoundingBox(), Rect(110, 50, 20, 40));
  // Rotating 90 degrees clockwise turns the box on its side about the anchor.
  child->setRotation(90);
  Rect turned = child->getWorldBoundingBox();
  EXPECT_NEAR(turned.getMinX(), 100, 1e-3);
  EXPECT_NEAR(turned.size.width, 40, 1e-3);
  EXPECT_NEAR(turned.size.height, 20, 1e-3);
  child->setRotation(0);
  // With children: the parent has no size of its own; a hidden child does not count.
  auto far = Node::create();
  far->setContentSize(Size(5, 5));
  far->setPosition(200, 0);
  parent->addChild(far.get());
  auto hidden = Node::create();
  hidden->setContentSize(Size(5, 5));
  hidden->setPosition(-500, 0);
  hidden->setVisible(false);
  parent->addChild(hidden.get());
  EXPECT_EQ(parent->getWorldBoundingBoxWithChildren(), Rect(110, 50, 400, 40));
  // A layer is placed by its corner but scales about its centre.
  auto layer = Layer::create();
  layer->setScale(0.5f);
  EXPECT_EQ(layer->getWorldBoundingBox(), Rect(320, 180, 640, 360));
}

TEST_F(NodeTest, VisitDrawsInOrderWithCascades) {
  NullRenderer renderer;
  auto root = LayerColor::create(Color4B{255, 0, 0, 128}, 10, 10);
  auto below = LayerColor::create(Color4B{0, 255, 0, 255}, 1, 1);
  auto above = LayerColor::create(Color4B{0, 0, 255, 255}, 2, 2);
  auto aboveChild = LayerColor::create(Color4B{255, 255, 255, 255}, 3, 3);
  auto hidden = LayerColor::create(Color4B{1, 1, 1, 255}, 4, 4);
  root->addChild(above.get(), 1);
  root->addChild(below.get(), -1);
  root->addChild(hidden.get(), 0);
  hidden->setVisible(false);
  above->addChild(aboveChild.get());
  above->setOpacity(128);
  above->setCascadeOpacityEnabled(false);
  renderer.beginFrame(Viewport{}, Color4B{});
  root->visit(renderer, DrawContext{});
  renderer.endFrame();
  const auto& q = renderer.frameQuads();
  ASSERT_EQ(q.size(), 4u);
  EXPECT_EQ(q[0].size, Size(1, 1));  // z -1 before the parent
  EXPECT_EQ(q[1].size, Size(10, 10));
  EXPECT_EQ(q[2].size, Size(2, 2));
  EXPECT_EQ(q[3].size, Size(3, 3));
  EXPECT_EQ(q[0].color, (Color4B{0, 0, 0, 128}));  // red parent tints green to black, halves opacity
  EXPECT_EQ(q[2].color.a, 64);                     // 128 of its own times the parent's 128
  // `above` passes on no opacity, so its child is opaque; colours still multiply down (red x blue).
  EXPECT_EQ(q[3].color, (Color4B{0, 0, 0, 255}));
  EXPECT_EQ(aboveChild->getDisplayedOpacity(), 255);
  EXPECT_EQ(above->getDisplayedOpacity(), 64);
}

TEST_F(NodeTest, SpriteDrawsItsTextureRect) {
  NullRenderer renderer;
  std::vector<std::uint8_t> pixels(4 * 8 * 4, 255);
  auto texture = renderer.createTextureFromPixels(8, 4, pixels.data());
  auto sprite = Sprite::create();
  sprite->setTexture(texture, Rect(2, 0, 3, 4), true);
  sprite->setFlippedX(true);
  EXPECT_EQ(sprite->getContentSize(), Size(4, 3));  // a rotated frame shows turned back
  renderer.beginFrame(Viewport{}, Color4B{});
  sprite->visit(renderer, DrawContext{});
  ASSERT_EQ(renderer.frameQuads().size(), 1u);
  const Quad& q = renderer.frameQuads()[0];
  EXPECT_EQ(q.texture, texture.get());
  EXPECT_TRUE(q.sourceRotated);
  EXPECT_TRUE(q.flippedX);
  EXPECT_EQ(q.source, Rect(2, 0, 3, 4));
  // A sprite without a resolver keeps its name and draws nothing.
  auto named = Sprite::create("item/1.png");
  EXPECT_EQ(named->getImageName(), "item/1.png");
  EXPECT_EQ(named->getTexture(), nullptr);
}

}  // namespace
