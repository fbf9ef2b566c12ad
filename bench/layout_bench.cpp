// Loading a screen-sized layout: 300 nodes (panels, sprites, texts, buttons and item cells, as a bag
// or an equipment screen has), from the bytes of the file and from the file through the search paths.
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <string>

#include "engine/core/Files.h"
#include "engine/core/Logger.h"
#include "engine/core/ReleasePool.h"
#include "engine/layout/LayoutFile.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/scene/Director.h"
#include "engine/scene/Sprite.h"

namespace {

using json = nlohmann::json;

// Counts the given node itself plus its whole subtree by recursion, so a leaf gives 1. The pointer
// is read at once, so it must not be null.
int countNodes(const engine::Node* n) {
  int count = 1;
  for (const auto& c : n->getChildren()) count += countNodes(c.get());
  return count;
}

// Panels, each with a title, a button and item cells (a cell node holding its icon sprite), until
// the tree has 300 nodes.
json screenOf300(bool widgets) {
  // The running count starts at 1 for this root. A full panel adds 27: itself, two parts, and
  // twelve cells of two nodes each. Eleven panels bring the count to 298; the twelfth adds itself
  // and its two parts but no cells, ending at 301.
  json root = {{"kind", "Node"}, {"name", "screen"}, {"size", {1280, 720}}, {"children", json::array()}};
  int tag = 1000;
  int nodes = 1;
  for (int p = 0; p < 20 && nodes < 300; ++p) {
    json panel = {{"kind", widgets ? "Widget" : "Node"}, {"tag", tag++}, {"position", {40 + p * 10, 30 + p * 5}},
                  {"size", {600, 400}}, {"children", json::array()}};
    ++nodes;
    // Only the panel's kind and these two parts differ between the forms; the cells are the same,
    // and both forms have equally many nodes.
    if (widgets) {
      panel["children"].push_back({{"kind", "Text"}, {"tag", tag++}, {"text", "背包"}, {"font", "font/huakang.ttf"},
                                   {"fontSize", 24}, {"position", {300, 380}}});
      panel["children"].push_back({{"kind", "Button"}, {"tag", tag++}, {"title", "整理"}, {"position", {500, 30}}});
    } else {
      panel["children"].push_back({{"kind", "Sprite"}, {"tag", tag++}, {"image", "common/title.png"}});
      panel["children"].push_back({{"kind", "Sprite"}, {"tag", tag++}, {"image", "button/btn.png"}});
    }
    nodes += 2;
    // A cell adds two nodes, so the bound is 299 to leave room for both.
    for (int c = 0; c < 12 && nodes < 299; ++c) {
      // Cells fill rows of six: c = 7 lands at x = 20 + 96 = 116, y = 40 + 120 = 160.
      json cell = {{"kind", "Node"}, {"tag", tag++}, {"position", {20 + (c % 6) * 96, 40 + (c / 6) * 120}},
                   {"children", {{{"kind", "Sprite"}, {"tag", 4184}, {"image", "item/3.png"}, {"scale", 0.9}}}}};
      panel["children"].push_back(cell);
      nodes += 2;
    }
    root["children"].push_back(panel);
  }
  return {{"node", root},
          {"timeline",
           {{"duration", 60}, {"animations", {{{"name", "show"}, {"start", 0}, {"end", 60}}}}}}};
}

// Both settings are process-wide and stay in force after the object is gone.
struct Quiet {
  Quiet() {
    engine::Logger::setLevel(engine::LogLevel::Error);
    // Every sprite gets the same texture, made on the first call and kept by the static, so image
    // loading stays out of the timings.
    engine::Sprite::setResolver([](engine::Sprite& s, const std::string&) {
      static auto texture = std::make_shared<engine::Texture>(100, 100);
      s.setTexture(texture);
      return true;
    });
  }
};

// Encoding happens before the loop; the time covers decoding alone, with no nodes built.
void BM_DecodeOnly(benchmark::State& state) {
  Quiet quiet;
  std::string bytes = engine::LayoutFile::encode(screenOf300(false));
  for (auto _ : state) benchmark::DoNotOptimize(engine::LayoutFile::decode(bytes));
  state.counters["bytes"] = static_cast<double>(bytes.size());
}
BENCHMARK(BM_DecodeOnly)->Unit(benchmark::kMicrosecond);

void loadFromBytes(benchmark::State& state, bool widgets) {
  Quiet quiet;
  std::string bytes = engine::LayoutFile::encode(screenOf300(widgets));
  for (auto _ : state) {
    engine::Ref<engine::Node> root = engine::LayoutLoader::createNodeFromBytes(bytes, "bench.csb");
    benchmark::DoNotOptimize(root.get());
    // The handle is dropped before the drain so that the tree's teardown falls within the
    // iteration that built it.
    root.reset();
    engine::ReleasePool::drain();
  }
  state.counters["bytes"] = static_cast<double>(bytes.size());
  // The temporary reference lives until the end of this statement, which keeps the tree alive
  // while it is counted.
  state.counters["nodes"] = countNodes(engine::LayoutLoader::createNodeFromBytes(bytes, "bench.csb").get());
  engine::ReleasePool::drain();
}

void BM_LoadNodesAndSprites(benchmark::State& state) { loadFromBytes(state, false); }
BENCHMARK(BM_LoadNodesAndSprites)->Unit(benchmark::kMicrosecond);

void BM_LoadWithWidgets(benchmark::State& state) { loadFromBytes(state, true); }
BENCHMARK(BM_LoadWithWidgets)->Unit(benchmark::kMicrosecond);

void BM_LoadFromFile(benchmark::State& state) {
  Quiet quiet;
  // A writable array, because mkdtemp replaces the X characters in place.
  char name[] = "/tmp/layout-bench-XXXXXX";
  if (!mkdtemp(name)) return;
  std::string folder = std::string(name) + "/";
  engine::Files::shared().writeFile(folder + "bench.csb", engine::LayoutFile::encode(screenOf300(false)));
  engine::Files::shared().addSearchPath(folder, true);
  for (auto _ : state) {
    engine::Ref<engine::Node> root = engine::LayoutLoader::createNode("bench.csb");
    benchmark::DoNotOptimize(root.get());
    root.reset();
    engine::ReleasePool::drain();
  }
  engine::Files::shared().removeDirectory(folder);
}
BENCHMARK(BM_LoadFromFile)->Unit(benchmark::kMicrosecond);

}  // namespace
