// The dispatch walk: 100,000 messages handed to the current scene and 200 registered layers, none of
// which takes the message (the usual case: a handler looks at the id and returns). Reported as the
// cost per layer per message ("per_layer_msg", seconds), the figure that grows with every open screen.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "app/common/baseScene.h"
#include "app/common/net.h"
#include "engine/core/Logger.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "framework/mvc/AppBase.h"

namespace {

constexpr int kLayers = 200;
constexpr int kMessages = 100000;

class quietScene : public baseScene {
 public:
  void onRecive(int msg, const std::string&) override { seen += msg; }
  long long seen = 0;
};

class quietLayer : public engine::Layer, public netListener {
 public:
  explicit quietLayer(int id) : id(id) {}
  bool onRecive(int msg, const std::string&) override {
    // What a screen does with a message that is not its own.
    if (msg == id) ++hits;
    return false;
  }
  int id;
  long long hits = 0;
};

void walk(benchmark::State& state, engine::LogLevel level) {
  engine::Logger::setSink([](engine::LogLevel, std::string_view) {});
  engine::Director::instance().reset();
  auto shell = std::make_unique<AppBase>();
  shell->registerScene(
      "scene", [](const std::any&) { return engine::Ref<engine::Scene>(engine::make<quietScene>()); });
  shell->enterScene("scene");
  net& conn = net::getInstance();
  conn.resetForTesting();
  std::vector<engine::Ref<quietLayer>> layers;
  for (int i = 0; i < kLayers; ++i) {
    layers.push_back(engine::make<quietLayer>(-1 - i));
    conn.addLayerEventListener(layers.back().get());
  }
  engine::Logger::setLevel(level);
  const std::string body = "{Result=1,ItemID=12345678,Count=3}";
  for (auto _ : state) {
    for (int m = 0; m < kMessages; ++m) conn.dispatchMessage(1000 + (m & 63), body);
  }
  if (conn.layerCount() != static_cast<std::size_t>(kLayers)) state.SkipWithError("layers lost");
  const double visits = static_cast<double>(state.iterations()) * kLayers * kMessages;
  state.counters["per_layer_msg"] =
      benchmark::Counter(visits, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kMessages);
  engine::Logger::setLevel(engine::LogLevel::Debug);
  conn.resetForTesting();
  layers.clear();
  shell.reset();
  engine::Director::instance().reset();
  engine::Logger::setSink({});
}

// The console drops the connection's dispatch lines (a release console).
void BM_WalkOver200Layers(benchmark::State& state) {
  walk(state, engine::LogLevel::Warn);
}
// The game's own level: one dispatch line per message is formatted (and thrown away here).
void BM_WalkOver200LayersWithDispatchLines(benchmark::State& state) {
  walk(state, engine::LogLevel::Info);
}

BENCHMARK(BM_WalkOver200Layers)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WalkOver200LayersWithDispatchLines)->Unit(benchmark::kMillisecond);

}  // namespace
