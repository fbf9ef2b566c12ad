// A headless application drawing through the real SDL window backend (offscreen driver, software
// renderer), plus helpers to make small test images.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

#include "engine/app/Application.h"
#include "engine/core/Clock.h"
#include "engine/render/Screenshot.h"
#include "engine/render/SdlWindow.h"
#include "engine/res/ImageResolver.h"

namespace engine::test {

class RenderFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    auto made = SdlWindow::createHeadless(1280, 720);
    ASSERT_TRUE(made) << "no offscreen window";
    window = made.get();
    app = std::make_unique<Application>(std::move(made), std::make_unique<ManualClock>());
  }
  void TearDown() override {
    if (resolverInUse) {
      ImageResolver::shared().clear();
      ImageResolver::shared().setRenderer(nullptr);
      resolverInUse = false;
    }
    app.reset();
  }

  SdlRenderer& renderer() { return window->sdlRenderer(); }

  // Screens load their images by name: this points the image resolver at the window's renderer for
  // the test (and takes it back in TearDown), as the client does at start.
  void useImageResolver() {
    ImageResolver::shared().clear();
    ImageResolver::shared().setRenderer(&renderer());
    ImageResolver::shared().installForSprites();
    resolverInUse = true;
  }

  // Draws the running scene into a PNG in the test's temporary folder, so that it can be looked at,
  // and gives its path.
  std::string saveScreenshot(const std::string& name) {
    const std::string path = ::testing::TempDir() + name;
    EXPECT_TRUE(Screenshot::capture(renderer(), path, {1280, 720}));
    std::printf("screenshot: %s\n", path.c_str());
    return path;
  }

  // A 40x40 PNG of four 20x20 quadrants: red top left, green top right, blue bottom left, white
  // bottom right.
  // Written into `folder` (ending in '/'); the full path is returned.
  std::string writeQuadrantPng(const std::string& name = "quadrants.png",
                               const std::string& folder = ::testing::TempDir()) {
    Image image;
    image.width = image.height = 40;
    image.rgba.resize(40 * 40 * 4);
    for (int y = 0; y < 40; ++y)
      for (int x = 0; x < 40; ++x) {
        Color4B c = y < 20 ? (x < 20 ? kRed : kGreen) : (x < 20 ? kBlue : kWhite);
        std::uint8_t* p = &image.rgba[(y * 40 + x) * 4];
        p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
      }
    std::string path = folder + name;
    EXPECT_TRUE(Screenshot::savePng(image, path));
    return path;
  }

  // The pixel of a 1280x720 picture at a design point (design and window coincide at that size).
  static Color4B atDesign(const Image& image, float x, float y) {
    return image.at(static_cast<int>(x), static_cast<int>(image.height - y));
  }

  static constexpr Color4B kRed{255, 0, 0, 255};
  static constexpr Color4B kGreen{0, 255, 0, 255};
  static constexpr Color4B kBlue{0, 0, 255, 255};
  static constexpr Color4B kWhite{255, 255, 255, 255};

  SdlWindow* window = nullptr;
  std::unique_ptr<Application> app;
  bool resolverInUse = false;
};

// Colours compared with a tolerance for filtering and blending.
inline ::testing::AssertionResult near(Color4B actual, Color4B expected, int tolerance = 6) {
  auto off = [&](int a, int b) { return a - b > tolerance || b - a > tolerance; };
  if (off(actual.r, expected.r) || off(actual.g, expected.g) || off(actual.b, expected.b) ||
      off(actual.a, expected.a))
    return ::testing::AssertionFailure()
           << "got (" << int(actual.r) << "," << int(actual.g) << "," << int(actual.b) << "," << int(actual.a)
           << ") want (" << int(expected.r) << "," << int(expected.g) << "," << int(expected.b) << ","
           << int(expected.a) << ")";
  return ::testing::AssertionSuccess();
}

}  // namespace engine::test
