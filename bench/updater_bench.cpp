// Speed of a whole update from the loopback server: 200 MB in 2,000 files, each fetched, streamed to
// its staged file, checked against its digest and committed. Beside it the same files fetched by the
// HTTP client alone (no digest, no commit) and by the curl program, so the updater's own share shows.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/sdk/agentManager.h"
#include "config.h"
#include "engine/app/Application.h"
#include "engine/core/Files.h"
#include "engine/core/Logger.h"
#include "engine/net/HttpClient.h"
#include "engine/platform/Device.h"
#include "engine/platform/Digest.h"
#include "launcher/Launcher.h"
#include "launcher/LauncherScene.h"
#include "support/HttpTestServer.h"

namespace {

namespace fs = std::filesystem;

constexpr int kFiles = 2000;
constexpr std::size_t kFileBytes = 100000;  // 2,000 x 100 kB = 200 MB
constexpr double kTotalBytes = static_cast<double>(kFiles) * kFileBytes;

std::string nameOf(int i) {
  return "res/pack" + std::to_string(i / 100) + "/file" + std::to_string(i) + ".bin";
}

// The server with every file and the list, made once for all benchmarks.
struct Published {
  testsupport::HttpTestServer server;
  fs::path folder = fs::temp_directory_path() / ("updater_bench_" + std::to_string(::getpid()));

  Published() {
    std::string list = "local flist = {version='2.0.0', dirPaths={}, fileInfoList={\n";
    static const char* hex = "0123456789ABCDEF";
    for (int i = 0; i < kFiles; ++i) {
      std::string content(kFileBytes, '\0');
      for (std::size_t k = 0; k < content.size(); ++k) content[k] = static_cast<char>((k * 131 + i * 7) >> 3);
      std::string text;
      text.reserve(content.size() * 2);
      for (unsigned char c : content) {
        text += hex[c >> 4];
        text += hex[c & 15];
      }
      list += "{name='" + nameOf(i) + "',code='" + engine::Digest::md5Hex(text) +
              "',size=" + std::to_string(content.size()) + "},\n";
      server.setRoute("/udp/" + nameOf(i), testsupport::HttpTestServer::Route::ok(std::move(content)));
    }
    list += "}}\nreturn flist\n";
    server.setRoute("/udp/flist", testsupport::HttpTestServer::Route::ok(list));
    server.start();
  }
  ~Published() { fs::remove_all(folder); }

  void freshFolder() {
    fs::remove_all(folder);
    fs::create_directories(folder);
  }
};

Published& published() {
  static Published p;
  return p;
}

void reportRate(benchmark::State& state) {
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kTotalBytes));
  state.counters["MB/s"] =
      benchmark::Counter(kTotalBytes / 1e6, benchmark::Counter::kIsIterationInvariantRate);
}

// state.range(0): 0 runs frames back to back; 60 paces them at 60 frames a second, as the program does.
void BM_UpdaterWholeUpdate(benchmark::State& state) {
  const int fps = static_cast<int>(state.range(0));
  Published& p = published();
  engine::Logger::setSink([](engine::LogLevel, std::string_view) {});
  for (auto _ : state) {
    state.PauseTiming();
    p.freshFolder();
    auto app = std::make_unique<engine::Application>();
    engine::Device::shared().resetForTests();
    engine::Device::shared().setAlertMode(engine::Device::AlertMode::Record);
    resetBuildFlagsForTesting();
    setBuildFlags({4, true, true});
    engine::Files::shared().setWritablePath(p.folder.string());
    Launcher::setServer(p.server.url("/udp/"));
    agentManager bridge(nullptr, "");
    bool done = false;
    LauncherScene::Options options;
    options.bridge = &bridge;
    options.startShell = [&](const std::string&, bool) { done = true; };
    state.ResumeTiming();

    auto scene = LauncherScene::start(std::move(options));
    auto next = std::chrono::steady_clock::now();
    for (int frames = 0; !done && scene->state() != LauncherScene::State::Failed && frames < 10000000;
         ++frames) {
      app->step(fps ? 1.0 / fps : 0.001);
      if (fps) {
        next += std::chrono::microseconds(1000000 / fps);
        std::this_thread::sleep_until(next);
      }
    }
    if (!done) state.SkipWithError("the update did not finish");
    state.PauseTiming();
    scene = nullptr;
    app.reset();
    state.ResumeTiming();
  }
  engine::Logger::setSink({});
  reportRate(state);
}
BENCHMARK(BM_UpdaterWholeUpdate)
    ->Arg(0)
    ->Arg(60)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);

// The same files, one request at a time into files, by the HTTP client alone.
void BM_HttpClientSameFiles(benchmark::State& state) {
  Published& p = published();
  for (auto _ : state) {
    state.PauseTiming();
    p.freshFolder();
    for (int i = 0; i < kFiles / 100; ++i)
      fs::create_directories(p.folder / ("res/pack" + std::to_string(i)));
    state.ResumeTiming();
    engine::HttpClient http;
    for (int i = 0; i < kFiles; ++i) {
      bool finished = false;
      engine::HttpClient::Request r;
      r.url = p.server.url("/udp/" + nameOf(i));
      r.toFile = (p.folder / nameOf(i)).string();
      r.onComplete = [&](const engine::HttpClient::Response&) { finished = true; };
      r.onFailure = [&](const engine::HttpClient::Error&) { finished = true; };
      http.get(std::move(r));
      while (!finished) {
        http.waitForActivity(std::chrono::milliseconds(5));
        http.poll();
      }
    }
  }
  reportRate(state);
}
BENCHMARK(BM_HttpClientSameFiles)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// The curl program fetching the same files, one after another over fresh connections, in one run.
void BM_CurlProgramSameFiles(benchmark::State& state) {
  Published& p = published();
  const fs::path config = p.folder.string() + ".curl";
  {
    std::ofstream out(config);
    for (int i = 0; i < kFiles; ++i) {
      out << "url = \"" << p.server.url("/udp/" + nameOf(i)) << "\"\noutput = \""
          << (p.folder / nameOf(i)).string() << "\"\n";
    }
  }
  for (auto _ : state) {
    state.PauseTiming();
    p.freshFolder();
    state.ResumeTiming();
    std::string command = "curl -s --create-dirs --noproxy '*' -K '" + config.string() + "'";
    if (std::system(command.c_str()) != 0) state.SkipWithError("curl failed");
  }
  fs::remove(config);
  reportRate(state);
}
BENCHMARK(BM_CurlProgramSameFiles)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace
