// A bag page of item cells: what a redraw of 32 equipment cells costs (each redraw replaces every
// cell's glow and spark), and what a frame costs while they glow.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "app/common/ParseScriptData.h"
#include "app/ui/itemCell.h"
#include "engine/app/Application.h"
#include "engine/core/Logger.h"
#include "engine/core/ReleasePool.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/res/ImageResolver.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

namespace {

struct Bag {
  Bag() {
    engine::Logger::setLevel(engine::LogLevel::Error);
    engine::ImageResolver::shared().installForSprites();
    itemCell::loadSheets();
    scene = engine::Scene::create();
    app.director().runWithScene(scene.get());
    app.step(0);
    for (int i = 0; i < 32; ++i) {
      engine::Ref<engine::Node> cell = engine::LayoutLoader::createNode("game_scene/common/itemCell.csb");
      cell->setPosition(40 + (i % 8) * 150.0f, 40 + (i / 8) * 150.0f);
      scene->addChild(cell.get());
      cells.push_back(cell.get());
      // Levels 0 to 47 spread over the bag: two thirds glow, a third also spark.
      records.push_back(*parsePayloadRecord("{ItemID=" + std::to_string(1000 + i) + ",ImageIdx=" +
                                            std::to_string(11 + i % 4) + ",bordercolor=" + std::to_string(1 + i % 7) +
                                            ",type=2,level=" + std::to_string(i * 3 % 48) +
                                            ",particle={value=" + std::to_string(i * 3) + ",max_value=100}}"));
    }
  }
  void redraw() {
    for (std::size_t i = 0; i < cells.size(); ++i) itemCell::fill(cells[i], records[i]);
    engine::ReleasePool::drain();
  }
  engine::Application app;
  engine::Ref<engine::Scene> scene;
  std::vector<engine::Node*> cells;
  std::vector<Value> records;
};

void BM_RedrawBagOf32(benchmark::State& state) {
  Bag bag;
  for (auto _ : state) bag.redraw();
  state.SetItemsProcessed(state.iterations() * 32);
}
BENCHMARK(BM_RedrawBagOf32)->Unit(benchmark::kMicrosecond);

void BM_FrameOfAGlowingBag(benchmark::State& state) {
  Bag bag;
  bag.redraw();
  for (int i = 0; i < 120; ++i) bag.app.step(1.0 / 60);  // the glows fill up
  for (auto _ : state) bag.app.step(1.0 / 60);
}
BENCHMARK(BM_FrameOfAGlowingBag)->Unit(benchmark::kMicrosecond);

}  // namespace
