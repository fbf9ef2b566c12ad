// The receive buffer under a burst: 10,000 small frames arriving in one read are pushed and cut out
// by the connection's loop. Reported as bytes per second of frames cut.
#include <benchmark/benchmark.h>

#include <string>
#include <string_view>

#include "app/common/Frame.h"
#include "app/common/stream.h"
#include "engine/core/Logger.h"

namespace {

std::string burst(int frames, std::string_view body) {
  std::string out;
  for (int i = 0; i < frames; ++i) out += *Frame::write(static_cast<std::uint32_t>(100 + i % 50), body);
  return out;
}

void cutBurst(benchmark::State& state, std::string_view body, std::size_t readSize) {
  engine::Logger::setSink([](engine::LogLevel, std::string_view) {});
  const std::string bytes = burst(10000, body);
  stream s;
  std::size_t frames = 0;
  for (auto _ : state) {
    for (std::size_t at = 0; at < bytes.size(); at += readSize) {
      s.push(std::string_view(bytes).substr(at, readSize));
      while (auto p = s.getData()) {
        benchmark::DoNotOptimize(p->data.data());
        ++frames;
      }
    }
  }
  if (frames != 10000u * static_cast<std::size_t>(state.iterations())) state.SkipWithError("frames lost");
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
  state.SetItemsProcessed(static_cast<int64_t>(frames));
  engine::Logger::setSink({});
}

// One burst in a single read, with a heartbeat-sized body and a typical short reply.
void BM_StreamBurstHeartbeat(benchmark::State& state) { cutBurst(state, "{}", std::string::npos); }
void BM_StreamBurstReply(benchmark::State& state) {
  cutBurst(state, "{Result=1,ItemID=12345678,Count=3}", std::string::npos);
}
// The same burst arriving in 64 KiB reads, the most one socket read returns, so frames straddle reads.
void BM_StreamBurstReplyIn64KReads(benchmark::State& state) {
  cutBurst(state, "{Result=1,ItemID=12345678,Count=3}", 64 * 1024);
}

BENCHMARK(BM_StreamBurstHeartbeat);
BENCHMARK(BM_StreamBurstReply);
BENCHMARK(BM_StreamBurstReplyIn64KReads);

}  // namespace
