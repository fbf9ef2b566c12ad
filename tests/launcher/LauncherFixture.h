// A fresh run of the updater for each test: a headless application on a manual clock, a writable
// folder and an installed-resources folder of its own, the loopback HTTP server as update server, an
// SDK bridge of the test's choice, and the console captured in `logged`.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/sdk/agentManager.h"
#include "config.h"
#include "engine/app/Application.h"
#include "engine/core/Files.h"
#include "engine/core/Logger.h"
#include "engine/platform/Device.h"
#include "engine/platform/Digest.h"
#include "engine/scene/Director.h"
#include "launcher/Launcher.h"
#include "launcher/LauncherScene.h"
#include "support/HttpTestServer.h"
#include "support/StandInSdk.h"

namespace fs = std::filesystem;

// One file of a version: name and content.
struct ServedFile {
  std::string name;
  std::string content;
};

class LauncherFixture : public ::testing::Test {
 public:
  // The digest the list gives for a content.
  static std::string codeOf(const std::string& content) {
    static const char* hex = "0123456789ABCDEF";
    std::string text;
    for (unsigned char c : content) {
      text += hex[c >> 4];
      text += hex[c & 15];
    }
    return engine::Digest::md5Hex(text);
  }

  // A list as the server's generator writes it: one record, framed as a script.
  static std::string listText(const std::string& version, const std::vector<ServedFile>& files,
                              const std::vector<std::string>& dirs = {}) {
    std::ostringstream out;
    out << "local flist = {\n  appVersion = 4,\n  version = '" << version << "',\n  dirPaths = {\n";
    for (const auto& d : dirs) out << "    {name = '" << d << "'},\n";
    out << "  },\n  fileInfoList = {\n";
    for (const auto& f : files) {
      out << "    {name = '" << f.name << "', code = '" << codeOf(f.content)
          << "', size = " << f.content.size() << "},\n";
    }
    out << "  },\n}\nreturn flist\n";
    return out.str();
  }

  static void writeFile(const fs::path& path, const std::string& content) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << content;
  }
  static std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // Every regular file below a folder with its content, by relative name.
  static std::map<std::string, std::string> tree(const fs::path& folder) {
    std::map<std::string, std::string> out;
    if (!fs::exists(folder)) return out;
    for (const auto& e : fs::recursive_directory_iterator(folder)) {
      if (e.is_regular_file()) out[fs::relative(e.path(), folder).string()] = readFile(e.path());
    }
    return out;
  }

  void SetUp() override {
    root = fs::temp_directory_path() / ("launcher_" + std::to_string(::getpid()) + "_" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root);
    fs::create_directories(root / "writable");
    fs::create_directories(root / "installed");
    engine::Device::shared().resetForTests();
    engine::Device::shared().setAlertMode(engine::Device::AlertMode::Record);
    resetBuildFlagsForTesting();
    engine::Logger::setSink([this](engine::LogLevel, std::string_view line) { logged.emplace_back(line); });
    app = std::make_unique<engine::Application>(engine::Size(960, 640));

    engine::Files& files = engine::Files::shared();
    savedSearchPaths = files.searchPaths();
    std::vector<std::string> paths{(root / "installed").string() + "/"};
    if (const char* res = std::getenv("CLIENT_RES_DIR")) paths.push_back(std::string(res) + "/");
    files.setSearchPaths(paths);
    files.setWritablePath((root / "writable").string());
    upd = root / "writable" / "upd";

    server = std::make_unique<testsupport::HttpTestServer>();
    ASSERT_TRUE(server->start());
    Launcher::setServer(server->url("/udp/"));
    bridge = std::make_unique<agentManager>(nullptr, "");
  }

  void TearDown() override {
    shells.clear();
    app.reset();
    engine::Director::instance().reset();
    bridge.reset();
    server.reset();
    Launcher::setServer("");
    engine::Files::shared().setSearchPaths(savedSearchPaths);
    engine::Files::shared().setWritablePath("");
    engine::Device::shared().resetForTests();
    resetBuildFlagsForTesting();
    engine::Logger::setSink({});
    engine::Logger::setLevel(engine::LogLevel::Debug);
    fs::remove_all(root);
  }

  // Publishes a version: its list and every file.
  void serve(const std::string& version, const std::vector<ServedFile>& files,
             const std::vector<std::string>& dirs = {}) {
    served = listText(version, files, dirs);
    server->setRoute("/udp/flist", testsupport::HttpTestServer::Route::ok(served));
    for (const auto& f : files)
      server->setRoute("/udp/" + f.name, testsupport::HttpTestServer::Route::ok(f.content));
  }

  // A phone whose SDK bridge runs over the stand-in SDK of the given channel.
  void usePhone(const std::string& channel, std::optional<int> versionCode = std::nullopt) {
    engine::Device::shared().setPlatformNameForTests("android");
    engine::Device::shared().setAppVersionCodeForTests(versionCode);
    settingsPath = (root / "sdk.conf").string();
    std::ofstream(settingsPath) << "appKey=0A1B2C3D-4E5F-6A7B-8C9D-0E1F2A3B4C5D\n";
    sdk = std::make_shared<StandInSdk>(StandInSdk::Options{.channelId = channel});
    bridge = std::make_unique<agentManager>(sdk, settingsPath);
  }

  void startUpdater(bool release = true) {
    resetBuildFlagsForTesting();
    ASSERT_TRUE(setBuildFlags({4, true, release}));
    LauncherScene::Options options;
    options.bridge = bridge.get();
    options.startShell = [this](const std::string& version, bool flag) { shells.push_back({version, flag}); };
    options.exitProgram = [this] { ++exits; };
    engine::ManualClock* clock = app->manualClock();
    options.httpClock = [clock] {
      return std::chrono::steady_clock::time_point() +
             std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                 std::chrono::duration<double>(clock->now()));
    };
    LauncherScene::start(std::move(options));
  }

  // The updater scene the director shows or is about to show.
  LauncherScene* scene() const {
    engine::Director& d = engine::Director::instance();
    if (auto* s = dynamic_cast<LauncherScene*>(d.getEnteringScene())) return s;
    return dynamic_cast<LauncherScene*>(d.getRunningScene());
  }

  // Frames of 50 ms until the update ended (or the bound is reached). A frame waits on the sockets
  // for readiness when a request is open; no frame sleeps to let time pass.
  void runUntilEnd(int maxFrames = 4000) {
    for (int i = 0; i < maxFrames; ++i) {
      LauncherScene* s = scene();
      if (s && (s->state() == LauncherScene::State::Done || s->state() == LauncherScene::State::Failed))
        return;
      if (s && s->httpClient().activeCount() > 0)
        s->httpClient().waitForActivity(std::chrono::milliseconds(20));
      app->step(0.05);
      engine::Device::shared().poll();
    }
    FAIL() << "the update did not end";
  }

  // The text of the last alert.
  const engine::Device::Alert& lastAlert() const { return engine::Device::shared().alerts().back(); }
  // Presses a button of the error alert and lets the answer run.
  void answerError(int button) {
    ASSERT_TRUE(engine::Device::shared().answerAlert(scene()->errorAlertId(), button));
    engine::Device::shared().poll();
    app->step(0.05);
  }

  fs::path root;
  fs::path upd;
  std::unique_ptr<engine::Application> app;
  std::vector<std::string> savedSearchPaths;
  std::unique_ptr<testsupport::HttpTestServer> server;
  std::string served;
  std::string settingsPath;
  std::shared_ptr<StandInSdk> sdk;
  std::unique_ptr<agentManager> bridge;
  std::vector<std::pair<std::string, bool>> shells;
  int exits = 0;
  std::vector<std::string> logged;
};
