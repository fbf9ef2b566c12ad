// The window's cost when nothing changes (frames equal to the previous one are neither drawn nor
// shown), the letterbox of a window of another shape, and a window without a display.
#include <SDL.h>

#include <cstdlib>
#include <functional>
#include <optional>

#include "RenderFixture.h"
#include "engine/scene/Director.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/actions/MoveBy.h"

namespace engine::test {
namespace {

class Clip : public Node {
 public:
  explicit Clip(Rect r) : rect(r) {}
  void visit(Renderer& renderer, const DrawContext& parent) override {
    renderer.pushClip(rect);
    Node::visit(renderer, parent);
    renderer.popClip();
  }
  Rect rect;
};

class FrameKeepingTest : public RenderFixture {
 protected:
  void SetUp() override {
    RenderFixture::SetUp();
    scene = Scene::create();
    scene->addChild(LayerColor::create(Color4B{40, 60, 90, 255}).get());
    sprite = Sprite::createWithTexture(renderer().createTextureFromFile(writeQuadrantPng()));
    sprite->setPosition(Vec2(300, 300));
    sprite->setScale(2);
    scene->addChild(sprite.get());
    clip = make<Clip>(Rect(600, 100, 100, 100));
    Ref<LayerColor> clipped = LayerColor::create(Color4B{255, 0, 255, 255}, 300, 300);
    clipped->setPosition(Vec2(550, 50));
    clip->addChild(clipped.get());
    scene->addChild(clip.get());
    app->director().runWithScene(scene.get());
  }

  // One frame of 0.1 s; true when it was drawn (and shown).
  bool drawn() {
    const std::size_t before = renderer().drawCallCount();
    app->step(0.1);
    return !renderer().lastFrameSkipped() && renderer().drawCallCount() > before;
  }

  // What the window shows.
  std::vector<std::uint8_t> windowPixels() {
    SDL_Renderer* sdl = renderer().handle();
    SDL_SetRenderTarget(sdl, nullptr);
    std::vector<std::uint8_t> pixels(1280 * 720 * 4);
    EXPECT_EQ(SDL_RenderReadPixels(sdl, nullptr, SDL_PIXELFORMAT_RGBA32, pixels.data(), 1280 * 4), 0);
    return pixels;
  }

  Ref<Scene> scene;
  Ref<Sprite> sprite;
  Ref<Clip> clip;
};

TEST_F(FrameKeepingTest, AStillFrameIsNotDrawnAgainAndEveryChangeIs) {
  renderer().setSkipUnchangedFrames(true);
  EXPECT_TRUE(drawn());
  EXPECT_FALSE(drawn());
  EXPECT_FALSE(drawn());

  std::vector<std::uint8_t> pixels(8 * 8 * 4, 200);
  auto otherTexture = renderer().createTextureFromPixels(8, 8, pixels.data());
  auto target = renderer().createRenderTarget(16, 16);
  Ref<Sprite> onTarget;
  struct Case {
    const char* what;
    std::function<void()> change;
  };
  const Case cases[] = {
      {"a node moved", [&] { sprite->setPosition(Vec2(301, 300)); }},
      {"a tint", [&] { sprite->setColor(Color3B{255, 0, 0}); }},
      {"an opacity", [&] { sprite->setOpacity(128); }},
      {"another texture of the same size", [&] { sprite->setTexture(otherTexture); }},
      {"a clip moved", [&] { clip->rect.origin.x += 10; }},
      {"a node added", [&] { scene->addChild(LayerColor::create(Color4B{0, 0, 0, 255}, 10, 10).get()); }},
      {"the window was uncovered", [&] { renderer().invalidateFrame(); }},
      {"the window changed size", [&] { app->windowResized(1280, 700); }},
      {"a render target shown", [&] {
         onTarget = Sprite::createWithTexture(target);
         onTarget->setPosition(Vec2(900, 500));
         scene->addChild(onTarget.get());
       }},
      {"the shown render target drawn anew", [&] {
         ASSERT_TRUE(renderer().beginTarget(*target, Color4B{0, 255, 0, 255}));
         renderer().endTarget();
       }},
      {"a timer changed a node", [&] {
         app->director().getScheduler().scheduleOnce([&](double) { sprite->setRotation(10); }, 0.05);
       }},
  };
  for (const Case& c : cases) {
    c.change();
    EXPECT_TRUE(drawn()) << c.what;
    EXPECT_FALSE(drawn()) << c.what << ": still afterwards";
  }

  // A move that lands on the same pixels shows the same picture.
  sprite->setRotation(0);
  EXPECT_TRUE(drawn());
  sprite->setPosition(sprite->getPosition() + Vec2(0, 0.1f));
  EXPECT_FALSE(drawn()) << "a tenth of a pixel";

  // An action draws every frame while it runs, and nothing once it has ended.
  sprite->runAction(MoveBy::create(0.35, Vec2(40, 0)));
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(drawn()) << "frame " << i << " of the action";
  EXPECT_FALSE(drawn());
  EXPECT_GT(renderer().skippedFrameCount(), 0u);
}

TEST_F(FrameKeepingTest, AKeptFrameShowsWhatAFrameDrawnAtOnceShows) {
  sprite->setRotation(30);
  sprite->setGrey(true);
  app->step(0.1);
  const std::vector<std::uint8_t> atOnce = windowPixels();
  renderer().setSkipUnchangedFrames(true);
  ASSERT_TRUE(drawn());
  EXPECT_TRUE(atOnce == windowPixels());
  // A still frame leaves the window as it was, and a screenshot still draws.
  ASSERT_FALSE(drawn());
  EXPECT_TRUE(atOnce == windowPixels());
  Image shot = Screenshot::renderDirector(renderer(), Size(1280, 720));
  EXPECT_TRUE(near(atDesign(shot, 650, 150), Color4B{255, 0, 255, 255}));

  // A small change is drawn only where it was and is; the window then shows what a whole frame shows.
  const struct {
    const char* what;
    std::function<void()> change;
  } changes[] = {
      {"the turned sprite moved", [&] { sprite->setPosition(Vec2(330, 310)); }},
      {"it moved over the clipped layer", [&] { sprite->setPosition(Vec2(610, 150)); }},
      {"the clip grew", [&] { clip->rect.size.width += 30; }},
      {"the sprite turned and faded", [&] {
         sprite->setRotation(75);
         sprite->setOpacity(90);
       }},
  };
  for (const auto& c : changes) {
    c.change();
    const std::size_t partly = renderer().partlyDrawnFrameCount();
    ASSERT_TRUE(drawn()) << c.what;
    EXPECT_EQ(renderer().partlyDrawnFrameCount(), partly + 1) << c.what;
    const std::vector<std::uint8_t> inPart = windowPixels();
    renderer().invalidateFrame();
    ASSERT_TRUE(drawn());
    EXPECT_TRUE(inPart == windowPixels()) << c.what;
  }
}

TEST_F(FrameKeepingTest, AWindowOfAnyShapeShowsTheWholeDesignAreaWithEmptyBands) {
  Director& director = app->director();
  director.setDesignResolutionSize(Size(1280, 720), ResolutionPolicy::ShowAll);
  // A layer much larger than the design area, drawn plainly and through a clip that is larger too.
  Ref<Scene> wide = Scene::create();
  Ref<LayerColor> green = LayerColor::create(Color4B{0, 255, 0, 255}, 3000, 3000);
  green->setPosition(Vec2(-1000, -1000));
  wide->addChild(green.get());
  Ref<Clip> large = make<Clip>(Rect(-500, -500, 900, 900));
  Ref<LayerColor> red = LayerColor::create(Color4B{255, 0, 0, 255}, 3000, 3000);
  red->setPosition(Vec2(-1000, -1000));
  large->addChild(red.get());
  wide->addChild(large.get());
  const Color4B black{0, 0, 0, 255}, greenC{0, 255, 0, 255}, redC{255, 0, 0, 255};
  struct Case {
    int w, h;
    std::vector<std::pair<Vec2, Color4B>> pixels;  // window pixels from the top left
  };
  const Case cases[] = {
      // 1280x500: scale 500/720, the design area 889 wide from x 195.
      {1280, 500, {{{100, 250}, black}, {{1180, 250}, black}, {{200, 490}, redC}, {{700, 10}, greenC},
                   {{1080, 490}, greenC}, {{194, 490}, black}}},
      // 1000x700: scale 1000/1280, the design area 562 high from y 68 (from the bottom).
      {1000, 700, {{{500, 30}, black}, {{500, 680}, black}, {{10, 620}, redC}, {{900, 80}, greenC},
                   {{10, 633}, black}}},
  };
  for (const Case& c : cases) {
    Image image = Screenshot::render(renderer(), wide.get(), Size(static_cast<float>(c.w), static_cast<float>(c.h)));
    ASSERT_FALSE(image.empty());
    Screenshot::savePng(image, ::testing::TempDir() + "letterbox_" + std::to_string(c.w) + "x" +
                                   std::to_string(c.h) + ".png");
    for (const auto& [at, colour] : c.pixels)
      EXPECT_TRUE(near(image.at(static_cast<int>(at.x), static_cast<int>(at.y)), colour))
          << c.w << "x" << c.h << " at " << at.x << "," << at.y;
  }
}

// Puts an environment variable back as it was.
struct SavedVariable {
  explicit SavedVariable(const char* n) : name(n) {
    if (const char* v = std::getenv(n)) value = v;
    unsetenv(n);
  }
  ~SavedVariable() {
    if (value) setenv(name, value->c_str(), 1);
  }
  const char* name;
  std::optional<std::string> value;
};

TEST(SdlWindowWithoutDisplay, IsNoWindowAndSaysWhy) {
  ASSERT_FALSE(SDL_WasInit(SDL_INIT_VIDEO)) << "another window is open";
  SavedVariable driver("SDL_VIDEODRIVER"), x("DISPLAY"), wayland("WAYLAND_DISPLAY");
  std::string whyNot;
  EXPECT_EQ(SdlWindow::create(SdlWindow::Options{}, &whyNot), nullptr);
  EXPECT_NE(whyNot.find("no display"), std::string::npos) << whyNot;
  EXPECT_FALSE(SDL_WasInit(SDL_INIT_VIDEO));
}

}  // namespace
}  // namespace engine::test
