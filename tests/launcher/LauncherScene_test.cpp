// The updater against a real HTTP server on 127.0.0.1: whole updates, failures, path safety and an
// interrupted commit finished by the next run.
#include "launcher/LauncherScene.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <algorithm>

#include "LauncherFixture.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Text.h"

namespace {

using Route = testsupport::HttpTestServer::Route;
using State = LauncherScene::State;

class LauncherSceneTest : public LauncherFixture {
 protected:
  // Version 1 committed earlier: its list and files in the update folder.
  void commitVersion1(const std::vector<ServedFile>& files) {
    writeFile(upd / "flist", listText("1.0.0", files));
    for (const auto& f : files) writeFile(upd / f.name, f.content);
  }
  // What the update folder must hold after a complete update to `files`.
  std::map<std::string, std::string> expectedTree(const std::vector<ServedFile>& files) const {
    std::map<std::string, std::string> out{{"flist", served}};
    for (const auto& f : files) out[f.name] = f.content;
    return out;
  }
};

TEST_F(LauncherSceneTest, AnUpdateLeavesExactlyTheServedFilesAndList) {
  commitVersion1({{"a.txt", "old a"}, {"b.txt", "b"}, {"gone.txt", "gone"}});
  std::vector<ServedFile> v2{{"a.txt", "new a"}, {"b.txt", "b"}, {"res/ui/new.png", std::string(5000, 'x')}};
  serve("2.0.0", v2, {"res/", "res/ui/"});
  startUpdater();
  runUntilEnd();

  EXPECT_EQ(scene()->result(), Launcher::SUCCESSED);
  EXPECT_EQ(tree(upd), expectedTree(v2));
  ASSERT_EQ(shells.size(), 1u);
  EXPECT_EQ(shells[0], (std::pair<std::string, bool>{"2.0.0", true}));
  // The unchanged file was trusted, not fetched.
  EXPECT_EQ(server->requestCount("/udp/b.txt"), 0);
  EXPECT_EQ(server->totalRequests(), 3);

  LauncherScene* s = scene();
  EXPECT_EQ(s->statusLabel()->getString(), Launcher::STR_LCHER_UPDATING_TEXT);
  EXPECT_EQ(s->progressLabel()->getString(), "100%");
  EXPECT_FLOAT_EQ(s->progressBar()->getPercentage(), 100);
  EXPECT_TRUE(s->logoSprite()->isGrey());
  EXPECT_EQ(engine::Director::instance().getDesignResolutionSize().height, 640);

  // Committed files are found ahead of the installed ones.
  writeFile(root / "installed" / "a.txt", "installed a");
  Launcher::useUpdateFolder();
  EXPECT_EQ(readFile(engine::Files::shared().fullPathFor("a.txt")), "new a");
}

TEST_F(LauncherSceneTest, EqualVersionsStartTheShellWithoutDownloading) {
  commitVersion1({{"a.txt", "a"}});
  writeFile(upd / "flist.udp", "left over");
  // Digests differ, but the versions are what counts.
  serve("1.0.0", {{"a.txt", "changed"}});
  startUpdater(/*release=*/false);
  runUntilEnd();

  EXPECT_EQ(scene()->result(), Launcher::SUCCESSED);
  EXPECT_EQ(shells, (std::vector<std::pair<std::string, bool>>{{"1.0.0_test", false}}));
  EXPECT_EQ(server->totalRequests(), 1);
  EXPECT_FALSE(fs::exists(upd / "flist.udp"));
  EXPECT_EQ(readFile(upd / "a.txt"), "a");
  EXPECT_EQ(scene()->progressLabel(), nullptr);
  EXPECT_EQ(server->requestCount("/udptest/flist"), 0);  // the address was set by the test
}

TEST_F(LauncherSceneTest, ANewVersionWithTheSameDigestsCommitsTheListAndRemovesTheRest) {
  commitVersion1({{"a.txt", "a"}, {"b.txt", "b"}});
  serve("1.1.0", {{"a.txt", "a"}});
  startUpdater();
  runUntilEnd();

  EXPECT_EQ(tree(upd), expectedTree({{"a.txt", "a"}}));
  EXPECT_EQ(shells, (std::vector<std::pair<std::string, bool>>{{"1.1.0", true}}));
  EXPECT_EQ(server->totalRequests(), 1);
  // Nothing to fetch counts as all done.
  EXPECT_EQ(scene()->progressLabel()->getString(), "100%");
}

TEST_F(LauncherSceneTest, ListChoiceStoredThenInstalledThenDefault) {
  // No list anywhere: the default version 1.0.0, so a server with that version needs nothing.
  serve("1.0.0", {{"a.txt", "a"}});
  startUpdater();
  runUntilEnd();
  EXPECT_EQ(shells.back().first, "1.0.0");
  EXPECT_EQ(server->totalRequests(), 1);

  // An unreadable stored list counts as missing: the installed one (1.5) is used.
  shells.clear();
  writeFile(upd / "flist", "{version=");
  writeFile(root / "installed" / "flist", listText("1.5", {}));
  serve("1.5", {});
  startUpdater();
  runUntilEnd();
  EXPECT_EQ(shells, (std::vector<std::pair<std::string, bool>>{{"1.5", false}}));
}

TEST_F(LauncherSceneTest, APhoneWithAnOldApplicationIsWarnedAndStillUpdated) {
  usePhone("110000", 3);
  serve("2.0.0", {{"a.txt", "a"}});
  startUpdater();
  app->step(0.05);
  sdk->emitUser(sdkUserResult::initSucceeded);
  runUntilEnd();

  const auto& alerts = engine::Device::shared().alerts();
  ASSERT_GE(alerts.size(), 1u);
  EXPECT_EQ(alerts[0].title, "appVersion: 3.1.0.0");
  EXPECT_EQ(alerts[0].buttons, (std::vector<std::string>{"进入游戏", "退出游戏"}));
  EXPECT_EQ(scene()->result(), Launcher::SUCCESSED);
  EXPECT_EQ(readFile(upd / "a.txt"), "a");

  ASSERT_TRUE(engine::Device::shared().answerAlert(alerts[0].id, 2));
  engine::Device::shared().poll();
  EXPECT_EQ(exits, 1);
}

TEST_F(LauncherSceneTest, TheUpdaterWaitsForTheSdkBridge) {
  usePhone("110000");
  serve("2.0.0", {});
  startUpdater();
  for (int i = 0; i < 100; ++i) app->step(0.1);
  EXPECT_EQ(scene()->state(), State::WaitingForSdk);
  EXPECT_EQ(server->totalRequests(), 0);
  sdk->emitUser(sdkUserResult::initSucceeded);
  runUntilEnd();
  EXPECT_EQ(scene()->result(), Launcher::SUCCESSED);
}

TEST_F(LauncherSceneTest, AnSdkThatCannotStartEndsInTheErrorAlertAndReconnectTriesAgain) {
  usePhone("110000");
  serve("2.0.0", {});
  startUpdater();
  app->step(0.05);
  sdk->emitUser(sdkUserResult::initFailed);
  runUntilEnd();
  EXPECT_EQ(scene()->result(), Launcher::OTHER_ERROR);
  EXPECT_EQ(lastAlert().message, "errorCode: 3");
  EXPECT_EQ(server->totalRequests(), 0);

  answerError(1);
  sdk->emitUser(sdkUserResult::initSucceeded);
  runUntilEnd();
  EXPECT_EQ(scene()->result(), Launcher::SUCCESSED);
}

TEST_F(LauncherSceneTest, ProgressCountsTheFinishedFilesAgainstTheTotal) {
  serve("2.0.0", {{"a.bin", std::string(1000, 'a')}, {"b.bin", std::string(3000, 'b')}});
  server->setRoute("/udp/b.bin", Route::withStatus(404));
  startUpdater();
  runUntilEnd();
  EXPECT_EQ(scene()->progressLabel()->getString(), "25%");
  EXPECT_FLOAT_EQ(scene()->progressBar()->getPercentage(), 25);
  EXPECT_EQ(scene()->plan().totalBytes, 4000u);
}

struct FailureCase {
  const char* what;
  std::function<void(LauncherSceneTest&)> arrange;
  Launcher::UpdateRetType code;
  std::string messagePrefix;
  int fileRequests;  // requests of "/udp/f.bin"
};

TEST_F(LauncherSceneTest, FailuresEndInTheErrorAlertAndTheOldListStays) {
  const std::string content(3000, 'f');
  // The file's first `resets` requests are reset, the later ones served.
  auto flaky = [&content](int resets) {
    return [&content, resets](LauncherSceneTest& t) {
      Route r = Route::ok(content);
      r.resetFirst = resets;
      t.server->setRoute("/udp/f.bin", r);
    };
  };
  const std::vector<FailureCase> cases = {
      {"three resets are repeated", flaky(3), Launcher::SUCCESSED, "", 4},
      {"a fourth reset fails", flaky(4), Launcher::NETWORK_ERROR, "errorCode: 1 (code=", 4},
      {"404 fails at once",
       [](LauncherSceneTest& t) { t.server->setRoute("/udp/f.bin", Route::withStatus(404, "no")); },
       Launcher::NETWORK_ERROR, "errorCode: 1 (code=404,msg=HTTP status 404)", 1},
      {"a digest mismatch",
       [](LauncherSceneTest& t) { t.server->setRoute("/udp/f.bin", Route::ok(std::string(3000, 'g'))); },
       Launcher::MD5_ERROR, "errorCode: 2", 1},
      {"a body longer than the list says",
       [](LauncherSceneTest& t) { t.server->setRoute("/udp/f.bin", Route::ok(std::string(3001, 'f'))); },
       Launcher::NETWORK_ERROR, "errorCode: 1 (code=63,", 4},
      {"an unreadable list",
       [](LauncherSceneTest& t) { t.server->setRoute("/udp/flist", Route::ok("{version='2',")); },
       Launcher::OTHER_ERROR, "errorCode: 3", 0},
      {"an absurd size",
       [](LauncherSceneTest& t) {
         t.server->setRoute(
             "/udp/flist",
             Route::ok("{version='2',fileInfoList={{name='f.bin',code='x',size=1125899906842624}}}"));
       },
       Launcher::OTHER_ERROR, "errorCode: 3", 0},
      {"a list without a status 200",
       [](LauncherSceneTest& t) { t.server->setRoute("/udp/flist", Route::withStatus(500)); },
       Launcher::NETWORK_ERROR, "errorCode: 1 (code=500,msg=HTTP status 500)", 0},
      {"an unreadable installed list",
       [](LauncherSceneTest& t) {
         fs::remove(t.upd / "flist");
         writeFile(t.root / "installed" / "flist", "garbage");
       },
       Launcher::OTHER_ERROR, "errorCode: 3", 0},
  };
  for (const FailureCase& c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    commitVersion1({{"f.bin", "old"}});
    const std::string oldList = readFile(upd / "flist");
    serve("2.0.0", {{"f.bin", content}});
    c.arrange(*this);
    startUpdater();
    runUntilEnd();
    EXPECT_EQ(scene()->result(), c.code);
    EXPECT_EQ(server->requestCount("/udp/f.bin"), c.fileRequests);
    if (c.code == Launcher::SUCCESSED) {
      EXPECT_EQ(readFile(upd / "f.bin"), content);
      continue;
    }
    EXPECT_TRUE(shells.empty());
    // The alert keeps its short form; the console says why.
    const std::string reason = "the update ends with code " + std::to_string(static_cast<int>(c.code)) + " (";
    EXPECT_TRUE(std::any_of(logged.begin(), logged.end(), [&](const std::string& line) {
      return line.find(reason) != std::string::npos && line.find("no detail") == std::string::npos;
    }));
    EXPECT_EQ(lastAlert().title, "网络连接失败");
    EXPECT_EQ(lastAlert().message.rfind(c.messagePrefix, 0), 0u) << lastAlert().message;
    EXPECT_EQ(lastAlert().buttons, (std::vector<std::string>{"重新连接", "退出游戏"}));
    if (fs::exists(upd / "flist")) {
      EXPECT_EQ(readFile(upd / "flist"), oldList);
    }
    if (c.code == Launcher::MD5_ERROR) {
      EXPECT_EQ(readFile(upd / "f.bin.udp"), std::string(3000, 'g'));  // kept, replaced by the next download
      EXPECT_EQ(readFile(upd / "f.bin"), "old");
    }
  }
}

TEST_F(LauncherSceneTest, ReconnectStartsAFreshUpdaterAndExitEndsTheProgram) {
  commitVersion1({{"f.bin", "old"}});
  serve("2.0.0", {{"f.bin", "new"}});
  server->setRoute("/udp/f.bin", Route::withStatus(404));
  startUpdater();
  runUntilEnd();
  LauncherScene* failed = scene();
  ASSERT_EQ(failed->result(), Launcher::NETWORK_ERROR);

  server->setRoute("/udp/f.bin", Route::ok("new"));
  answerError(1);
  ASSERT_NE(scene(), failed);
  runUntilEnd();
  EXPECT_EQ(scene()->result(), Launcher::SUCCESSED);
  EXPECT_EQ(readFile(upd / "f.bin"), "new");
  EXPECT_EQ(shells.size(), 1u);

  // "退出游戏" of a failed update ends the program.
  TearDown();
  SetUp();
  server->setRoute("/udp/flist", Route::withStatus(503));
  startUpdater();
  runUntilEnd();
  answerError(2);
  EXPECT_EQ(exits, 1);
}

TEST_F(LauncherSceneTest, AStalledDownloadTimesOutOnTheEngineClockAndIsRepeated) {
  commitVersion1({{"f.bin", "old"}});
  serve("2.0.0", {{"f.bin", "new"}});
  server->setRoute("/udp/f.bin", Route::stallAfterHeaders(3, "n"));
  startUpdater();
  // Frames of one second: each attempt gives up after 30 seconds without a byte.
  double seconds = 0;
  for (int i = 0; i < 400 && scene()->state() != State::Failed; ++i) {
    if (scene()->httpClient().activeCount())
      scene()->httpClient().waitForActivity(std::chrono::milliseconds(5));
    app->step(1.0);
    seconds += 1.0;
    engine::Device::shared().poll();
  }
  ASSERT_EQ(scene()->state(), State::Failed);
  EXPECT_EQ(server->requestCount("/udp/f.bin"), 4);
  EXPECT_GE(seconds, 4 * 30);
  EXPECT_EQ(lastAlert().message.rfind("errorCode: 1 (code=28,", 0), 0u) << lastAlert().message;
  EXPECT_FALSE(fs::exists(upd / "f.bin.udp"));
}

TEST_F(LauncherSceneTest, OnChannel000108EveryFailureShowsTheFixedText) {
  usePhone("000108");
  server->setRoute("/udp/flist", Route::withStatus(404));
  startUpdater();
  app->step(0.05);
  sdk->emitUser(sdkUserResult::initSucceeded);
  runUntilEnd();
  EXPECT_EQ(lastAlert().title, "网络连接失败");
  EXPECT_EQ(lastAlert().message, "网络连接失败，请在流畅的网络环境下体验游戏。");
}

TEST_F(LauncherSceneTest, ListNamesCannotReachOutsideTheUpdateFolder) {
  const char* names[] = {"../outside.txt",
                         "/tmp/launcher_abs.txt",
                         "a/../../outside.txt",
                         "flist",
                         "x.udp",
                         "a\\..\\outside.txt",
                         "c:outside.txt",
                         "./a",
                         "a//b"};
  for (const char* name : names) {
    SCOPED_TRACE(name);
    TearDown();
    SetUp();
    commitVersion1({{"keep.txt", "keep"}});
    writeFile(root / "outside.txt", "outside");
    const auto before = tree(root);
    served = "{version='2',fileInfoList={{name='" + std::string(name) + "',code='" + codeOf("evil") +
             "',size=4},{name='ok.txt',code='" + codeOf("ok") + "',size=2}}}";
    server->setRoute("/udp/flist", Route::ok(served));
    server->setRoute("/udp/ok.txt", Route::ok("ok"));
    startUpdater();
    runUntilEnd();
    EXPECT_EQ(scene()->result(), Launcher::OTHER_ERROR);
    EXPECT_EQ(server->totalRequests(), 1);  // nothing after the list
    EXPECT_EQ(tree(root), before);
    EXPECT_FALSE(fs::exists("/tmp/launcher_abs.txt"));
  }

  // A link planted in the update folder is removed (never followed) and the update goes on; nothing
  // outside is touched.
  for (int kind : {0, 1, 2}) {
    TearDown();
    SetUp();
    fs::create_directories(root / "elsewhere");
    writeFile(root / "elsewhere" / "old.txt", "precious");
    fs::create_directories(upd);
    fs::create_symlink(root / "elsewhere", upd / "res");
    writeFile(upd / "flist", listText("1.0.0", {{"res/old.txt", "o"}}));
    const auto before = tree(root / "elsewhere");
    if (kind == 0) serve("2.0.0", {});                                                // a removal
    if (kind == 1) serve("2.0.0", {{"res/old.txt", "new"}, {"res/new.txt", "new"}});  // downloads
    if (kind == 2) serve("2.0.0", {}, {"res/sub/"});                                  // a folder
    startUpdater();
    runUntilEnd();
    EXPECT_EQ(scene()->result(), Launcher::SUCCESSED) << kind;
    EXPECT_EQ(tree(root / "elsewhere"), before) << kind;
    EXPECT_FALSE(fs::exists(root / "elsewhere" / "sub")) << kind;
    EXPECT_FALSE(fs::is_symlink(upd / "res")) << kind;
    EXPECT_EQ(readFile(upd / "flist"), served) << kind;
    if (kind == 1) {
      EXPECT_EQ(readFile(upd / "res" / "new.txt"), "new");
    }
    if (kind == 2) {
      EXPECT_TRUE(fs::is_directory(upd / "res" / "sub"));
    }
    EXPECT_TRUE(std::any_of(logged.begin(), logged.end(), [](const std::string& line) {
      return line.find("removed the link res from the update folder") != std::string::npos;
    })) << kind;
  }

  // A folder of the list is checked the same way, and so is a stored list: one that names a file
  // outside counts as unreadable, so its names are never removed.
  TearDown();
  SetUp();
  writeFile(root / "outside.txt", "outside");
  writeFile(upd / "flist", "{version='1',fileInfoList={{name='../outside.txt',code='x',size=1}}}");
  serve("2.0.0", {{"ok.txt", "ok"}});
  startUpdater();
  runUntilEnd();
  EXPECT_EQ(scene()->result(), Launcher::SUCCESSED);
  EXPECT_EQ(readFile(root / "outside.txt"), "outside");
}

TEST_F(LauncherSceneTest, AnInterruptedCommitIsFinishedByTheNextRun) {
  commitVersion1({{"a.txt", "a1"}, {"b.txt", "b1"}, {"gone.txt", "gone"}});
  std::vector<ServedFile> v2{{"a.txt", "a2"}, {"b.txt", "b2"}};
  serve("2.0.0", v2);
  // Something in the way of b.txt makes the commit stop after a.txt was moved into place.
  fs::remove(upd / "b.txt");
  writeFile(upd / "b.txt" / "blocker", "x");
  startUpdater();
  runUntilEnd();
  ASSERT_EQ(scene()->result(), Launcher::OTHER_ERROR);
  EXPECT_EQ(readFile(upd / "flist"),
            listText("1.0.0", {{"a.txt", "a1"}, {"b.txt", "b1"}, {"gone.txt", "gone"}}));
  EXPECT_EQ(readFile(upd / "a.txt"), "a2");
  EXPECT_EQ(readFile(upd / "b.txt.udp"), "b2");
  EXPECT_TRUE(fs::exists(upd / "gone.txt"));

  // The next run: nothing is fetched again; the moved file is recognised, the staged one committed.
  fs::remove_all(upd / "b.txt");
  const int before = server->totalRequests();
  answerError(1);
  runUntilEnd();
  EXPECT_EQ(scene()->result(), Launcher::SUCCESSED);
  EXPECT_EQ(server->totalRequests() - before, 1);
  EXPECT_EQ(tree(upd), expectedTree(v2));
  EXPECT_EQ(shells, (std::vector<std::pair<std::string, bool>>{{"2.0.0", true}}));
}

TEST_F(LauncherSceneTest, AfterAnInterruptedCommitTheFolderIsCheckedNotTheList) {
  // Version 2's commit stops after a.txt was moved into place: the folder holds a2, the list says a1.
  commitVersion1({{"a.txt", "a1"}, {"b.txt", "b1"}});
  serve("2.0.0", {{"a.txt", "a2"}, {"b.txt", "b2"}});
  fs::remove(upd / "b.txt");
  writeFile(upd / "b.txt" / "blocker", "x");
  startUpdater();
  runUntilEnd();
  ASSERT_EQ(scene()->result(), Launcher::OTHER_ERROR);
  ASSERT_EQ(readFile(upd / "a.txt"), "a2");
  fs::remove_all(upd / "b.txt");
  writeFile(upd / "b.txt", "b1");

  // Version 3 puts a.txt's old content back, and its first run also fails (before any commit), so the
  // staged list of version 2 is gone by the time version 4 comes, which has a1 too.
  serve("3.0.0", {{"a.txt", "a1"}, {"b.txt", "b3"}});
  server->setRoute("/udp/b.txt", Route::withStatus(404));
  answerError(1);
  runUntilEnd();
  ASSERT_EQ(scene()->result(), Launcher::NETWORK_ERROR);

  std::vector<ServedFile> v4{{"a.txt", "a1"}, {"b.txt", "b1"}};
  serve("4.0.0", v4);
  const int bRequests = server->requestCount("/udp/b.txt");
  answerError(1);
  runUntilEnd();
  EXPECT_EQ(scene()->result(), Launcher::SUCCESSED);
  auto inFolder = tree(upd);
  inFolder.erase("b.txt.udp");  // version 2's staged copy, harmless: reused only when its digest fits
  EXPECT_EQ(inFolder, expectedTree(v4));
  EXPECT_EQ(server->requestCount("/udp/b.txt"), bRequests);  // in its place and right: not fetched

  // An interrupted commit followed by the old version again: equal versions, yet the moved file is
  // put back.
  TearDown();
  SetUp();
  commitVersion1({{"a.txt", "a1"}, {"b.txt", "b1"}});
  serve("2.0.0", {{"a.txt", "a2"}, {"b.txt", "b2"}});
  fs::remove(upd / "b.txt");
  writeFile(upd / "b.txt" / "blocker", "x");
  startUpdater();
  runUntilEnd();
  ASSERT_EQ(readFile(upd / "a.txt"), "a2");
  fs::remove_all(upd / "b.txt");
  writeFile(upd / "b.txt", "b1");
  std::vector<ServedFile> v1{{"a.txt", "a1"}, {"b.txt", "b1"}};
  serve("1.0.0", v1);
  answerError(1);
  runUntilEnd();
  EXPECT_EQ(scene()->result(), Launcher::SUCCESSED);
  inFolder = tree(upd);
  inFolder.erase("b.txt.udp");
  EXPECT_EQ(inFolder, expectedTree(v1));
  EXPECT_EQ(shells, (std::vector<std::pair<std::string, bool>>{{"1.0.0", false}}));
}

TEST_F(LauncherSceneTest, AnUnreadableStoredListKeepsWhatIsRightAndRemovesWhatWouldShadow) {
  // Installed: version 1. The update folder holds version 2's files, but its list cannot be read.
  writeFile(root / "installed" / "flist", listText("1.0.0", {{"a.txt", "a1"}, {"old.txt", "o1"}}));
  writeFile(root / "installed" / "a.txt", "a1");
  writeFile(root / "installed" / "old.txt", "o1");
  writeFile(upd / "flist", "{version='2.0.0', fileInfoList={");
  writeFile(upd / "a.txt", "a2");
  writeFile(upd / "old.txt", "o2");
  writeFile(upd / "res" / "stale.png", "stale");
  // Version 3 keeps a.txt as version 2 had it, drops old.txt and stale.png, adds b.txt.
  std::vector<ServedFile> v3{{"a.txt", "a2"}, {"b.txt", "b3"}};
  serve("3.0.0", v3);
  startUpdater();
  runUntilEnd();
  EXPECT_EQ(scene()->result(), Launcher::SUCCESSED);
  EXPECT_EQ(server->requestCount("/udp/a.txt"), 0);  // the folder's copy is right
  EXPECT_EQ(server->requestCount("/udp/b.txt"), 1);
  EXPECT_EQ(tree(upd), expectedTree(v3));
  EXPECT_EQ(readFile(root / "installed" / "old.txt"), "o1");
}

TEST_F(LauncherSceneTest, PartialDownloadsOfEarlierRunsAreSweptAtStart) {
  commitVersion1({{"f.bin", "old"}});
  writeFile(upd / ".f.bin.udp.download-4242-7", std::string(370, 'p'));
  writeFile(upd / "res" / ".g.png.udp.download-1-1", "p");
  serve("1.0.0", {{"f.bin", "old"}});
  startUpdater();
  runUntilEnd();
  EXPECT_EQ(scene()->result(), Launcher::SUCCESSED);
  EXPECT_FALSE(fs::exists(upd / ".f.bin.udp.download-4242-7"));
  EXPECT_FALSE(fs::exists(upd / "res" / ".g.png.udp.download-1-1"));
  EXPECT_EQ(readFile(upd / "f.bin"), "old");
}

// Writes beyond a small size fail as on a full disk (EFBIG, as the file size limit gives it).
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    previousHandler = ::signal(SIGXFSZ, SIG_IGN);
    ::getrlimit(RLIMIT_FSIZE, &previous);
    rlimit limited = previous;
    limited.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &limited);
  }
  ~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &previous);
    ::signal(SIGXFSZ, previousHandler);
  }

 private:
  rlimit previous{};
  void (*previousHandler)(int) = nullptr;
};

TEST_F(LauncherSceneTest, AFullDiskDropsTheStagedFilesAndSaysSo) {
  commitVersion1({{"a.bin", "old a"}, {"f.bin", "old f"}});
  const std::string big(20000, 'f');
  std::vector<ServedFile> v2{{"a.bin", "new a"}, {"f.bin", big}};
  serve("2.0.0", v2);
  writeFile(upd / "earlier.bin.udp", "left by an earlier version");
  {
    FileSizeLimit limit(8192);
    startUpdater();
    runUntilEnd();
  }
  EXPECT_EQ(scene()->result(), Launcher::OTHER_ERROR);
  EXPECT_EQ(server->requestCount("/udp/f.bin"), 1);  // no repeats: they cannot help
  EXPECT_EQ(lastAlert().message, "errorCode: 3");
  EXPECT_TRUE(std::any_of(logged.begin(), logged.end(), [](const std::string& line) {
    return line.find("the update ends with code 3 (other): the disk is full") != std::string::npos;
  }));
  EXPECT_FALSE(fs::exists(upd / "a.bin.udp"));
  EXPECT_FALSE(fs::exists(upd / "earlier.bin.udp"));
  EXPECT_EQ(readFile(upd / "a.bin"), "old a");

  // With room again, "重新连接" goes through.
  answerError(1);
  runUntilEnd();
  EXPECT_EQ(scene()->result(), Launcher::SUCCESSED);
  EXPECT_EQ(tree(upd), expectedTree(v2));
}

}  // namespace
