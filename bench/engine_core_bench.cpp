// One frame of the engine core on a busy scene: 5,000 nodes, 1,000 running actions, 1,000 timers;
// and one depth-first search by tag over the same tree.
#include <benchmark/benchmark.h>

#include "engine/app/Application.h"
#include "engine/core/Logger.h"
#include "engine/scene/Actions.h"
#include "engine/scene/Director.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"

namespace {

using namespace engine;

constexpr int kNodes = 5000;
constexpr int kActions = 1000;
constexpr int kTimers = 1000;
constexpr double kFrame = 1.0 / 60.0;

// A tree about as deep and wide as real screens: layers of panels of cells of small parts.
struct BusyScene {
  Application app;
  Ref<Scene> scene = Scene::create();
  std::vector<Node*> nodes;
  long fired = 0;

  BusyScene() {
    app.director().runWithScene(scene.get());
    app.step(0);
    nodes.push_back(scene.get());
    for (int i = 1; i < kNodes; ++i) {
      Node* parent = nodes[(i - 1) / 8];  // eight children a node: five levels
      Ref<Node> n =
          (i % 3 == 0) ? Ref<Node>(LayerColor::create(Color4B{10, 20, 30, 200}, 40, 40)) : Node::create();
      n->setPosition(float(i % 97), float(i % 53));
      n->setContentSize(Size(20, 20));
      parent->addChild(n.get(), i % 5 - 2, i);
      nodes.push_back(n.get());
    }
    for (int i = 0; i < kActions; ++i) {
      Node* n = nodes[1 + (i * 7) % (kNodes - 1)];
      n->runAction(RepeatForever::create(
          Sequence::create(MoveBy::create(0.5, Vec2(10, 0)), MoveBy::create(0.5, Vec2(-10, 0)))));
    }
    for (int i = 0; i < kTimers; ++i) {
      Node* n = nodes[1 + (i * 13) % (kNodes - 1)];
      n->schedule([this](double) { ++fired; }, 0.01 + (i % 10) * 0.01);
    }
  }
};

void BM_FrameUpdate(benchmark::State& state) {
  BusyScene busy;
  Director& d = busy.app.director();
  for (auto _ : state) d.update(kFrame);
  benchmark::DoNotOptimize(busy.fired);
  state.counters["timers_fired_per_frame"] = benchmark::Counter(double(busy.fired) / state.iterations());
}
BENCHMARK(BM_FrameUpdate)->Unit(benchmark::kMicrosecond);

void BM_FrameUpdateAndDraw(benchmark::State& state) {
  BusyScene busy;
  for (auto _ : state) busy.app.step(kFrame);
  state.counters["quads"] = double(busy.app.nullRenderer()->frameQuads().size());
}
BENCHMARK(BM_FrameUpdateAndDraw)->Unit(benchmark::kMicrosecond);

void BM_FindByTag(benchmark::State& state) {
  BusyScene busy;
  // A node deep in the last branch, and a tag that is missing (every node visited).
  const int tag = static_cast<int>(state.range(0));
  for (auto _ : state) benchmark::DoNotOptimize(findByTag(busy.scene.get(), tag));
}
BENCHMARK(BM_FindByTag)->Arg(kNodes - 1)->Arg(-12345)->Unit(benchmark::kMicrosecond);

// A debug line under a console level of Info (the receive buffer's incomplete-frame line, the
// unreadable-body line): it must cost the level check alone, whatever its arguments.
void BM_DebugLineBelowLevel(benchmark::State& state) {
  Logger::setLevel(LogLevel::Info);
  const std::string reason = "unexpected character after the key";
  std::size_t offset = 0;
  for (auto _ : state) {
    ENGINE_LOG_DEBUG("payload unreadable at byte %zu of %zu: %s", offset++, std::size_t{2048}, reason.c_str());
  }
  Logger::setLevel(LogLevel::Debug);
}
BENCHMARK(BM_DebugLineBelowLevel);

// The same call straight through logf, which has to check the level before formatting.
void BM_DebugLogfBelowLevel(benchmark::State& state) {
  Logger::setLevel(LogLevel::Info);
  std::size_t offset = 0;
  for (auto _ : state) logf(LogLevel::Debug, "error 1, not enough for one protocol! %zu", offset++);
  Logger::setLevel(LogLevel::Debug);
}
BENCHMARK(BM_DebugLogfBelowLevel);

// The level check alone.
void BM_LevelCheck(benchmark::State& state) {
  Logger::setLevel(LogLevel::Info);
  for (auto _ : state) benchmark::DoNotOptimize(Logger::level() <= LogLevel::Debug);
  Logger::setLevel(LogLevel::Debug);
}
BENCHMARK(BM_LevelCheck);

}  // namespace
