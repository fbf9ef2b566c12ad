/*
 * Checks what happens when a handler throws: depending on platform and release flag, the trap
 * shows an alert, sends a report, or only logs. The fixture installs the shared trap and replaces
 * its outgoing hooks with recorders. A test then picks the platform with startOn(), makes a timer
 * throw, steps frames, and looks at the alerts, the recorded reports and the console lines. Trap
 * and device are process-wide, so their state has to be reset between runs.
 */
#include "app/common/errorTrap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "../GameRunFixture.h"
#include "app/MyApp.h"
#include "app/common/cmd.h"
#include "config.h"
#include "engine/core/ErrorTrap.h"
#include "engine/core/Logger.h"
#include "engine/core/ReleasePool.h"
#include "engine/platform/Device.h"
#include "engine/scene/Director.h"
#include "framework/scheduler.h"

namespace {

// Keeps the recorders that the trap's hooks write to, and the shell when a test needs one.
class ErrorTrapTest : public GameRunFixture {
 protected:
  void SetUp() override {
    GameRunFixture::SetUp();
    // The reset comes before install(), so counts and hooks left by an earlier test do not leak
    // into this one.
    errorTrap::shared().resetForTesting();
    errorTrap::shared().install();
    errorTrap::shared().setPacketSender([this](int cmd, const std::string& body) {
      sent.push_back({cmd, body});
    });
    errorTrap::shared().setSdkErrorLog([this](int id, const std::string& text) {
      sdkLog.push_back({id, text});
    });
  }
  void TearDown() override {
    // The shell goes first, while the environment it was made in still stands. The handler and the
    // trap are reset next because the recorders hold this fixture's address and must not be called
    // once it is gone.
    shell.reset();
    engine::ErrorTrap::setHandler({});
    errorTrap::shared().resetForTesting();
    GameRunFixture::TearDown();
  }

  // The platform the trap runs on, the release flag, and a shell made by a direct start.
  void startOn(const char* platform, bool release, bool withShell = true) {
    engine::Device::shared().setPlatformNameForTests(platform);
    // The 4 is the first part of the version seen in alerts and reports; the shell supplies the
    // rest, "0.0.0". A failed ASSERT leaves only this helper, not the calling test.
    ASSERT_TRUE(setBuildFlags(BuildFlags{4, false, release}));
    if (withShell) {
      shell = std::make_unique<MyApp>("0.0.0", false, bridge);
      // Exit codes are recorded here, so a test can check that the shell ended the program while
      // the test process goes on.
      shell->setTerminator([this](int code) { terminated.push_back(code); });
    }
  }
  void step(int frames) {
    for (int i = 0; i < frames; ++i) {
      // One frame: timers run, the device is polled, and released objects are freed.
      engine::Director::instance().update(1.0 / 60);
      engine::Device::shared().poll();
      engine::ReleasePool::drain();
    }
  }
  // One handler that fails: a timer that throws once.
  void failOnce(const std::string& what) {
    // The delay is one frame long, so the single step that follows is enough to fire it.
    performWithDelayGlobal([what] { throw std::runtime_error(what); }, 1.0 / 60);
    step(1);
  }
  const std::vector<engine::Device::Alert>& alerts() { return engine::Device::shared().alerts(); }

  struct Sent {
    int cmd;
    std::string body;
  };
  std::shared_ptr<MyApp::AgentBridge> bridge = std::make_shared<MyApp::AgentBridge>();
  std::unique_ptr<MyApp> shell;
  std::vector<Sent> sent;
  std::vector<std::pair<int, std::string>> sdkLog;
  std::vector<int> terminated;
};

TEST_F(ErrorTrapTest, DesktopShowsTheAlertTitledWithTheVersionEvenInReleaseBuilds) {
  startOn("linux", true);
  failOnce("attempt to index a nil value");
  ASSERT_EQ(alerts().size(), 1u);
  const auto& a = alerts()[0];
  EXPECT_EQ(a.title, "4.0.0.0");
  // A result of 0 from rfind with start 0 means the message begins with this text.
  EXPECT_EQ(a.message.rfind("attempt to index a nil value\n", 0), 0u) << a.message;
  EXPECT_NE(a.message.find("in timer"), std::string::npos) << a.message;  // the stack names the handler
  EXPECT_EQ(a.buttons, (std::vector<std::string>{"继续运行", "退出游戏"}));
  EXPECT_TRUE(sent.empty());
  EXPECT_TRUE(sdkLog.empty());

  // The console block: separator, the error behind its marker, the stack, separator.
  const std::string separator(40, '-');
  ASSERT_GE(logged.size(), 4u);
  auto first = std::find(logged.begin(), logged.end(), separator);
  ASSERT_NE(first, logged.end());
  EXPECT_EQ(*(first + 1), "ERROR: attempt to index a nil value");
  // The stack is logged as one entry, so the closing separator stands three entries after the
  // opening one.
  EXPECT_EQ(*(first + 3), separator);
}

TEST_F(ErrorTrapTest, PhoneReleaseBuildReportsToServerAndSdkAndShowsNothing) {
  startOn("android", true);
  failOnce("boom");
  EXPECT_TRUE(alerts().empty());
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].cmd, CMD_CLIENT_LOG);
  const std::string& body = sent[0].body;
  EXPECT_EQ(body.rfind("{version=4.0.0.0,errorStack=boom\n", 0), 0u) << body;
  EXPECT_EQ(body.back(), '}');
  EXPECT_NE(body.find("in timer"), std::string::npos);
  ASSERT_EQ(sdkLog.size(), 1u);
  EXPECT_EQ(sdkLog[0].first, 0);
  // Server and SDK get the very same text.
  EXPECT_EQ(sdkLog[0].second, body);
}

TEST_F(ErrorTrapTest, EachPlatformAndFlagGetsItsReaction) {
  struct Case {
    const char* platform;
    bool release;
    bool alert;
    bool report;
  };
  // Linux and Windows alert whatever the flag says. Phones alert in debug builds and report in
  // release builds. The mac does neither.
  const Case cases[] = {
      {"linux", false, true, false}, {"windows", true, true, false}, {"android", false, true, false},
      {"ios", false, true, false},   {"ios", true, false, true},     {"mac", true, false, false},
      {"mac", false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.platform) + (c.release ? " release" : ""));
    // The fixture is torn down and set up by hand for each case. Otherwise an alert still open, or
    // "x" already reported once, would hold back the next reaction. The recorders are members that
    // outlive this, so they are cleared separately.
    TearDown();
    SetUp();
    sent.clear();
    sdkLog.clear();
    startOn(c.platform, c.release);
    failOnce("x");
    EXPECT_EQ(alerts().size(), c.alert ? 1u : 0u);
    EXPECT_EQ(sent.size(), c.report ? 1u : 0u);
    EXPECT_EQ(sdkLog.size(), c.report ? 1u : 0u);
  }
}

TEST_F(ErrorTrapTest, AfterContinueTheProgramGoesOnInTheStateTheHandlerLeft) {
  startOn("linux", true);
  int counter = 0;
  scheduleGlobal(
      [&](double) {
        // The count goes up before the throw, and nothing rolls it back: after the failing tick it
        // stands at 2.
        ++counter;
        if (counter == 2) throw std::runtime_error("second tick fails");
      },
      0.5);
  // Sixty frames are one second, so the timer fires at 0.5 and 1.0 and fails the second time.
  step(60);
  ASSERT_EQ(alerts().size(), 1u);
  EXPECT_EQ(counter, 2);
  // Answers are numbered from 1 in button order: 1 goes on, 2 quits.
  ASSERT_TRUE(engine::Device::shared().answerAlert(alerts()[0].id, 1));
  step(30);
  EXPECT_EQ(counter, 3);  // the failing timer itself still runs
  EXPECT_FALSE(errorTrap::shared().alertOpen());
  EXPECT_FALSE(engine::Device::shared().exitRequested());
  EXPECT_TRUE(terminated.empty());

  // "退出游戏" ends the program through the shell.
  failOnce("again");
  ASSERT_EQ(alerts().size(), 2u);
  engine::Device::shared().answerAlert(alerts()[1].id, 2);
  step(1);
  EXPECT_TRUE(engine::Device::shared().exitRequested());
  EXPECT_TRUE(engine::Director::instance().isEnding());
  EXPECT_EQ(terminated, std::vector<int>{0});
}

TEST_F(ErrorTrapTest, AHandlerFailingEveryFrameGivesOneAlertAtATimeAndABoundedConsole) {
  startOn("linux", false);
  scheduleUpdateGlobal([](double) { throw std::runtime_error("every frame"); });
  step(600);
  EXPECT_EQ(alerts().size(), 1u);
  EXPECT_TRUE(errorTrap::shared().alertOpen());
  // Whole blocks at the 1st, 2nd, 4th ... 512th time: ten blocks of four lines, and nothing else.
  const auto blocks = std::count(logged.begin(), logged.end(), std::string(40, '-')) / 2;
  // Each block has two separators, hence the halving. The powers of two from 1 to 512 are ten, and
  // 1024 lies beyond the 600 frames.
  EXPECT_EQ(blocks, 10);
  EXPECT_NE(std::find(logged.begin(), logged.end(), "ERROR (seen 512 times): every frame"), logged.end());

  engine::Device::shared().answerAlert(alerts()[0].id, 1);
  step(1);  // the answer is delivered, and the next failure raises the next alert
  step(1);
  EXPECT_EQ(alerts().size(), 2u);
}

TEST_F(ErrorTrapTest, PhoneReportsAreBoundedAndEachDistinctErrorGoesOnce) {
  startOn("android", true);
  scheduleUpdateGlobal([](double) { throw std::runtime_error("every frame"); });
  step(300);
  EXPECT_EQ(sent.size(), 1u);
  // The repeating timer has to stop here, so that the loop below raises only its own errors.
  engine::Director::instance().getScheduler().unscheduleAll();

  for (int i = 0; i < 3 * errorTrap::kMaxReports; ++i) failOnce("error " + std::to_string(i));
  // The limit covers the whole run: the "every frame" report already used one place, so one fewer
  // of the new errors gets through.
  EXPECT_EQ(sent.size(), static_cast<size_t>(errorTrap::kMaxReports));
  EXPECT_EQ(sdkLog.size(), static_cast<size_t>(errorTrap::kMaxReports));
  EXPECT_TRUE(alerts().empty());
}

TEST_F(ErrorTrapTest, WorksBeforeTheShellExistsAndWithoutAConnection) {
  startOn("android", true, /*withShell=*/false);
  errorTrap::shared().setPacketSender(nullptr);
  failOnce("while updating");
  ASSERT_EQ(sdkLog.size(), 1u);
  // Without a shell the rest of the version is not known, and "unknown" stands in its place. A
  // missing sender does not keep the report from the SDK log.
  EXPECT_EQ(sdkLog[0].second.rfind("{version=4.unknown,errorStack=while updating\n", 0), 0u);
  EXPECT_NE(std::find(logged.begin(), logged.end(), "error report not sent: there is no connection yet"),
            logged.end());

  // On the desktop without a shell, "退出游戏" still ends the program.
  TearDown();
  SetUp();
  startOn("linux", true, /*withShell=*/false);
  failOnce("early");
  ASSERT_EQ(alerts().size(), 1u);
  EXPECT_EQ(alerts()[0].title, "4.unknown");
  engine::Device::shared().answerAlert(alerts()[0].id, 2);
  step(1);
  EXPECT_TRUE(engine::Device::shared().exitRequested());
}

TEST_F(ErrorTrapTest, SecretsNeverLeaveInAReportOrAnAlert) {
  startOn("android", true);
  // The value is registered before the failure, so it is already known when the error text is
  // reported and logged.
  engine::Logger::addSecretValue("s3cr3t-passport");
  failOnce("bad reply {Passport='s3cr3t-passport'}");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].body.find("s3cr3t-passport"), std::string::npos);
  for (const auto& line : logged) EXPECT_EQ(line.find("s3cr3t-passport"), std::string::npos) << line;
}

TEST_F(ErrorTrapTest, TheTrapNeverThrowsEvenWhenItsHooksDo) {
  startOn("android", true);
  errorTrap::shared().setPacketSender(
      [](int, const std::string&) { throw std::runtime_error("socket gone"); });
  // The sender throws inside the trap's own error handling, and the exception must end there. The
  // next failure uses a different text, so it is not passed over as a repeat.
  EXPECT_NO_THROW(errorTrap::shared().onError("x", "stack"));
  failOnce("y");
  int after = 0;
  performWithDelayGlobal([&] { ++after; }, 1.0 / 60);
  step(1);
  // A timer set after both failures still runs, which shows that the scheduler came through them.
  EXPECT_EQ(after, 1);
}

}  // namespace
