// Measuring labels: what a screen with many texts (a list of 50 chat rows, a bag of 32 cells with
// counts) costs before its first frame. Every label is measured with the real font.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/scene/Director.h"
#include "engine/text/FontCache.h"
#include "engine/text/TextLayout.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"

namespace {

using namespace engine;

const std::vector<std::string>& samples() {
  static const std::vector<std::string> texts = {
      "少侠",
      "江湖险恶，人心难测",
      "Lv.35",
      "银两：123456",
      "天下武功唯快不破",
      "the quick brown fox",
      "武当派掌门张三丰",
      "[系统] 欢迎来到江湖",
      "金锭 x 99",
      "攻击 +120 防御 +80",
  };
  return texts;
}

// 1,000 one-line labels created and measured (content size set from the text).
void BM_Measure1000Labels(benchmark::State& state) {
  FontCache::shared().get("font/huakang.ttf", 24);  // the font file is opened once per run
  for (auto _ : state) {
    float total = 0;
    for (int i = 0; i < 1000; ++i) {
      auto label = Text::create(samples()[i % samples().size()] + std::to_string(i), "font/huakang.ttf", 24);
      total += label->getContentSize().width;
    }
    benchmark::DoNotOptimize(total);
  }
  state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_Measure1000Labels)->Unit(benchmark::kMillisecond);

// 1,000 labels wrapped in a 300-wide area (the description and chat case).
void BM_Wrap1000Labels(benchmark::State& state) {
  std::string text =
      "      天下武功唯快不破，江湖险恶人心难测，the quick brown fox jumps over the lazy dog。";
  for (auto _ : state) {
    float total = 0;
    for (int i = 0; i < 1000; ++i) {
      auto label = Text::create(text, "font/huakang.ttf", 24);
      label->setTextAreaSize(Size(300, 0));
      total += label->getContentSize().height;
    }
    benchmark::DoNotOptimize(total);
  }
  state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_Wrap1000Labels)->Unit(benchmark::kMillisecond);

// The width of one string alone, the unit everything above is built from.
void BM_MeasureOneString(benchmark::State& state) {
  auto font = FontCache::shared().get("font/huakang.ttf", 24);
  for (auto _ : state) benchmark::DoNotOptimize(font->width("江湖险恶，人心难测"));
}
BENCHMARK(BM_MeasureOneString);

// A chat row: one rich text 780 wide laid out.
void BM_RichTextRow(benchmark::State& state) {
  for (auto _ : state) {
    auto rich = RichText::create();
    rich->ignoreContentAdaptWithSize(false);
    rich->setContentSize(Size(780, 0));
    rich->pushBackElement(
        RichElement::createText(0, Color3B{75, 173, 235}, 255, "[世界]少侠：", "font/huakang.ttf", 26));
    rich->pushBackElement(RichElement::createText(
        1, Color3B{}, 255, "有人一起去打世界首领吗？我们这里还差两个人，速来！", "font/huakang.ttf", 26));
    benchmark::DoNotOptimize(rich->formatText());
  }
}
BENCHMARK(BM_RichTextRow)->Unit(benchmark::kMicrosecond);

}  // namespace
