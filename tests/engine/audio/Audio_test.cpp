/*
 * Checks that audio without a device still resolves files, tracks whether music plays and records
 * what was asked for. The fixture writes two small files into a temporary folder and puts it at
 * the front of the shared search paths. Audio and Files are both process-wide objects, so the
 * history is cleared before each test, and playback and paths are put back after it.
 */
#include "engine/audio/Audio.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/Files.h"

namespace {

using engine::Audio;
using engine::Files;

class AudioTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the chosen name over the X characters, so this has to be a writable array and
    // not a pointer to a literal.
    char tmpl[] = "/tmp/audio_test_XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    root = tmpl;
    ASSERT_TRUE(Files::shared().createDirectory(root + "/res/sound"));
    ASSERT_TRUE(Files::shared().writeFile(root + "/res/sound/bg.mp3", "not decoded when silent"));
    ASSERT_TRUE(Files::shared().writeFile(root + "/res/sound/hit.wav", "x"));
    saved = Files::shared().searchPaths();
    Files::shared().addSearchPath(root, true);
    audio.clearHistory();
  }
  void TearDown() override {
    audio.stopBackgroundMusic();
    audio.shutdown();
    Files::shared().setSearchPaths(saved);
    Files::shared().removeDirectory(root);
  }
  Audio& audio = Audio::shared();
  std::string root;
  std::vector<std::string> saved;
};

TEST_F(AudioTest, WithoutADeviceEverythingIsSilentButRecorded) {
  ASSERT_TRUE(audio.isSilent()) << "the tests run with the dummy audio driver";
  EXPECT_FALSE(audio.isBackgroundMusicPlaying());
  EXPECT_TRUE(audio.playBackgroundMusic("res/sound/bg.mp3"));
  EXPECT_TRUE(audio.isBackgroundMusicPlaying());
  EXPECT_TRUE(audio.playEffect("res/sound/hit.wav"));
  EXPECT_TRUE(audio.playEffect("res/sound/hit.wav"));
  audio.stopBackgroundMusic();
  EXPECT_FALSE(audio.isBackgroundMusicPlaying());

  // A missing file plays nothing and leaves the music state alone.
  EXPECT_FALSE(audio.playEffect("res/sound/none.wav"));
  EXPECT_FALSE(audio.playBackgroundMusic("res/sound/none.mp3"));
  EXPECT_FALSE(audio.isBackgroundMusicPlaying());

  const auto& h = audio.history();
  // Five play calls were made, but the two for missing files are not recorded.
  ASSERT_EQ(h.size(), 3u);
  EXPECT_EQ(h[0].kind, Audio::Played::Kind::Music);
  EXPECT_EQ(h[0].path, "res/sound/bg.mp3");
  EXPECT_TRUE(h[0].loop);
  EXPECT_EQ(h[1].kind, Audio::Played::Kind::Effect);
  EXPECT_EQ(h[2].path, "res/sound/hit.wav");
}

TEST_F(AudioTest, HistoryKeepsOnlyTheNewestEntries) {
  // With the music call below, the limit is passed by six, so the six oldest effects must go while
  // the music stays as the newest entry.
  for (size_t i = 0; i < Audio::kHistoryLimit + 5; ++i) audio.playEffect("res/sound/hit.wav");
  audio.playBackgroundMusic("res/sound/bg.mp3", false);
  ASSERT_EQ(audio.history().size(), Audio::kHistoryLimit);
  EXPECT_EQ(audio.history().back().kind, Audio::Played::Kind::Music);
  EXPECT_FALSE(audio.history().back().loop);
}

}  // namespace
