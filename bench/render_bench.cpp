// Drawing speed of the SDL renderer headless (offscreen window, software renderer): a busy frame of
// 2,000 sprites and 300 labels, and the cost of making a label's texture from its pixels.
#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <vector>

#include "engine/app/Application.h"
#include "engine/core/Clock.h"
#include "engine/core/Files.h"
#include "engine/render/SdlWindow.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Text.h"

namespace {

using namespace engine;

std::vector<std::uint8_t> pattern(int w, int h, std::uint32_t seed) {
  std::vector<std::uint8_t> px(static_cast<std::size_t>(w) * h * 4);
  std::mt19937 rng(seed);
  for (std::size_t i = 0; i < px.size(); i += 4) {
    px[i] = static_cast<std::uint8_t>(rng()), px[i + 1] = static_cast<std::uint8_t>(rng());
    px[i + 2] = static_cast<std::uint8_t>(rng()), px[i + 3] = (i / 4) % 3 ? 255 : 0;  // some transparency
  }
  return px;
}

struct Stage {
  std::unique_ptr<Application> app;
  SdlRenderer* renderer = nullptr;
  Ref<Scene> scene;
};

// 2,000 sprites cut from one 256 by 256 sheet (64 by 64 frames) and 300 text labels of the CJK font
// (each keeps a texture of its own, made on its first draw), spread over the design area.
Stage makeStage(bool turned) {
  Stage stage;
  auto window = SdlWindow::createHeadless(1280, 720);
  if (!window) return stage;
  stage.renderer = &window->sdlRenderer();
  stage.app = std::make_unique<Application>(std::move(window), std::make_unique<ManualClock>());
  std::vector<std::uint8_t> sheetPixels = pattern(256, 256, 1);
  std::shared_ptr<Texture> sheet = stage.renderer->createTextureFromPixels(256, 256, sheetPixels.data());
  stage.scene = Scene::create();
  std::mt19937 rng(7);
  std::uniform_real_distribution<float> x(0, 1280), y(0, 720), angle(0, 360);
  for (int i = 0; i < 2000; ++i) {
    Ref<Sprite> s = Sprite::create();
    s->setTexture(sheet, Rect(static_cast<float>(i % 4 * 64), static_cast<float>(i / 4 % 4 * 64), 64, 64));
    s->setPosition(Vec2(x(rng), y(rng)));
    if (turned) s->setRotation(angle(rng));
    stage.scene->addChild(s.get());
  }
  // Run from the build folder (scripts/bench) the fonts are under res/.
  Files::shared().addSearchPath("res/");
  for (int i = 0; i < 300; ++i) {
    Ref<Text> label = Text::create("第" + std::to_string(i + 1) + "名 登录游戏", "font/huakang.ttf", 22);
    label->setPosition(Vec2(x(rng), y(rng)));
    if (turned) label->setRotation(angle(rng));
    stage.scene->addChild(label.get());
  }
  return stage;
}

void drawFrames(benchmark::State& state, bool turned) {
  Stage stage = makeStage(turned);
  if (!stage.app) {
    state.SkipWithError("no offscreen window");
    return;
  }
  Renderer& first = *stage.renderer;  // the labels make their textures in the first frame
  first.beginFrame(Director::instance().getViewport(), Color4B{0, 0, 0, 255});
  stage.scene->visit(first, DrawContext{});
  first.endFrame();
  const std::size_t before = stage.renderer->drawCallCount();
  for (auto _ : state) {
    Renderer& r = *stage.renderer;
    r.beginFrame(Director::instance().getViewport(), Color4B{0, 0, 0, 255});
    stage.scene->visit(r, DrawContext{});
    r.endFrame();
  }
  state.counters["quads/frame"] =
      static_cast<double>(stage.renderer->drawCallCount() - before) / static_cast<double>(state.iterations());
  state.counters["fps"] = benchmark::Counter(1, benchmark::Counter::kIsIterationInvariantRate);
}

void BM_Frame2000Sprites300Labels(benchmark::State& state) {
  drawFrames(state, false);
}
BENCHMARK(BM_Frame2000Sprites300Labels)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_Frame2000Sprites300LabelsTurned(benchmark::State& state) {
  drawFrames(state, true);
}
BENCHMARK(BM_Frame2000Sprites300LabelsTurned)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// A label whose text changed: its texture is made again from the pixels (160 by 28).
void BM_LabelTextureFromPixels(benchmark::State& state) {
  auto window = SdlWindow::createHeadless(64, 64);
  if (!window) {
    state.SkipWithError("no offscreen window");
    return;
  }
  std::vector<std::uint8_t> px = pattern(160, 28, 3);
  for (auto _ : state)
    benchmark::DoNotOptimize(window->sdlRenderer().createTextureFromPixels(160, 28, px.data()));
}
BENCHMARK(BM_LabelTextureFromPixels)->Unit(benchmark::kMicrosecond);

}  // namespace
