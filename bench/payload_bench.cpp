// Reading payload text: a large reply (the bag or a ranking list, 2 MB here) and the small bodies
// that every handler parses again for itself (about 1 KB), where the cost of each call counts.
#include <benchmark/benchmark.h>

#include <string>

#include "app/common/Body.h"
#include "app/common/ParseScriptData.h"

namespace {

// One item record as the servers send them: numbers, a text with escapes, nested records.
std::string itemRecord(int i) {
  std::string n = std::to_string(i);
  return "item" + n + "={ItemID=" + std::to_string(100000 + i) + ",SortIdx=" + n + ",ImageIdx=" +
         std::to_string(i % 97) + ",bordercolor=" + std::to_string(i % 6) + ",Count=" + std::to_string(i % 99) +
         ",Lock=" + std::to_string(i % 2) + ",name='\\229\\136\\128 it\\'s \\\"" + n +
         "\\\"',desc=\"line one\\nline two, 攻击+" + n + "\",attr={" + std::to_string(i * 3) + "," +
         std::to_string(i * 7) + ",{kind=2,value=" + std::to_string(i) + ".5,rate=1.25e-2}},owner=" +
         std::to_string(123456789012345678LL + i) + "},";
}

std::string bodyOfSize(size_t size) {
  std::string body = "{Result=1,";
  for (int i = 1; body.size() < size; ++i) body += itemRecord(i);
  body += "count=1}";
  return body;
}

void parseBody(benchmark::State& state, const std::string& body) {
  for (auto _ : state) {
    std::optional<Value> v = ParseScriptData(body);
    if (!v) state.SkipWithError("unreadable body");
    benchmark::DoNotOptimize(v);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(body.size()));
}

void BM_ParseLargeBody(benchmark::State& state) {
  static const std::string body = bodyOfSize(2 * 1024 * 1024);
  parseBody(state, body);
}
BENCHMARK(BM_ParseLargeBody)->Unit(benchmark::kMillisecond);

void BM_ParseSmallBody(benchmark::State& state) {
  static const std::string body = bodyOfSize(1024);
  parseBody(state, body);
}
BENCHMARK(BM_ParseSmallBody)->Unit(benchmark::kMicrosecond);

// Writing is rare and small, but it should stay cheap next to the parse.
void BM_WriteBody(benchmark::State& state) {
  static const Value msg = *ParseScriptData(bodyOfSize(1024));
  for (auto _ : state) {
    std::optional<std::string> body =
        Body().field("ItemID", msg["item1"]["ItemID"]).quoted("msg", "it's a \"test\"\n").field("count", 10).str();
    benchmark::DoNotOptimize(body);
  }
}
BENCHMARK(BM_WriteBody);

}  // namespace
