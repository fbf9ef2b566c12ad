// Speed of the digest the updater runs over every downloaded file.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/platform/Digest.h"

namespace {

// MD5 of 200 MB fed in 64 KiB chunks from memory, as a streamed file digest feeds it.
void BM_Md5Streamed200MB(benchmark::State& state) {
  const std::size_t total = 200ull * 1000 * 1000;
  const std::size_t chunkSize = static_cast<std::size_t>(state.range(0));
  std::string chunk(chunkSize, '\0');
  for (std::size_t i = 0; i < chunk.size(); ++i) chunk[i] = static_cast<char>(i * 131 + 7);
  for (auto _ : state) {
    engine::Digest d;
    for (std::size_t done = 0; done < total; done += chunkSize) {
      d.update(std::string_view(chunk).substr(0, std::min(chunkSize, total - done)));
    }
    benchmark::DoNotOptimize(d.finishHex());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * total));
  state.counters["MB/s"] =
      benchmark::Counter(static_cast<double>(total) / 1e6, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_Md5Streamed200MB)->Arg(64 * 1024)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The update list's form doubles the data and converts it first: what that costs per file byte.
void BM_Md5UpperHexText(benchmark::State& state) {
  std::string chunk(64 * 1024, '\0');
  for (std::size_t i = 0; i < chunk.size(); ++i) chunk[i] = static_cast<char>(i * 131 + 7);
  const std::size_t total = 50ull * 1000 * 1000;
  for (auto _ : state) {
    engine::Digest d;
    for (std::size_t done = 0; done < total; done += chunk.size())
      d.update(engine::Digest::toHex(chunk, true));
    benchmark::DoNotOptimize(d.finishHex());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * total));
}
BENCHMARK(BM_Md5UpperHexText)->Unit(benchmark::kMillisecond);

}  // namespace
