#include "engine/scene/RenderTexture.h"

#include <gtest/gtest.h>

#include "RunningSceneFixture.h"
#include "engine/render/NullRenderer.h"
#include "engine/scene/LayerColor.h"

namespace {

using namespace engine;

class RenderTextureTest : public enginetest::RunningSceneFixture {};

// Records what is drawn where: into the frame or into a target.
class RecordingRenderer : public NullRenderer {
 public:
  struct Draw {
    bool intoTarget;
    Quad quad;
  };
  bool beginTarget(Texture& t, Color4B clear) override {
    if (!NullRenderer::beginTarget(t, clear)) return false;
    open = true;
    clears.push_back(clear);
    return true;
  }
  void endTarget() override {
    NullRenderer::endTarget();
    open = false;
  }
  void drawQuad(const Quad& q) override {
    NullRenderer::drawQuad(q);
    draws.push_back({open, q});
  }
  std::vector<Draw> draws;
  std::vector<Color4B> clears;
  bool open = false;
};

TEST_F(RenderTextureTest, TutorialMaskCutsAHoleIntoADarkTarget) {
  Size win = Director::instance().getWinSize();
  Ref<RenderTexture> mask = RenderTexture::create(static_cast<int>(win.width), static_cast<int>(win.height));
  mask->setClearColor(Color4B{0, 0, 0, 153});
  Ref<Sprite> hole = Sprite::createWithTexture(std::make_shared<Texture>(10, 10));
  hole->setBlendMode(BlendMode::Erase);
  hole->setScale(12, 6);  // the target's size
  hole->setPosition(400, 300);
  mask->addContent(hole.get());
  mask->addContent(hole.get());  // once is enough
  scene->addChild(mask.get());

  RecordingRenderer r;
  Director::instance().drawScene(r);
  ASSERT_EQ(r.clears.size(), 1u);
  EXPECT_EQ(r.clears[0], (Color4B{0, 0, 0, 153}));
  ASSERT_EQ(r.draws.size(), 2u);
  // First the hole into the target, in target space, erasing...
  EXPECT_TRUE(r.draws[0].intoTarget);
  EXPECT_EQ(r.draws[0].quad.blend, BlendMode::Erase);
  Rect holeBox = r.draws[0].quad.transform.apply(Rect(0, 0, 10, 10));
  EXPECT_EQ(holeBox, Rect(340, 270, 120, 60));
  // ...then the target over the screen.
  EXPECT_FALSE(r.draws[1].intoTarget);
  EXPECT_EQ(r.draws[1].quad.texture, mask->getTexture().get());
  EXPECT_EQ(r.draws[1].quad.size, win);
  EXPECT_EQ(r.frameQuads().size(), 1u);
  // The content is not a child: it is not drawn on screen by itself.
  EXPECT_EQ(hole->getParent(), nullptr);

  // Every frame draws it again into the same target.
  std::shared_ptr<Texture> first = mask->getTexture();
  Director::instance().drawScene(r);
  EXPECT_EQ(r.clears.size(), 2u);
  EXPECT_EQ(mask->getTexture(), first);
}

TEST_F(RenderTextureTest, TargetsDoNotNestAndUnmakeableTargetsAreSkipped) {
  Ref<RenderTexture> outer = RenderTexture::create(64, 64);
  Ref<RenderTexture> inner = RenderTexture::create(32, 32);
  inner->addContent(LayerColor::create(Color4B{255, 0, 0, 255}, 8, 8).get());
  outer->addContent(inner.get());
  scene->addChild(outer.get());
  RecordingRenderer r;
  Director::instance().drawScene(r);
  // The inner target cannot open inside the outer one; it is still drawn (into the outer target).
  EXPECT_EQ(r.clears.size(), 1u);
  EXPECT_TRUE(logged("a target is already open"));
  EXPECT_EQ(r.frameQuads().size(), 1u);

  Ref<RenderTexture> empty = RenderTexture::create(0, 0);
  scene->addChild(empty.get());
  logLines.clear();
  Director::instance().drawScene(r);
  EXPECT_EQ(r.frameQuads().size(), 1u);  // nothing of a zero-sized target
}

}  // namespace
