// The dispatch walk through 16 open screens, each answering two command ids of its own, with every
// message answered by exactly one of them: the screens written as the real ones are (reply tables:
// one look at the id, the body read once per walk), against the parse-first form they replaced
// (every handler logs the message and parses the body before it looks at the id). Both forms at the
// release console level (Warn) and at the game's own (Info, lines formatted and thrown away).
// One iteration is one message: the time shown is the cost per message.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "app/common/ParseScriptData.h"
#include "app/common/baseScene.h"
#include "app/common/myLayer.h"
#include "app/common/net.h"
#include "engine/core/Logger.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "framework/mvc/AppBase.h"

namespace {

constexpr int kScreens = 16;
constexpr int kFirstId = 3000;

class stageScene : public baseScene {};

// A screen as the screens are written now.
class tableScreen : public myLayer {
 public:
  explicit tableScreen(int n) : myLayer("tableScreen" + std::to_string(n)) {
    onReply(kFirstId + 2 * n, &tableScreen::onList);
    onReply(kFirstId + 2 * n + 1, &tableScreen::onResult);
  }
  void onList(const Value& reply) { count += reply["Count"].asInt(0); }
  void onResult(const Value& reply) { count += reply["Result"].asInt(0); }
  long long count = 0;
};

// A screen in the parse-first form: the console line, the parse, then the id.
class parseFirstScreen : public engine::Layer, public netListener {
 public:
  explicit parseFirstScreen(int n) : first(kFirstId + 2 * n) {}
  bool onRecive(int msg, const std::string& data) override {
    ENGINE_LOG_INFO("msg: %d, data: %s", msg, data.c_str());
    std::optional<Value> reply = ParseScriptData(data);
    if (!reply) {
      ENGINE_LOG_INFO("%s", TEXT_UNREADABLE_BODY);
      return false;
    }
    if (msg == first) {
      count += (*reply)["Count"].asInt(0);
    } else if (msg == first + 1) {
      count += (*reply)["Result"].asInt(0);
    }
    return false;
  }
  int first;
  long long count = 0;
};

template <class Screen>
void walk(benchmark::State& state, engine::LogLevel level) {
  engine::Logger::setSink([](engine::LogLevel, std::string_view) {});
  engine::Director::instance().reset();
  auto shell = std::make_unique<AppBase>();
  shell->registerScene(
      "stage", [](const std::any&) { return engine::Ref<engine::Scene>(engine::make<stageScene>()); });
  shell->enterScene("stage");
  net& conn = net::getInstance();
  conn.resetForTesting();
  std::vector<engine::Ref<Screen>> screens;
  for (int i = 0; i < kScreens; ++i) {
    screens.push_back(engine::make<Screen>(i));
    if constexpr (!std::is_base_of_v<myLayer, Screen>) conn.addLayerEventListener(screens.back().get());
  }
  engine::Logger::setLevel(level);
  const std::string body = "{Result=1,ItemID=12345678,Count=3,Name='青锋剑',Items={item1={id=7,num=2}}}";
  int m = 0;
  for (auto _ : state) {
    conn.dispatchMessage(kFirstId + (m++ % (2 * kScreens)), body);
  }
  long long total = 0;
  for (auto& s : screens) total += s->count;
  benchmark::DoNotOptimize(total);
  if (total == 0) state.SkipWithError("no screen answered");
  state.SetItemsProcessed(state.iterations());
  engine::Logger::setLevel(engine::LogLevel::Debug);
  conn.resetForTesting();
  screens.clear();
  shell.reset();
  engine::Director::instance().reset();
  engine::Logger::setSink({});
}

void BM_ParseFirst16Screens(benchmark::State& state) {
  walk<parseFirstScreen>(state, engine::LogLevel::Warn);
}
void BM_ReplyTables16Screens(benchmark::State& state) {
  walk<tableScreen>(state, engine::LogLevel::Warn);
}
void BM_ParseFirst16ScreensInfoLines(benchmark::State& state) {
  walk<parseFirstScreen>(state, engine::LogLevel::Info);
}
void BM_ReplyTables16ScreensInfoLines(benchmark::State& state) {
  walk<tableScreen>(state, engine::LogLevel::Info);
}

BENCHMARK(BM_ParseFirst16Screens)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReplyTables16Screens)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ParseFirst16ScreensInfoLines)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReplyTables16ScreensInfoLines)->Unit(benchmark::kMicrosecond);

}  // namespace
