// What the updater shows while it downloads, drawn through the real window backend (offscreen).
#include <gtest/gtest.h>

#include <algorithm>

#include "LauncherFixture.h"
#include "engine/render/Screenshot.h"
#include "engine/render/SdlWindow.h"
#include "engine/ui/Text.h"

namespace {

using Route = testsupport::HttpTestServer::Route;

class LauncherScreenTest : public LauncherFixture {
 public:
  void SetUp() override {
    LauncherFixture::SetUp();
    app.reset();  // one application at a time
    auto window = engine::SdlWindow::createHeadless(960, 640);
    ASSERT_TRUE(window) << "no offscreen window";
    app = std::make_unique<engine::Application>(std::move(window), std::make_unique<engine::ManualClock>());
    // The program runs in the folder that holds res/, as the run command starts it.
    if (const char* res = std::getenv("CLIENT_RES_DIR")) {
      engine::Files::shared().addSearchPath(fs::path(res).parent_path().string() + "/");
    }
  }

  static int spread(engine::Color4B c) { return std::max({c.r, c.g, c.b}) - std::min({c.r, c.g, c.b}); }
};

TEST_F(LauncherScreenTest, HalfwayTheLowerHalfOfTheLogoIsInColourAndTheUpperHalfGrey) {
  serve("2.0.0", {{"a.bin", std::string(1000, 'a')}, {"b.bin", std::string(1000, 'b')}});
  server->setRoute("/udp/b.bin", Route::stallAfterHeaders(1000));
  startUpdater();
  for (int i = 0; i < 400; ++i) {
    LauncherScene* s = scene();
    if (s && s->progressLabel() && s->progressLabel()->getString() == "50%") break;
    app->step(0.05);
  }
  ASSERT_TRUE(scene()->progressLabel());
  ASSERT_EQ(scene()->progressLabel()->getString(), "50%");

  engine::Image shot = engine::Screenshot::renderDirector(app->renderer(), engine::Size(960, 640));
  ASSERT_FALSE(shot.empty());
  auto at = [&](float x, float y) { return shot.at(static_cast<int>(x), static_cast<int>(shot.height - y)); };
  // The logo (240 by 160) stands on the centre line; its lower half is filled.
  EXPECT_GT(spread(at(450, 350)), 60);
  EXPECT_LT(spread(at(450, 450)), 12);
  EXPECT_GT(at(450, 450).r, 40);
  // White text on the status line and on the percentage line.
  auto brightIn = [&](float y) {
    int bright = 0;
    for (int x = 380; x < 580; ++x)
      for (int dy = -8; dy <= 8; ++dy) bright += at(static_cast<float>(x), y + dy).g > 200 ? 1 : 0;
    return bright;
  };
  EXPECT_GT(brightIn(260), 20);
  EXPECT_GT(brightIn(300), 5);
  engine::Screenshot::savePng(shot, ::testing::TempDir() + "launcher_halfway.png");
}

}  // namespace
