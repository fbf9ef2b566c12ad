// Marked-up text on the screens that scroll: a chat line appended to a full chat list (parse, one
// rich-text widget per line laid out with the real font, the oldest entry dropped), the line reader
// alone, and one page of the intro dialogue built by RichLabel.
#include <benchmark/benchmark.h>

#include <string>

#include "app/common/RichLabel.h"
#include "app/common/onInsertItem.h"
#include "app/common/richText.h"
#include "engine/core/Logger.h"
#include "engine/core/ReleasePool.h"
#include "engine/ui/ListView.h"

namespace {

const std::string kChatLine =
    "[color=627068][12:30][/color][color=4BADEB]逍遥子[/color][color=F6E9B4]：今晚世界首领一起去打吧，"
    "记得带上强化石[/color][image=#12]12.png[/image]";

const std::string kDialogue =
    "[color=F6E9B4]少侠初入江湖，须知行走天下，武艺为先，德行为本。[/color][color=FF0000]此去洛阳[/color]"
    "[color=F6E9B4]路途遥远，沿途山贼出没，务必小心。若遇不平之事，当拔刀相助，方不负侠义二字。[/color]"
    "[color=4BADEB action=accept]接受任务[/color]";

void BM_ParseChatLine(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(richText::parseLine(kChatLine));
}
BENCHMARK(BM_ParseChatLine);

void BM_InsertIntoFullChatList(benchmark::State& state) {
  engine::Logger::setLevel(engine::LogLevel::Error);
  auto list = engine::ListView::create();
  list->setContentSize(engine::Size(600, 400));
  for (std::size_t i = 0; i < LIST_ENTRY_LIMIT; ++i) onInsertItem(list.get(), kChatLine, 600);
  for (auto _ : state) {
    onInsertItem(list.get(), kChatLine, 600);
    engine::ReleasePool::drain();
  }
  state.counters["entries"] = static_cast<double>(list->count());
}
BENCHMARK(BM_InsertIntoFullChatList)->Unit(benchmark::kMicrosecond);

void BM_DialoguePage(benchmark::State& state) {
  engine::Logger::setLevel(engine::LogLevel::Error);
  for (auto _ : state) {
    auto label = engine::make<RichLabel>(RichLabel::param{kDialogue, "font/huakang.ttf", 28, 890, 0});
    benchmark::DoNotOptimize(label->getPieces().size());
    label.reset();
    engine::ReleasePool::drain();
  }
}
BENCHMARK(BM_DialoguePage)->Unit(benchmark::kMicrosecond);

}  // namespace
