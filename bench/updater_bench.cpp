// Speed of whole updates from a loopback server that keeps its connections open (as the development
// update server does): each file fetched, streamed to its staged file, digested as it arrives and
// committed. Three sets: 200 MB in 2,000 files, 20 MB in 20 files, 5,000 files of 100 bytes; each with
// the update folder on the disk and on a memory file system (/dev/shm). Beside each, the curl program
// fetching the same files in one run followed by md5sum over them, and the ratio of the medians.
// Last, 50,000 small files from one server over fresh connections, the threads it keeps at the end.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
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
using Clock = std::chrono::steady_clock;

struct SetShape {
  const char* what;
  int files;
  std::size_t bytes;  // of each file
};
const SetShape kSets[] = {
    {"200 MB in 2,000 files", 2000, 100000},
    {"20 MB in 20 files", 20, 1000000},
    {"5,000 files of 100 bytes", 5000, 100},
};
const char* const kBases[] = {"disk", "memory"};

std::string nameOf(int i) {
  return "res/pack" + std::to_string(i / 100) + "/file" + std::to_string(i) + ".bin";
}

fs::path baseFolder(int where) {
  return where == 0 ? fs::temp_directory_path() : fs::path("/dev/shm");
}

// One set's files on a server, made once.
struct Published {
  testsupport::HttpTestServer server;
  SetShape shape;
  std::uint64_t totalBytes = 0;

  explicit Published(const SetShape& s) : shape(s) {
    std::string list = "local flist = {version='2.0.0', dirPaths={}, fileInfoList={\n";
    for (int i = 0; i < shape.files; ++i) {
      std::string content(shape.bytes, '\0');
      for (std::size_t k = 0; k < content.size(); ++k) content[k] = static_cast<char>((k * 131 + i * 7) >> 3);
      list += "{name='" + nameOf(i) + "',code='" +
              engine::Digest::md5Hex(engine::Digest::toHex(content, true)) +
              "',size=" + std::to_string(content.size()) + "},\n";
      totalBytes += content.size();
      server.setRoute("/udp/" + nameOf(i), testsupport::HttpTestServer::Route::ok(std::move(content)));
    }
    list += "}}\nreturn flist\n";
    server.setRoute("/udp/flist", testsupport::HttpTestServer::Route::ok(list));
    server.setKeepAlive(true);
    server.start();
  }
};

Published& published(int set) {
  static std::map<int, std::unique_ptr<Published>> sets;
  auto& p = sets[set];
  if (!p) p = std::make_unique<Published>(kSets[set]);
  return *p;
}

fs::path freshFolder(int where) {
  fs::path folder = baseFolder(where) / ("updater_bench_" + std::to_string(::getpid()));
  fs::remove_all(folder);
  fs::create_directories(folder);
  return folder;
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

// Medians of the updater's runs, frames back to back, by set and folder, for the ratio.
std::map<std::pair<int, int>, double>& updaterMedians() {
  static std::map<std::pair<int, int>, double> m;
  return m;
}

void report(benchmark::State& state, const Published& p, const std::vector<double>& seconds) {
  const double m = median(seconds);
  state.counters["median_s"] = m;
  state.counters["MB/s"] = static_cast<double>(p.totalBytes) / 1e6 / m;
}

// state.range: the set, the folder (0 disk, 1 memory), the frame rate (0: frames back to back).
void BM_Updater(benchmark::State& state) {
  const int set = static_cast<int>(state.range(0));
  const int where = static_cast<int>(state.range(1));
  const int fps = static_cast<int>(state.range(2));
  Published& p = published(set);
  state.SetLabel(std::string(kSets[set].what) + ", " + kBases[where] + (fps ? ", 60 frames a second" : ""));
  engine::Logger::setSink([](engine::LogLevel, std::string_view) {});
  std::vector<double> seconds;
  for (auto _ : state) {
    state.PauseTiming();
    const fs::path folder = freshFolder(where);
    auto app = std::make_unique<engine::Application>();
    engine::Device::shared().resetForTests();
    engine::Device::shared().setAlertMode(engine::Device::AlertMode::Record);
    resetBuildFlagsForTesting();
    setBuildFlags({4, true, true});
    engine::Files::shared().setWritablePath(folder.string());
    Launcher::setServer(p.server.url("/udp/"));
    agentManager bridge(nullptr, "");
    bool done = false;
    LauncherScene::Options options;
    options.bridge = &bridge;
    options.startShell = [&](const std::string&, bool) { done = true; };
    state.ResumeTiming();

    const auto start = Clock::now();
    auto scene = LauncherScene::start(std::move(options));
    auto next = Clock::now();
    for (int frames = 0; !done && scene->state() != LauncherScene::State::Failed && frames < 10000000;
         ++frames) {
      app->step(fps ? 1.0 / fps : 0.001);
      if (fps) {
        next += std::chrono::microseconds(1000000 / fps);
        if (next > Clock::now()) {
          std::this_thread::sleep_until(next);
        } else {
          next = Clock::now();  // as the program's loop: a slow frame does not catch up
        }
      }
    }
    seconds.push_back(std::chrono::duration<double>(Clock::now() - start).count());
    if (!done) state.SkipWithError("the update did not finish");
    state.PauseTiming();
    scene = nullptr;
    app.reset();
    fs::remove_all(folder);
    state.ResumeTiming();
  }
  engine::Logger::setSink({});
  report(state, p, seconds);
  if (fps == 0) updaterMedians()[{set, where}] = median(seconds);
}

// The curl program fetching the same files over one connection in one run, then md5sum over them.
void BM_CurlThenMd5sum(benchmark::State& state) {
  const int set = static_cast<int>(state.range(0));
  const int where = static_cast<int>(state.range(1));
  Published& p = published(set);
  state.SetLabel(std::string(kSets[set].what) + ", " + kBases[where]);
  const fs::path folder = baseFolder(where) / ("updater_bench_" + std::to_string(::getpid()));
  const fs::path config =
      fs::temp_directory_path() / ("updater_bench_" + std::to_string(::getpid()) + ".curl");
  const fs::path names =
      fs::temp_directory_path() / ("updater_bench_" + std::to_string(::getpid()) + ".names");
  {
    std::ofstream out(config), list(names);
    for (int i = 0; i < p.shape.files; ++i) {
      out << "url = \"" << p.server.url("/udp/" + nameOf(i)) << "\"\noutput = \""
          << (folder / nameOf(i)).string() << "\"\n";
      list << (folder / nameOf(i)).string() << "\n";
    }
  }
  const std::string command = "curl -s --create-dirs --noproxy '*' -K '" + config.string() +
                              "' && xargs -a '" + names.string() + "' md5sum > /dev/null";
  std::vector<double> seconds;
  for (auto _ : state) {
    state.PauseTiming();
    freshFolder(where);
    state.ResumeTiming();
    const auto start = Clock::now();
    if (std::system(command.c_str()) != 0) state.SkipWithError("curl or md5sum failed");
    seconds.push_back(std::chrono::duration<double>(Clock::now() - start).count());
  }
  fs::remove(config);
  fs::remove(names);
  fs::remove_all(folder);
  report(state, p, seconds);
  auto it = updaterMedians().find({set, where});
  if (it != updaterMedians().end()) state.counters["updater_ratio"] = it->second / median(seconds);
}

void setsAndFolders(benchmark::internal::Benchmark* b, bool paced) {
  for (int set = 0; set < 3; ++set) {
    for (int where = 0; where < 2; ++where) {
      if (paced) {
        b->Args({set, where, 0});
        if (set == 0 && where == 0) b->Args({set, where, 60});
      } else {
        b->Args({set, where});
      }
    }
  }
  b->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
}

BENCHMARK(BM_Updater)->Apply([](benchmark::internal::Benchmark* b) { setsAndFolders(b, true); });
BENCHMARK(BM_CurlThenMd5sum)->Apply([](benchmark::internal::Benchmark* b) { setsAndFolders(b, false); });

// 50,000 files of 100 bytes from one server, one after another, each over a fresh connection: the
// server joins the thread of every ended connection, so its threads stay few and its speed steady.
void BM_DevServer50000SmallFiles(benchmark::State& state) {
  constexpr int kRequests = 50000;
  for (auto _ : state) {
    testsupport::HttpTestServer server;
    for (int i = 0; i < 50; ++i)
      server.setRoute("/f" + std::to_string(i),
                      testsupport::HttpTestServer::Route::ok(std::string(100, 'x')));
    server.start();
    engine::HttpClient http;
    int good = 0;
    auto fetch = [&](int i) {
      bool finished = false;
      engine::HttpClient::Request r;
      r.url = server.url("/f" + std::to_string(i % 50));
      r.onComplete = [&](const engine::HttpClient::Response& response) {
        finished = true;
        good += response.status == 200;
      };
      r.onFailure = [&](const engine::HttpClient::Error&) { finished = true; };
      http.get(std::move(r));
      while (!finished) {
        http.waitForActivity(std::chrono::milliseconds(50));
        http.poll();
      }
    };
    auto start = Clock::now();
    for (int i = 0; i < 5000; ++i) fetch(i);
    const double first = std::chrono::duration<double>(Clock::now() - start).count();
    for (int i = 5000; i < kRequests - 5000; ++i) fetch(i);
    start = Clock::now();
    for (int i = kRequests - 5000; i < kRequests; ++i) fetch(i);
    const double last = std::chrono::duration<double>(Clock::now() - start).count();
    state.counters["answered"] = good;
    state.counters["threads_left"] = static_cast<double>(server.connectionThreads());
    state.counters["first_5000_s"] = first;
    state.counters["last_5000_s"] = last;
  }
}
BENCHMARK(BM_DevServer50000SmallFiles)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

}  // namespace
