// Memory under a flood of tips: 10,000 tips in one second (100 frames of 0.01 s, 100 tips a frame),
// drawn by the SDL renderer into an offscreen window (software renderer), then 4 s more for the last
// ones to fade. Prints the resident memory before, at the peak and after, and the most tips alive at
// once. A tip that enters beyond tipLayer::MAX_SHOWN replaces the oldest, so the peak stays flat.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/ui/tipLayer.h"
#include "engine/app/Application.h"
#include "engine/core/Clock.h"
#include "engine/core/Logger.h"
#include "engine/core/ReleasePool.h"
#include "engine/render/SdlWindow.h"
#include "engine/res/ImageResolver.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

namespace {

using namespace engine;

double residentMb() {
  long pages = 0, resident = 0;
  if (FILE* f = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(f);
  }
  return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

void BM_TipFlood(benchmark::State& state) {
  Logger::setLevel(LogLevel::Error);
  auto window = SdlWindow::createHeadless(1280, 720);
  if (!window) {
    state.SkipWithError("no offscreen window");
    return;
  }
  Application app(std::move(window), std::make_unique<ManualClock>());
  ImageResolver::shared().installForSprites();
  double before = 0, peak = 0, after = 0;
  std::size_t mostAlive = 0;
  for (auto _ : state) {
    Ref<Scene> scene = Scene::create();
    app.director().runWithScene(scene.get());
    app.step(0);
    before = residentMb();
    std::vector<WeakRef<tipLayer>> tips;
    const auto alive = [&] {
      std::size_t n = 0;
      for (const auto& t : tips) n += t.get() != nullptr;
      return n;
    };
    for (int frame = 0; frame < 100; ++frame) {
      for (int i = 0; i < 100; ++i) {
        auto tip = make<tipLayer>("[color=FFD700]获得[/color]金锭 x" + std::to_string(frame * 100 + i) +
                                  "，请前往背包查看");
        tips.emplace_back(tip.get());
        scene->addChild(tip.get());
      }
      app.step(0.01);
      mostAlive = std::max(mostAlive, alive());
      peak = std::max(peak, residentMb());
    }
    for (int frame = 0; frame < 400; ++frame) app.step(0.01);
    ReleasePool::drain();
    after = residentMb();
    if (alive() != 0) state.SkipWithError("tips were left alive");
  }
  state.counters["rss_before_MB"] = before;
  state.counters["rss_peak_MB"] = peak;
  state.counters["rss_after_MB"] = after;
  state.counters["most_tips_alive"] = static_cast<double>(mostAlive);
}
BENCHMARK(BM_TipFlood)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
