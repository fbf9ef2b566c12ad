#include "engine/render/SdlRenderer.h"

#include <SDL.h>

#include <cmath>

#include "RenderFixture.h"
#include "engine/scene/Director.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

namespace engine::test {
namespace {

// A node that clips its children to a world rectangle, as a scrolling list does.
class ClipNode : public Node {
 public:
  explicit ClipNode(Rect r) : rect(r) {}
  void visit(Renderer& renderer, const DrawContext& parent) override {
    renderer.pushClip(rect);
    Node::visit(renderer, parent);
    renderer.popClip();
  }

 private:
  Rect rect;
};

constexpr Color4B kBackground{40, 60, 90, 255};

class SdlRendererTest : public RenderFixture {
 protected:
  Ref<Sprite> quadrantSprite(Vec2 at) {
    Ref<Sprite> sprite = Sprite::createWithTexture(renderer().createTextureFromFile(writeQuadrantPng()));
    sprite->setScale(2.5f);  // 100 by 100, centred on `at`
    sprite->setPosition(at);
    return sprite;
  }
  // Colours of the four quadrants of a 100-unit sprite centred on `c`: top left, top right, bottom
  // left, bottom right. Each is looked at next to the centre and next to its outer corner, so an
  // image squeezed or shifted by a pixel shows.
  void expectQuadrants(const Image& image, Vec2 c, Color4B tl, Color4B tr, Color4B bl, Color4B br) {
    for (float d : {5.0f, 46.0f}) {
      EXPECT_TRUE(near(atDesign(image, c.x - d, c.y + d), tl))
          << "top left at " << c.x << "," << c.y << " " << d;
      EXPECT_TRUE(near(atDesign(image, c.x + d - 1, c.y + d), tr))
          << "top right at " << c.x << "," << c.y << " " << d;
      EXPECT_TRUE(near(atDesign(image, c.x - d, c.y - d + 1), bl))
          << "bottom left at " << c.x << "," << c.y << " " << d;
      EXPECT_TRUE(near(atDesign(image, c.x + d - 1, c.y - d + 1), br))
          << "bottom right at " << c.x << "," << c.y << " " << d;
    }
  }
};

TEST_F(SdlRendererTest, SpritesKeepYUpAndHonourFlipsRotationTintAndGrey) {
  Ref<Scene> scene = Scene::create();
  scene->addChild(LayerColor::create(kBackground).get());

  Ref<Sprite> plain = quadrantSprite({100, 600});
  Ref<Sprite> flippedX = quadrantSprite({250, 600});
  flippedX->setFlippedX(true);
  Ref<Sprite> flippedY = quadrantSprite({400, 600});
  flippedY->setFlippedY(true);
  Ref<Sprite> turned = quadrantSprite({550, 600});
  turned->setRotation(90);  // clockwise: the top left corner goes to the top right
  Ref<Sprite> tinted = quadrantSprite({700, 600});
  tinted->setColor(Color3B{255, 255, 0});
  Ref<Sprite> grey = quadrantSprite({850, 600});
  grey->setGrey(true);
  Ref<Sprite> faded = quadrantSprite({1000, 600});
  faded->setOpacity(128);
  // A sheet frame stored turned 90 degrees clockwise shows turned back: the sheet's top right corner
  // is the image's top left.
  Ref<Sprite> fromSheet = quadrantSprite({1150, 600});
  fromSheet->setTexture(fromSheet->getTexture(), Rect(0, 0, 40, 40), true);
  Ref<Sprite> turnedBack = quadrantSprite({100, 450});
  turnedBack->setRotation(270);
  Ref<Sprite> sheetTurned = quadrantSprite({250, 450});
  sheetTurned->setTexture(sheetTurned->getTexture(), Rect(0, 0, 40, 40), true);
  sheetTurned->setRotation(90);
  Ref<Sprite> mirrored = quadrantSprite({400, 450});
  mirrored->setScaleX(-2.5f);  // a negative scale mirrors like a flip...
  Ref<Sprite> mirroredBack = quadrantSprite({550, 450});
  mirroredBack->setScaleX(-2.5f);
  mirroredBack->setFlippedX(true);  // ...and the two cancel
  Ref<Sprite> mirroredTurned = quadrantSprite({700, 450});
  mirroredTurned->setScaleX(-2.5f);
  mirroredTurned->setRotation(90);
  Ref<Sprite> slanted = quadrantSprite({850, 450});
  slanted->setRotation(45);
  scene->addChild(mirroredTurned.get());
  scene->addChild(slanted.get());
  scene->addChild(mirrored.get());
  scene->addChild(mirroredBack.get());
  scene->addChild(turnedBack.get());
  scene->addChild(sheetTurned.get());
  for (Sprite* s : {plain.get(), flippedX.get(), flippedY.get(), turned.get(), tinted.get(), grey.get(),
                    faded.get(), fromSheet.get()})
    scene->addChild(s);

  Image image = Screenshot::render(renderer(), scene.get(), Size(1280, 720));
  ASSERT_FALSE(image.empty());
  Screenshot::savePng(image, ::testing::TempDir() + "render_sprites.png");  // to look at by eye
  expectQuadrants(image, {100, 600}, kRed, kGreen, kBlue, kWhite);
  expectQuadrants(image, {250, 600}, kGreen, kRed, kWhite, kBlue);
  expectQuadrants(image, {400, 600}, kBlue, kWhite, kRed, kGreen);
  expectQuadrants(image, {550, 600}, kBlue, kRed, kWhite, kGreen);
  expectQuadrants(image, {700, 600}, kRed, kGreen, Color4B{0, 0, 0, 255}, Color4B{255, 255, 0, 255});
  expectQuadrants(image, {850, 600}, Color4B{76, 76, 76, 255}, Color4B{149, 149, 149, 255},
                  Color4B{28, 28, 28, 255}, Color4B{255, 255, 255, 255});
  auto half = [](Color4B c) {
    return Color4B{static_cast<std::uint8_t>((c.r * 128 + kBackground.r * 127) / 255),
                   static_cast<std::uint8_t>((c.g * 128 + kBackground.g * 127) / 255),
                   static_cast<std::uint8_t>((c.b * 128 + kBackground.b * 127) / 255), 255};
  };
  expectQuadrants(image, {1000, 600}, half(kRed), half(kGreen), half(kBlue), half(kWhite));
  expectQuadrants(image, {1150, 600}, kGreen, kWhite, kRed, kBlue);
  expectQuadrants(image, {100, 450}, kGreen, kWhite, kRed, kBlue);
  expectQuadrants(image, {250, 450}, kRed, kGreen, kBlue, kWhite);
  expectQuadrants(image, {400, 450}, kGreen, kRed, kWhite, kBlue);
  expectQuadrants(image, {550, 450}, kRed, kGreen, kBlue, kWhite);
  expectQuadrants(image, {700, 450}, kWhite, kGreen, kBlue, kRed);
  // Turned by 45 degrees the quadrants' centres lie straight above, right of, left of and below the
  // middle.
  EXPECT_TRUE(near(atDesign(image, 850, 480), kRed));
  EXPECT_TRUE(near(atDesign(image, 880, 450), kGreen));
  EXPECT_TRUE(near(atDesign(image, 820, 450), kBlue));
  EXPECT_TRUE(near(atDesign(image, 850, 420), kWhite));
  EXPECT_TRUE(near(atDesign(image, 850 + 40, 450 + 40), kBackground));  // the unturned corner
  // Outside every sprite the background shows.
  EXPECT_TRUE(near(atDesign(image, 175, 600), kBackground));
  EXPECT_TRUE(near(atDesign(image, 100, 400), kBackground));
}

TEST_F(SdlRendererTest, SolidQuadsRotateBlendAndClip) {
  Ref<Scene> scene = Scene::create();
  scene->addChild(LayerColor::create(kBackground).get());
  // A square of 100 centred on (300, 300), turned 45 degrees: a diamond.
  Ref<LayerColor> diamond = LayerColor::create(Color4B{255, 128, 0, 255}, 100, 100);
  diamond->setIgnoreAnchorPointForPosition(false);
  diamond->setAnchorPoint(Vec2(0.5f, 0.5f));
  diamond->setPosition(Vec2(300, 300));
  diamond->setRotation(45);
  scene->addChild(diamond.get());
  // Additive: adds to what is below.
  Ref<LayerColor> glow = LayerColor::create(Color4B{100, 100, 100, 255}, 100, 100);
  glow->setPosition(Vec2(500, 250));
  glow->setBlendMode(BlendMode::Additive);
  scene->addChild(glow.get());
  // Clipped: a large magenta square of which only (900..1000, 100..200) shows.
  Ref<ClipNode> clip = make<ClipNode>(Rect(900, 100, 100, 100));
  Ref<LayerColor> big = LayerColor::create(Color4B{255, 0, 255, 255}, 300, 300);
  big->setPosition(Vec2(850, 50));
  clip->addChild(big.get());
  scene->addChild(clip.get());
  // Nested clips intersect; an empty intersection shows nothing.
  Ref<ClipNode> outer = make<ClipNode>(Rect(1100, 100, 50, 50));
  Ref<ClipNode> inner = make<ClipNode>(Rect(1200, 100, 50, 50));
  Ref<LayerColor> hidden = LayerColor::create(Color4B{255, 255, 255, 255}, 200, 200);
  hidden->setPosition(Vec2(1050, 50));
  inner->addChild(hidden.get());
  outer->addChild(inner.get());
  scene->addChild(outer.get());

  Image image = Screenshot::render(renderer(), scene.get(), Size(1280, 720));
  ASSERT_FALSE(image.empty());
  Screenshot::savePng(image, ::testing::TempDir() + "render_quads.png");
  const Color4B orange{255, 128, 0, 255};
  EXPECT_TRUE(near(atDesign(image, 300, 300), orange));
  EXPECT_TRUE(near(atDesign(image, 300, 365), orange));       // beyond the unturned square's top edge
  EXPECT_TRUE(near(atDesign(image, 345, 345), kBackground));  // the unturned square's corner
  EXPECT_TRUE(near(atDesign(image, 550, 300), Color4B{140, 160, 190, 255}));
  EXPECT_TRUE(near(atDesign(image, 950, 150), Color4B{255, 0, 255, 255}));
  EXPECT_TRUE(near(atDesign(image, 880, 150), kBackground));
  EXPECT_TRUE(near(atDesign(image, 950, 230), kBackground));
  EXPECT_TRUE(near(atDesign(image, 1125, 125), kBackground));
  EXPECT_TRUE(near(atDesign(image, 1225, 125), kBackground));
  EXPECT_EQ(renderer().clipDepth(), 0u);
}

TEST_F(SdlRendererTest, EraseCutsAHoleInARenderTargetThatDrawsUpright) {
  std::shared_ptr<Texture> mask = renderer().createRenderTarget(100, 100);
  ASSERT_TRUE(mask);
  ASSERT_TRUE(renderer().beginTarget(*mask, Color4B{0, 0, 0, 200}));
  EXPECT_FALSE(renderer().beginTarget(*mask, Color4B{}));  // targets do not nest
  Quad hole;
  hole.transform = AffineTransform::translation(10, 60);  // the top left of the target, y up
  hole.size = Size(30, 30);
  hole.blend = BlendMode::Erase;
  renderer().drawQuad(hole);
  // A textured cut takes away what the image covers: here only its left, opaque half.
  const std::uint8_t halfPixels[] = {255, 255, 255, 255, 255, 255, 255, 0};
  std::shared_ptr<Texture> half = renderer().createTextureFromPixels(2, 1, halfPixels);
  Quad shaped;
  shaped.transform = AffineTransform::translation(60, 10);
  shaped.size = Size(30, 30);
  shaped.texture = half.get();
  shaped.blend = BlendMode::Erase;
  renderer().drawQuad(shaped);
  renderer().endTarget();

  std::vector<std::uint8_t> pixels = renderer().readPixels(*mask);
  ASSERT_EQ(pixels.size(), 100u * 100u * 4u);
  EXPECT_EQ(pixels[(25 * 100 + 25) * 4 + 3], 0);    // in the hole: row 25 from the top
  EXPECT_EQ(pixels[(75 * 100 + 25) * 4 + 3], 200);  // below it
  EXPECT_EQ(pixels[(75 * 100 + 65) * 4 + 3], 0);    // the shaped cut's opaque half
  EXPECT_EQ(pixels[(75 * 100 + 85) * 4 + 3], 200);  // its transparent half cuts nothing

  Ref<Scene> scene = Scene::create();
  scene->addChild(LayerColor::create(Color4B{255, 255, 255, 255}).get());
  Ref<Sprite> shown = Sprite::createWithTexture(mask);
  shown->setAnchorPoint(Vec2(0, 0));
  shown->setPosition(Vec2(200, 200));
  scene->addChild(shown.get());
  Image image = Screenshot::render(renderer(), scene.get(), Size(1280, 720));
  EXPECT_TRUE(near(atDesign(image, 225, 275), kWhite));                    // the hole, top left
  EXPECT_TRUE(near(atDesign(image, 225, 225), Color4B{55, 55, 55, 255}));  // the dark mask
}

TEST_F(SdlRendererTest, FileTexturesAreSharedWhileHeldAndFreedWithTheirLastOwner) {
  const std::string path = writeQuadrantPng("shared.png");
  std::shared_ptr<Texture> first = renderer().createTextureFromFile(path);
  ASSERT_TRUE(first);
  EXPECT_EQ(first->width(), 40);
  EXPECT_EQ(renderer().createTextureFromFile(path), first);
  EXPECT_TRUE(renderer().isTextureCached(path));
  first.reset();
  EXPECT_FALSE(renderer().isTextureCached(path));
  EXPECT_EQ(renderer().cachedTextureCount(), 0u);

  EXPECT_EQ(renderer().createTextureFromFile(::testing::TempDir() + "missing.png"), nullptr);
  const std::uint8_t px[4] = {1, 2, 3, 4};
  EXPECT_EQ(renderer().createTextureFromPixels(0, 1, px), nullptr);
  EXPECT_EQ(renderer().createTextureFromPixels(1, 1, nullptr), nullptr);
  EXPECT_EQ(renderer().createTextureFromPixels(100000, 1, px), nullptr);
  EXPECT_EQ(renderer().createRenderTarget(-1, 5), nullptr);
  // Pixel textures are distinct each time: their owner caches them.
  EXPECT_NE(renderer().createTextureFromPixels(1, 1, px), renderer().createTextureFromPixels(1, 1, px));
}

TEST_F(SdlRendererTest, TexturesMayOutliveTheirRenderer) {
  std::shared_ptr<Texture> kept =
      renderer().createTextureFromPixels(2, 2, std::vector<std::uint8_t>(16, 255).data());
  ASSERT_TRUE(kept);
  app.reset();   // the window and its renderer go first
  kept.reset();  // must not touch the destroyed renderer
}

TEST_F(SdlRendererTest, BrokenQuadsAndForeignTexturesDrawNothingAndAFrameEndsTheOpenTarget) {
  Texture foreign(4, 4);
  Quad quad;
  quad.size = Size(50, 50);
  quad.texture = &foreign;
  Viewport viewport = Director::instance().getViewport();
  renderer().beginFrame(viewport, Color4B{0, 0, 0, 255});
  const std::size_t before = renderer().drawCallCount();
  renderer().drawQuad(quad);
  Quad broken;
  broken.size = Size(10, 10);
  broken.transform.a = std::nanf("");
  renderer().drawQuad(broken);
  broken.transform = AffineTransform{1e9f, 3e8f, -3e8f, 1e9f, 0, 0};
  renderer().drawQuad(broken);
  EXPECT_EQ(renderer().drawCallCount(), before);
  // Far out but sound: drawn, cut to the window.
  Quad large;
  large.size = Size(1, 1);
  large.transform = AffineTransform{4e6f, 3e6f, -3e6f, 4e6f, 640, 360};
  renderer().drawQuad(large);
  EXPECT_EQ(renderer().drawCallCount(), before + 1);
  std::shared_ptr<Texture> target = renderer().createRenderTarget(8, 8);
  EXPECT_FALSE(renderer().beginTarget(foreign, Color4B{}));
  ASSERT_TRUE(renderer().beginTarget(*target, Color4B{}));
  renderer().endFrame();
  renderer().beginFrame(viewport, Color4B{0, 0, 0, 255});
  EXPECT_TRUE(renderer().beginTarget(*target, Color4B{}));
  renderer().endTarget();
  renderer().endFrame();
}

}  // namespace
}  // namespace engine::test
