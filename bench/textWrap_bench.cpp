// Wrapping long texts without a single blank (one Latin "word" of 1 KB, 16 KB and 64 KB): the cost
// must grow with the length, not with its square. Measured on the text layout alone, at the width of
// a dialogue page, and through a rich text the width of a tip row (which cuts its lines one by one;
// a run's text is cut at TextImage::MAX_TEXT_BYTES, so 16 KB and 64 KB lay out the first 8 KB).
#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/Logger.h"
#include "engine/core/ReleasePool.h"
#include "engine/text/FontCache.h"
#include "engine/text/TextLayout.h"
#include "engine/ui/RichElement.h"
#include "engine/ui/RichText.h"

namespace {

using namespace engine;

const char* const kFont = "font/huakang.ttf";

std::string blankless(std::size_t bytes) {
  static const std::string letters = "abcdefghijklmnopqrstuvwxyz0123456789";
  std::string text;
  text.reserve(bytes);
  while (text.size() < bytes) text += letters[text.size() % letters.size()];
  return text;
}

void BM_WrapBlankless(benchmark::State& state) {
  auto font = FontCache::shared().get(kFont, 32);
  const std::string text = blankless(static_cast<std::size_t>(state.range(0)));
  std::size_t lines = 0;
  for (auto _ : state) {
    lines = TextLayout::wrap(*font, text, 890).size();
    benchmark::DoNotOptimize(lines);
  }
  state.counters["lines"] = static_cast<double>(lines);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(BM_WrapBlankless)->Arg(1 << 10)->Arg(16 << 10)->Arg(64 << 10)->Unit(benchmark::kMillisecond);

void BM_RichTextBlankless(benchmark::State& state) {
  Logger::setLevel(LogLevel::Error);
  FontCache::shared().get(kFont, 32);
  const std::string text = blankless(static_cast<std::size_t>(state.range(0)));
  std::size_t lines = 0;
  for (auto _ : state) {
    auto rich = RichText::create();
    rich->ignoreContentAdaptWithSize(false);
    rich->setContentSize(Size(1270, 0));
    rich->pushBackElement(RichElement::createText(0, Color3B{255, 255, 255}, 255, text, kFont, 32));
    rich->formatText();
    lines = rich->getLineCount();
    benchmark::DoNotOptimize(lines);
    rich.reset();
    ReleasePool::drain();
  }
  state.counters["lines"] = static_cast<double>(lines);
}
BENCHMARK(BM_RichTextBlankless)->Arg(1 << 10)->Arg(4 << 10)->Arg(8 << 10)->Arg(16 << 10)->Arg(64 << 10)->Unit(benchmark::kMillisecond);

}  // namespace
