/*
 * Renders scenes to images and compares single pixels with the colours that the layout or the fade
 * should give there. Scenes are placed in design units with y going up, while image rows count
 * from the top, so points are converted before they are read. The fade test steps the
 * application's clock by hand, which makes the overlay's strength at each picture repeatable.
 */
#include "engine/render/Screenshot.h"

#include <cmath>

#include "RenderFixture.h"
#include "engine/scene/Director.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"

namespace engine::test {
namespace {

using ScreenshotTest = RenderFixture;

// What a picture shows where no layer covers it.
constexpr Color4B kBlack{0, 0, 0, 255};

// One window size under one policy, with the scale expected from it. FixedWidth divides the
// widths, 640 / 1280 = 0.5, so 480 rows show 960 units of height; FixedHeight divides the heights,
// 800 / 640 = 1.25, so 800 columns show 640 units of width.
struct Mapping {
  Size design;
  ResolutionPolicy policy;
  int windowWidth, windowHeight;
  float scale;  // window pixels per design unit
};

TEST_F(ScreenshotTest, DesignSpaceFillsTheWindowAsThePolicySays) {
  const Mapping cases[] = {
      {{1280, 720}, ResolutionPolicy::FixedWidth, 1280, 720, 1.0f},
      {{1280, 720}, ResolutionPolicy::FixedWidth, 640, 480, 0.5f},  // taller: more height shows
      {{1280, 720}, ResolutionPolicy::FixedWidth, 1920, 1080, 1.5f},
      {{960, 640}, ResolutionPolicy::FixedHeight, 1280, 720, 1.125f},  // the updater in the game window
      {{960, 640}, ResolutionPolicy::FixedHeight, 960, 640, 1.0f},
      {{960, 640}, ResolutionPolicy::FixedHeight, 800, 800, 1.25f},  // narrower: less width shows
  };
  for (const Mapping& m : cases) {
    SCOPED_TRACE(::testing::Message() << m.design.width << "x" << m.design.height << " in " << m.windowWidth
                                      << "x" << m.windowHeight);
    Director& director = app->director();
    director.setDesignResolutionSize(m.design, m.policy);
    Ref<Scene> scene = Scene::create();
    Ref<LayerColor> box = LayerColor::create(Color4B{255, 0, 0, 255}, 200, 100);
    box->setPosition(Vec2(100, 100));
    scene->addChild(box.get());
    // A marker in the top right corner of what the window shows.
    const Size visible(m.windowWidth / m.scale, m.windowHeight / m.scale);
    Ref<LayerColor> corner = LayerColor::create(Color4B{0, 255, 0, 255}, 20, 20);
    corner->setPosition(Vec2(visible.width - 20, visible.height - 20));
    scene->addChild(corner.get());

    Image image = Screenshot::render(renderer(), scene.get(), Size(m.windowWidth, m.windowHeight));
    ASSERT_EQ(image.width, m.windowWidth);
    // Takes a design point to its pixel. In the 640x480 case (200, 150) becomes column 100 and row
    // 480 - 75 = 405. y must be above 0, as 0 would give the row just past the last.
    auto at = [&](float x, float y) {
      return image.at(static_cast<int>(std::floor(x * m.scale)),
                      static_cast<int>(std::floor(m.windowHeight - y * m.scale)));
    };
    // The box covers x 100 to 300 and y 100 to 200. The first two points lie inside it, the next
    // three just outside its left, right and top edges, so a wrong scale or offset shows up.
    EXPECT_TRUE(near(at(200, 150), Color4B{255, 0, 0, 255}));
    EXPECT_TRUE(near(at(105, 105), Color4B{255, 0, 0, 255}));
    EXPECT_TRUE(near(at(90, 150), kBlack));
    EXPECT_TRUE(near(at(310, 150), kBlack));
    EXPECT_TRUE(near(at(200, 210), kBlack));
    EXPECT_TRUE(near(image.at(m.windowWidth - 3, 2), Color4B{0, 255, 0, 255}));
    // Row 30 * scale lies under the 20-unit marker: at scale 0.5 the marker ends at row 10 and
    // this reads row 15.
    EXPECT_TRUE(near(image.at(m.windowWidth - 3, static_cast<int>(30 * m.scale)), kBlack));
    // The director's own window is left as it was.
    EXPECT_EQ(director.getViewport().windowWidth, 1280);
  }
}

TEST_F(ScreenshotTest, TheFadeOverlayShowsBetweenScenesAndThePngMatches) {
  Director& director = app->director();
  Ref<Scene> first = Scene::create();
  first->addChild(LayerColor::create(Color4B{255, 0, 0, 255}).get());
  Ref<Scene> second = Scene::create();
  second->addChild(LayerColor::create(Color4B{0, 0, 255, 255}).get());
  director.runWithScene(first.get());
  app->step(0);
  EXPECT_TRUE(
      near(Screenshot::renderDirector(renderer(), Size(1280, 720)).at(640, 360), Color4B{255, 0, 0, 255}));

  // The change takes one second in all. The steps below look at it after 0.25 s, with the old red
  // scene darkening, after 0.75 s, with the new blue one appearing, and after 1.25 s, when it is
  // over.
  director.replaceScene(second.get(), 1.0, Color3B{0, 0, 0});
  app->step(0);
  app->step(0.25);
  const int overlay = director.transitionOverlayOpacity();
  // The bounds make sure that the overlay is really partway; with none or a full one, the colour
  // check below would say nothing about blending.
  ASSERT_GT(overlay, 60);
  ASSERT_LT(overlay, 200);
  Image fadingOut = Screenshot::renderDirector(renderer(), Size(1280, 720));
  // Black at opacity overlay leaves 255 - overlay of the red, so an overlay of 127 gives 128.
  EXPECT_TRUE(near(fadingOut.at(640, 360),
                   Color4B{static_cast<std::uint8_t>(255 * (255 - overlay) / 255), 0, 0, 255}, 3));

  app->step(0.5);
  const int rest = director.transitionOverlayOpacity();
  const std::string path = ::testing::TempDir() + "fade.png";
  ASSERT_TRUE(Screenshot::capture(renderer(), path, Size(640, 360)));
  Image fadingIn = Screenshot::loadPng(path);
  ASSERT_EQ(fadingIn.width, 640);
  ASSERT_EQ(fadingIn.height, 360);
  EXPECT_TRUE(near(fadingIn.at(320, 180),
                   Color4B{0, 0, static_cast<std::uint8_t>(255 * (255 - rest) / 255), 255}, 3));

  // A window frame draws through the same renderer without disturbing later pictures.
  app->step(0.5);
  EXPECT_TRUE(near(Screenshot::renderDirector(renderer(), Size(64, 36)).at(32, 18), Color4B{0, 0, 255, 255}));
}

TEST_F(ScreenshotTest, NothingToDrawOrNowhereToWriteFails) {
  EXPECT_TRUE(Screenshot::render(renderer(), nullptr, Size(10, 10)).empty());
  Ref<Scene> scene = Scene::create();
  EXPECT_TRUE(Screenshot::render(renderer(), scene.get(), Size(0, 10)).empty());
  EXPECT_FALSE(Screenshot::capture(renderer(), scene.get(), "/nonexistent-folder/x.png", Size(10, 10)));
  // The scene and size are the same as in the capture above, so here the renderer alone is the
  // reason for the empty image.
  NullRenderer headless;
  EXPECT_TRUE(Screenshot::render(headless, scene.get(), Size(10, 10)).empty());
}

}  // namespace
}  // namespace engine::test
