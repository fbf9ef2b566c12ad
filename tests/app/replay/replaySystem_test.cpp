/*
 * Drives recording and playback through a real application object and checks both ends: the text
 * of the replay file and the input events that reach a scene listener. The fixture gives every
 * test its own temporary folder as writable path and a hand-moved wall clock, so entry times are
 * exact. Recording tests send touches and keys to the application and read the file back; playback
 * tests write a file, start the replay with that same application as input sink, and advance in
 * ticks of 0.1 s. The recorder, the device and the file layer are process-wide singletons, so
 * recorder and device are reset around each test.
 */
#include "app/replay/replaySystem.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/app/Application.h"
#include "engine/core/Files.h"
#include "engine/core/ReleasePool.h"
#include "engine/core/WallClock.h"
#include "engine/input/InputDispatcher.h"
#include "engine/platform/Device.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/ui/TextField.h"

namespace {

using engine::KeyCode;
using engine::Vec2;

// The header line (its date changes) is dropped; the entries are compared as text.
std::string withoutHeader(const std::string& text) {
  // Text without a line break, such as an empty file, gives an empty result; so does a file that
  // holds the header line and nothing after it.
  size_t eol = text.find('\n');
  return eol == std::string::npos ? "" : text.substr(eol + 1);
}

// Time and coordinates are passed as text so that a test fixes the exact digits expected in the
// file. In these tests type 0 is began, 1 is moved and 2 is ended.
std::string touchEntry(const char* time, int id, int type, const char* x, const char* y) {
  std::ostringstream s;
  s << "{\n\texcuteTime = " << time << ",\n\tid = " << id << ",\n\ttouchType = " << type
    << ",\n\tposX = " << x << ",\n\tposY = " << y << ",\n\topcodeType = 1,\n},\n";
  return s.str();
}

// The time is text here too, which lets the bad-file table put in things that are no valid time,
// such as nan or a quoted '0'. Type 1 is a press and 2 a release.
std::string keyEntry(const char* time, int code, int type) {
  std::ostringstream s;
  s << "{\n\texcuteTime = " << time << ",\n\tkeyCode = " << code << ",\n\tkeyType = " << type
    << ",\n\topcodeType = 2,\n},\n";
  return s.str();
}

class ReplayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp replaces the X characters in place, so this has to be a writable array and not a
    // pointer to a literal.
    char tmpl[] = "/tmp/replay_test_XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    folder = tmpl;
    engine::Files::shared().setWritablePath(folder);
    engine::WallClock::setCurrent(&wall);
    engine::Device::shared().resetForTests();
    engine::Device::shared().setAlertMode(engine::Device::AlertMode::Record);
    replaySystem::getInstance().resetForTests();
    app.director().runWithScene(engine::Scene::create().get());
    app.step(0);
    // What reaches the scene: ahead of everything but the recorder.
    engine::TouchListener touch;
    touch.onTouchBegan = [this](const engine::Touch& t) {
      seen.push_back(describe("began", t));
      return true;
    };
    touch.onTouchMoved = [this](const engine::Touch& t) { seen.push_back(describe("moved", t)); };
    touch.onTouchEnded = [this](const engine::Touch& t) { seen.push_back(describe("ended", t)); };
    touch.onTouchCancelled = [this](const engine::Touch& t) { seen.push_back(describe("cancelled", t)); };
    input().addGlobalTouchListener(0, std::move(touch));
    engine::KeyListener key;
    key.onKeyPressed = [this](KeyCode k) {
      seen.push_back("pressed " + std::to_string(static_cast<int>(k)));
    };
    key.onKeyReleased = [this](KeyCode k) {
      seen.push_back("released " + std::to_string(static_cast<int>(k)));
    };
    input().addGlobalKeyListener(0, std::move(key));
  }
  void TearDown() override {
    replaySystem::getInstance().resetForTests();
    engine::Device::shared().resetForTests();
    // The global clock pointer refers to a member of this fixture, so it must be cleared before
    // the fixture is destroyed.
    engine::WallClock::setCurrent(nullptr);
    engine::Files::shared().removeDirectory(folder);
  }

  static std::string describe(const char* what, const engine::Touch& t) {
    std::ostringstream s;
    s << what << " " << t.id << " " << t.viewLocation.x << "," << t.viewLocation.y;
    return s.str();
  }
  engine::InputDispatcher& input() { return engine::Director::instance().getInputDispatcher(); }
  std::string path() const { return folder + "/replay"; }
  std::string fileText() const {
    std::ifstream in(path(), std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // Opening the stream truncates, so each call replaces the whole file. Empty entries still leave
  // the header line.
  void writeFile(const std::string& entries) {
    std::ofstream out(path(), std::ios::binary);
    out << "-- Tue, 14 Nov 2023 22:13:20 GMT replay file\n" << entries;
  }
  // One playback tick: 0.1 s of both clocks.
  void tick(int count = 1) {
    // The wall clock moves before the step, so whatever runs inside the step already sees the new
    // time. After n ticks both clocks have gained n times 0.1 s.
    for (int i = 0; i < count; ++i) {
      wall.advance(0.1);
      app.step(0.1);
    }
  }
  // Starting succeeds even when the file is missing or unusable; the bad-file table relies on that
  // and judges by record count and alerts instead. A failed ASSERT here leaves only this helper,
  // not the calling test.
  void startReplay() {
    replaySystem::getInstance().setInputSink(&app);
    ASSERT_TRUE(replaySystem::getInstance().init(replaySystem::STATE_REPLAY));
  }
  std::vector<std::string> alertMessages() const {
    std::vector<std::string> out;
    for (const auto& a : engine::Device::shared().alerts()) out.push_back(a.title + ": " + a.message);
    return out;
  }
  const std::string doneAlert = std::string(replaySystem::TEXT_DONE_TITLE) + ": " + replaySystem::TEXT_DONE;

  std::string folder;
  // Milliseconds since the epoch. The header text expected by the first recording test is this
  // very instant, so the two must be changed together.
  engine::ManualWallClock wall{1'700'000'000'000};
  engine::Application app;
  std::vector<std::string> seen;
};

TEST_F(ReplayTest, RecordsTapAndDragAsExactEntriesWithoutTakingTheTouch) {
  replaySystem& r = replaySystem::getInstance();
  ASSERT_TRUE(r.init(replaySystem::STATE_RECORD));
  // Entry times are the running sum of the advances since the start: 0.25, then 0.25 + 0.125 =
  // 0.375, then 1.375 and so on, written with three decimals. The Back press follows the last
  // touch with no advance, so both carry 1.575.
  wall.advance(0.25);
  app.touchBegan(0, Vec2(100, 200));
  wall.advance(0.125);
  app.touchEnded(0, Vec2(100, 200));
  wall.advance(1);
  app.touchBegan(1, Vec2(10.5f, 20));
  wall.advance(0.1);
  app.touchMoved(1, Vec2(30, 40));
  wall.advance(0.1);
  app.touchEnded(1, Vec2(50, 60));
  app.keyPressed(KeyCode::Back);
  wall.advance(0.05);
  app.keyReleased(KeyCode::Back);

  // Recording is still on at this point, so the comparison also requires that entries reach the
  // file as they happen and not only when recording ends.
  std::string text = fileText();
  EXPECT_EQ(text.rfind("-- Tue, 14 Nov 2023 22:13:20 GMT replay file\n", 0), 0u) << text;
  EXPECT_EQ(withoutHeader(text),
            touchEntry("0.250", 0, 0, "100", "200") + touchEntry("0.375", 0, 2, "100", "200") +
                touchEntry("1.375", 1, 0, "10.5", "20") + touchEntry("1.475", 1, 1, "30", "40") +
                touchEntry("1.575", 1, 2, "50", "60") + keyEntry("1.575", 6, 1) + keyEntry("1.625", 6, 2));
  // The scene's listener still got every touch: the recorder claims without swallowing.
  EXPECT_EQ(seen, (std::vector<std::string>{"began 0 100,200", "ended 0 100,200", "began 1 10.5,20",
                                            "moved 1 30,40", "ended 1 50,60", "pressed 6", "released 6"}));
  struct stat st {};
  ASSERT_EQ(stat(path().c_str(), &st), 0);
  // The mask drops the file type bits; what remains must be read and write for the owner and
  // nothing for anyone else.
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  // A second start in the same run is refused.
  EXPECT_FALSE(r.init(replaySystem::STATE_REPLAY));
  EXPECT_EQ(r.getState(), replaySystem::STATE_RECORD);
}

TEST_F(ReplayTest, KeysTypedIntoAnAttachedFieldAreNotRecorded) {
  auto field = engine::TextField::create();
  app.director().getRunningScene()->addChild(field.get());
  ASSERT_TRUE(replaySystem::getInstance().init(replaySystem::STATE_RECORD));
  field->attachWithIME();
  ASSERT_TRUE(field->isAttached());
  for (KeyCode k : {KeyCode::S, KeyCode::E, KeyCode::C, KeyCode::Num1}) app.typeKey(k);
  app.typeText("sec1");
  field->detachWithIME();
  // The same recorder must pick keys up again once the field is detached. This is the only key
  // expected in the file, as one press and one release.
  app.typeKey(KeyCode::Back);
  EXPECT_EQ(withoutHeader(fileText()), keyEntry("0.000", 6, 1) + keyEntry("0.000", 6, 2));
}

TEST_F(ReplayTest, RecordingStopsAtItsCap) {
  replaySystem& r = replaySystem::getInstance();
  // The header takes 45 bytes and each of these key entries 71, so two entries end at 187 bytes
  // and a third would need 258. The cap therefore falls between entries, and the file must end
  // with a whole one.
  r.setMaxFileBytesForTests(200);
  ASSERT_TRUE(r.init(replaySystem::STATE_RECORD));
  for (int i = 0; i < 10; ++i) app.typeKey(KeyCode::Back);
  std::string text = fileText();
  EXPECT_LE(text.size(), 200u);
  EXPECT_EQ(withoutHeader(text), keyEntry("0.000", 6, 1) + keyEntry("0.000", 6, 2));
}

TEST_F(ReplayTest, RecordingDoesNotFollowALinkAtTheFile) {
  std::string target = folder + "/elsewhere";
  { std::ofstream(target) << "keep"; }
  ASSERT_EQ(symlink(target.c_str(), path().c_str()), 0);
  ASSERT_TRUE(replaySystem::getInstance().init(replaySystem::STATE_RECORD));
  app.typeKey(KeyCode::Back);
  std::ifstream in(target);
  std::string kept;
  in >> kept;
  // Reading stops at white space, yet this catches appending as well as overwriting: a header
  // written behind the old text would read as "keep--".
  EXPECT_EQ(kept, "keep");
}

TEST_F(ReplayTest, FirstEntryAtTwoAndAHalfSecondsWaitsForItsTick) {
  writeFile(touchEntry("2.5", 3, 0, "64", "32") + touchEntry("2.5", 3, 2, "64", "32"));
  startReplay();
  // 24 ticks make 2.4 s, just short of the entries; the 25th reaches 2.5 s and plays both. The
  // closing alert comes one tick after the last entry, not with it.
  tick(24);
  EXPECT_TRUE(seen.empty());
  tick();
  EXPECT_EQ(seen, (std::vector<std::string>{"began 3 64,32", "ended 3 64,32"}));
  EXPECT_TRUE(alertMessages().empty());
  tick();
  EXPECT_EQ(alertMessages(), std::vector<std::string>{doneAlert});
  EXPECT_FALSE(replaySystem::getInstance().isPlaying());
}

TEST_F(ReplayTest, EntriesDueInOneTickPlayInFileOrderAndOtherKindsAreSkipped) {
  writeFile(keyEntry("0.01", 6, 1) +
            "{\n\texcuteTime = 0.02,\n\tcmd = 1001,\n\topcodeType = 3,\n},\n" +  // a packet: no such record
            touchEntry("0.03", 0, 0, "1", "2") + touchEntry("0.04", 0, 1, "3", "4") + keyEntry("0.05", 6, 2) +
            touchEntry("0.06", 0, 2, "5", "6") + keyEntry("0.3", 26, 1) + keyEntry("0.3", 26, 2));
  startReplay();
  // Eight entries are in the file, but the one with opcodeType 3 is dropped while loading and does
  // not count.
  EXPECT_EQ(replaySystem::getInstance().getMaxOpcode(), 7u);
  tick();
  EXPECT_EQ(seen, (std::vector<std::string>{"pressed 6", "began 0 1,2", "moved 0 3,4", "released 6",
                                            "ended 0 5,6"}));
  // The second tick has nothing due; the third reaches 0.3 s and adds the last press and release
  // to the five events already seen.
  tick(2);
  EXPECT_EQ(seen.size(), 7u);
  EXPECT_TRUE(alertMessages().empty());
  tick();
  EXPECT_EQ(alertMessages(), std::vector<std::string>{doneAlert});
  ASSERT_EQ(engine::Device::shared().alerts().size(), 1u);
  EXPECT_EQ(engine::Device::shared().alerts()[0].buttons, (std::vector<std::string>{"YES", "NO"}));
  tick(3);
  EXPECT_EQ(alertMessages().size(), 1u);  // the timer stopped
}

TEST_F(ReplayTest, WhatIsStillDownAtTheEndIsLetGo) {
  writeFile(touchEntry("0", 2, 0, "7", "8") + touchEntry("0", 2, 1, "9", "10") + keyEntry("0", 29, 1));
  startReplay();
  // The first tick plays all three entries. The second finds none left, cancels the touch at its
  // last position (9,10, not where it began), releases the key and raises the alert.
  tick(2);
  EXPECT_EQ(seen, (std::vector<std::string>{"began 2 7,8", "moved 2 9,10", "pressed 29", "cancelled 2 9,10",
                                            "released 29"}));
  EXPECT_EQ(alertMessages(), std::vector<std::string>{doneAlert});
}

TEST_F(ReplayTest, RecordingPlaysBack) {
  ASSERT_TRUE(replaySystem::getInstance().init(replaySystem::STATE_RECORD));
  wall.advance(0.2);
  app.touchBegan(0, Vec2(100, 200));
  app.touchMoved(0, Vec2(110, 210));
  wall.advance(0.2);
  app.touchEnded(0, Vec2(120, 220));
  app.typeKey(KeyCode::Back);
  std::vector<std::string> recorded = seen;
  // A second start in one run is refused, so the recorder has to be reset before it can play its
  // own file.
  replaySystem::getInstance().resetForTests();
  seen.clear();
  startReplay();
  // The last entries are at 0.4 s, so the fourth tick plays them and the fifth raises the alert;
  // the sixth shows that it is not repeated.
  tick(6);
  EXPECT_EQ(seen, recorded);
  EXPECT_EQ(alertMessages(), std::vector<std::string>{doneAlert});
}

struct BadFile {
  const char* name;
  std::string content;  // nullptr-like: "<missing>" makes no file
  size_t kept;          // records loaded
  std::vector<std::string> played;
  bool missingAlert = false;
};

TEST_F(ReplayTest, BadFiles) {
  const std::string began = touchEntry("0", 0, 0, "1", "1");
  const std::string ended = touchEntry("0", 0, 2, "1", "1");
  const std::string good = keyEntry("0", 6, 1) + keyEntry("0", 6, 2);
  const std::vector<std::string> goodPlayed{"pressed 6", "released 6"};
  // Two outcomes are told apart. Text that cannot be parsed, or a file over the size cap, loses
  // everything, including its good entries; an entry that parses but makes no sense is skipped
  // alone. A second began for a touch still down is kept, and playback cancels the first touch
  // before starting it anew.
  std::vector<BadFile> table = {
      {"missing", "<missing>", 0, {}, true},
      {"empty", "", 0, {}},
      {"only the first line", "<header>", 0, {}},
      {"unreadable", good + "os.execute('rm -rf /')\n", 0, {}},
      {"code to run", "}) os.exit(1) ({\n", 0, {}},
      {"oversized", good + std::string(1000, ' '), 0, {}},
      {"not a number", keyEntry("nan", 6, 1) + good, 2, goodPlayed},
      {"number out of range", keyEntry("1e999", 6, 1) + good, 0, {}},  // the notation refuses it
      {"negative time", keyEntry("-1", 6, 1) + good, 2, goodPlayed},
      {"text for a time", keyEntry("'0'", 6, 1) + good, 2, goodPlayed},
      {"moved before began",
       touchEntry("0", 4, 1, "1", "1") + began + ended,
       2,
       {"began 0 1,1", "ended 0 1,1"}},
      {"ended twice", began + ended + ended, 2, {"began 0 1,1", "ended 0 1,1"}},
      {"began again while down",
       began + touchEntry("0", 0, 0, "2", "2") + ended,
       3,
       {"began 0 1,1", "cancelled 0 1,1", "began 0 2,2", "ended 0 1,1"}},
      {"unknown touch type", touchEntry("0", 0, 7, "1", "1") + good, 2, goodPlayed},
      {"unknown key code", keyEntry("0", 9999, 1) + good, 2, goodPlayed},
      {"unknown key type", keyEntry("0", 6, 3) + good, 2, goodPlayed},
      {"no kind", "{ excuteTime = 0 },\n7,\n" + good, 2, goodPlayed},
  };
  for (const BadFile& c : table) {
    SCOPED_TRACE(c.name);
    replaySystem::getInstance().resetForTests();
    engine::Device::shared().resetForTests();
    engine::Device::shared().setAlertMode(engine::Device::AlertMode::Record);
    seen.clear();
    ::unlink(path().c_str());
    if (c.content == "<header>") {
      writeFile("");
    } else if (c.content == "<missing>") {
    } else if (c.content.empty()) {
      std::ofstream(path()).flush();
    } else {
      writeFile(c.content);
    }
    // The oversized case exceeds this through its 1000 spaces alone, while the other contents stay
    // below it.
    replaySystem::getInstance().setMaxFileBytesForTests(1000);
    startReplay();
    EXPECT_EQ(replaySystem::getInstance().getMaxOpcode(), c.kept);
    tick();
    EXPECT_EQ(seen, c.played);
    std::vector<std::string> alerts;
    if (c.missingAlert) alerts.push_back(std::string("error: ") + replaySystem::TEXT_MISSING);
    // With no records the first tick already finds the end. Otherwise it plays the entries, all at
    // time 0, and the alert waits for the second tick.
    if (c.kept == 0) alerts.push_back(doneAlert);
    tick();
    if (c.kept != 0) alerts.push_back(doneAlert);
    EXPECT_EQ(alertMessages(), alerts);
  }
}

TEST_F(ReplayTest, RecordsBeyondTheLimitAreLeftOut) {
  // The table is built by hand and parsed directly, without a file or a start. Every entry is a
  // valid press or release (i % 2 + 1 gives 1, 2, 1, ...), so only the limit can account for the
  // five that are left out.
  Value tab = Value::table();
  replaySystem::getInstance().setMaxRecordsForTests(10);
  for (size_t i = 0; i < 15; ++i) {
    Value entry = Value::table();
    entry.set("excuteTime", Value(0.0));
    entry.set("keyCode", Value(6));
    entry.set("keyType", Value(i % 2 + 1));
    entry.set("opcodeType", Value(2));
    tab.push(std::move(entry));
  }
  replaySystem::getInstance().parseReplayTable(tab);
  EXPECT_EQ(replaySystem::getInstance().getMaxOpcode(), 10u);
}

}  // namespace
