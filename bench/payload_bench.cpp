// Reading and writing payload text: a large reply (the bag or a ranking list, 2 MB here) and the small
// bodies that every handler parses again for itself (about 1 KB), where the cost of each call counts.
// The run ends with the writer's speed against the reader's, from the medians.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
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

const std::string& largeBody() {
  static const std::string body = bodyOfSize(2 * 1024 * 1024);
  return body;
}

const std::string& smallBody() {
  static const std::string body = bodyOfSize(1024);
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

void BM_ParseLargeBody(benchmark::State& state) { parseBody(state, largeBody()); }
BENCHMARK(BM_ParseLargeBody)->Unit(benchmark::kMillisecond);

void BM_ParseSmallBody(benchmark::State& state) { parseBody(state, smallBody()); }
BENCHMARK(BM_ParseSmallBody)->Unit(benchmark::kMicrosecond);

// The writer over the same records; bytes are those written.
void writeBody(benchmark::State& state, const std::string& body) {
  const Value msg = *ParseScriptData(body);
  size_t written = 0;
  for (auto _ : state) {
    std::optional<std::string> text = writePayload(msg);
    if (!text) state.SkipWithError("not writable");
    written += text ? text->size() : 0;
    benchmark::DoNotOptimize(text);
  }
  state.SetBytesProcessed(static_cast<int64_t>(written));
}

void BM_WriteLargeBody(benchmark::State& state) { writeBody(state, largeBody()); }
BENCHMARK(BM_WriteLargeBody)->Unit(benchmark::kMillisecond);

void BM_WriteSmallBody(benchmark::State& state) { writeBody(state, smallBody()); }
BENCHMARK(BM_WriteSmallBody)->Unit(benchmark::kMicrosecond);

// A body as the screens write one, field by field.
void BM_WriteBody(benchmark::State& state) {
  static const Value msg = *ParseScriptData(smallBody());
  for (auto _ : state) {
    std::optional<std::string> body =
        Body().field("ItemID", msg["item1"]["ItemID"]).quoted("msg", "it's a \"test\"\n").field("count", 10).str();
    benchmark::DoNotOptimize(body);
  }
}
BENCHMARK(BM_WriteBody);

// Keeps the bytes per second of every benchmark (the median when it is repeated) for the ratios.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& r : runs) {
      auto it = r.counters.find("bytes_per_second");
      if (it == r.counters.end()) continue;
      // With repetitions, the median stands for the benchmark.
      if (r.run_type == Run::RT_Iteration && r.repetitions <= 1) speed[r.run_name.str()] = it->second;
      if (r.run_type == Run::RT_Aggregate && r.aggregate_name == "median") speed[r.run_name.str()] = it->second;
    }
  }
  void ratio(const char* what, const std::string& a, const std::string& b) const {
    auto x = speed.find(a), y = speed.find(b);
    if (x != speed.end() && y != speed.end() && y->second > 0)
      std::printf("%-36s %6.2f (%.1f against %.1f MB/s)\n", what, x->second / y->second, x->second / 1048576,
                  y->second / 1048576);
  }
  std::map<std::string, double> speed;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf("\n");
  reporter.ratio("writer / reader, 2 MB", "BM_WriteLargeBody", "BM_ParseLargeBody");
  reporter.ratio("writer / reader, 1 KB", "BM_WriteSmallBody", "BM_ParseSmallBody");
  benchmark::Shutdown();
  return 0;
}
