/*
 * Saves and loads the login and the switches through saveConfig and loadConfig, using a temporary
 * folder as the writable path. Loading takes the protected record if there is one; otherwise it
 * reads the old plain file, moves it into protected storage and deletes it. A load that fails must
 * leave the player data as it was, which the preset helpers check. The last test looks only at how
 * the record is cut out of the old text.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <string>

#include "app/common/functions.h"
#include "app/data/friendData.h"
#include "app/data/playerData.h"
#include "engine/core/Files.h"
#include "engine/platform/ProtectedStorage.h"

namespace {

// The old plain file as an earlier installation wrote it: an assignment, the record with one field
// per line, and a last line that hands the record back.
std::string oldFile(const std::string& user, const std::string& psw, const char* chat = "false",
                    const char* info = "false", const char* music = "false", const char* effect = "false") {
  // The name is inserted without escaping, so a quote in it produces a record that cannot be read.
  // One test relies on this.
  return "local data =\n{\n\tuser = \"" + user + "\",\n\tpsw = \"" + psw + "\",\n\tischat = \"" + chat +
         "\",\n\tisinfo = \"" + info + "\",\n\tismusic = \"" + music + "\",\n\tiseffect = \"" + effect +
         "\"\n}\nreturn data\n";
}

class Settings : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the final name into this buffer, so it must be a writable array and not a
    // string literal.
    char tmpl[] = "/tmp/settings_test_XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    folder = tmpl;
    files().setWritablePath(folder);
    // The player and friend data are shared instances and would otherwise carry values from one
    // test into the next.
    playerData::resetForTesting();
    friendData::getInstance().resetForTesting();
  }
  void TearDown() override {
    // Removed here as well, because a failed assertion can leave a test before it takes its own
    // fault away.
    engine::Files::setWriteFaultForTests({});
    files().removeDirectory(folder);
    playerData::resetForTesting();
    friendData::getInstance().resetForTesting();
  }
  static engine::Files& files() { return engine::Files::shared(); }
  std::string oldPath() const { return folder + "/" + OLD_SETTINGS_FILE; }
  std::string recordPath() const { return engine::ProtectedStorage::defaultPath(); }
  playerData& pd() { return playerData::getInstance(); }

  // Values that a failed load must leave alone.
  void presetValues() {
    // These differ from what a record with missing keys would load, namely empty texts, music off
    // and soundPlay on. A load that writes anything by mistake is therefore noticed.
    pd().setLoginInfo("keep", "9f8e7d6c5b4a");
    pd().setList.music = true;
    pd().soundPlay = false;
  }
  void expectPresetValues() {
    EXPECT_EQ(pd().loginInfo.user, "keep");
    EXPECT_EQ(pd().loginInfo.passwd, "9f8e7d6c5b4a");
    EXPECT_TRUE(pd().setList.music);
    EXPECT_FALSE(pd().setList.chat);
    EXPECT_FALSE(pd().soundPlay);
  }

  std::string folder;
};

TEST_F(Settings, RoundTripThroughProtectedStorage) {
  const std::string user = "张'三\"\\ {x}";  // quotes, a backslash and braces survive
  pd().setLoginInfo(user, "0123456789abcdef0123456789abcdef");
  pd().setList.chat = true;
  pd().setList.sound = true;
  pd().setList.kill = true;  // not a saved switch
  ASSERT_TRUE(saveConfig());

  struct stat st {};
  ASSERT_EQ(stat(recordPath().c_str(), &st), 0);
  // The mask keeps only the permission bits; 0600 lets the owner alone read and write the record.
  EXPECT_EQ(st.st_mode & 0777, 0600u);

  // Without this reset the checks below would pass on values still in memory.
  playerData::resetForTesting();
  ASSERT_TRUE(loadConfig());
  EXPECT_EQ(pd().loginInfo.user, user);
  EXPECT_EQ(pd().loginInfo.passwd, "0123456789abcdef0123456789abcdef");
  EXPECT_TRUE(pd().setList.chat);
  EXPECT_FALSE(pd().setList.myinfo);
  EXPECT_FALSE(pd().setList.music);
  EXPECT_TRUE(pd().setList.sound);
  EXPECT_FALSE(pd().soundPlay);  // the opposite of the effects switch
  EXPECT_FALSE(pd().setList.kill);
}

TEST_F(Settings, NothingStoredChangesNothing) {
  presetValues();
  EXPECT_FALSE(loadConfig());
  expectPresetValues();
}

TEST_F(Settings, UnreadableRecordChangesNothingAndLeavesTheOldFile) {
  engine::ProtectedStorage storage(recordPath());
  ASSERT_TRUE(storage.save("{user='x',psw="));
  // This old file is valid, yet it must not serve as a fallback: a stored record that cannot be
  // parsed ends the load.
  ASSERT_TRUE(files().writeFile(oldPath(), oldFile("old", "d")));
  presetValues();
  EXPECT_FALSE(loadConfig());
  expectPresetValues();
  EXPECT_TRUE(files().isFileExist(oldPath()));
}

TEST_F(Settings, MissingKeysReadAsEmptyAndFalse) {
  engine::ProtectedStorage storage(recordPath());
  ASSERT_TRUE(storage.save("{ismusic='true',isinfo=true}"));
  presetValues();
  ASSERT_TRUE(loadConfig());
  // Missing keys overwrite the preset login with empty text, unlike a failed load, which keeps it.
  EXPECT_EQ(pd().loginInfo.user, "");
  EXPECT_EQ(pd().loginInfo.passwd, "");
  EXPECT_TRUE(pd().setList.music);
  EXPECT_FALSE(pd().setList.myinfo);  // only the text "true" turns a switch on
  // No effects key reads as off, and soundPlay is its opposite, so it turns from the preset false
  // to true.
  EXPECT_TRUE(pd().soundPlay);
}

TEST_F(Settings, OldFileIsMovedIntoProtectedStorageOnce) {
  // The four switch texts are chat, info, music and effects, in that order.
  ASSERT_TRUE(files().writeFile(oldPath(), oldFile("老玩家", "a1b2c3d4e5f6", "true", "false", "true", "true")));
  ASSERT_TRUE(loadConfig());
  EXPECT_EQ(pd().loginInfo.user, "老玩家");
  EXPECT_EQ(pd().loginInfo.passwd, "a1b2c3d4e5f6");
  EXPECT_TRUE(pd().setList.chat);
  EXPECT_TRUE(pd().setList.music);
  EXPECT_TRUE(pd().setList.sound);
  EXPECT_FALSE(pd().soundPlay);
  EXPECT_FALSE(files().isFileExist(oldPath()));

  // The next start reads the protected record.
  playerData::resetForTesting();
  // The old file is gone by now, so the values can only come from the protected record.
  ASSERT_TRUE(loadConfig());
  EXPECT_EQ(pd().loginInfo.user, "老玩家");
  EXPECT_TRUE(pd().setList.music);
}

TEST_F(Settings, OldFileIsReadAsDataNeverRun) {
  // Whatever surrounds the record is ignored, and a record holding more than values is refused.
  ASSERT_TRUE(files().writeFile(oldPath(), "os.execute('rm -rf /')\n{ user = \"u\", psw = \"p\" }\nreturn x\n"));
  ASSERT_TRUE(loadConfig());
  EXPECT_EQ(pd().loginInfo.user, "u");
  playerData::resetForTesting();
  // The first half has stored a record. Left in place, it would be loaded and the second old file
  // never looked at.
  engine::ProtectedStorage(recordPath()).clear();
  ASSERT_TRUE(files().writeFile(oldPath(), "x = { user = os.getenv('HOME') }"));
  presetValues();
  EXPECT_FALSE(loadConfig());
  expectPresetValues();
  EXPECT_TRUE(files().isFileExist(oldPath()));
}

TEST_F(Settings, OldFileWithAQuoteInTheNameChangesNothingAndStays) {
  // The quote after ab ends the string early, so the rest of the record no longer parses.
  ASSERT_TRUE(files().writeFile(oldPath(), oldFile("ab\"c", "1a2b3c4d5e6f")));
  presetValues();
  EXPECT_FALSE(loadConfig());
  expectPresetValues();
  EXPECT_TRUE(files().isFileExist(oldPath()));
  EXPECT_FALSE(files().isFileExist(recordPath()));
}

TEST_F(Settings, OldFileStaysWhenTheProtectedRecordCannotBeWritten) {
  ASSERT_TRUE(files().writeFile(oldPath(), oldFile("u", "d", "true")));
  // The hook returns an error number for a step, or 0 to let it pass. Only the final rename fails,
  // so the record never appears under its own name.
  engine::Files::setWriteFaultForTests([](engine::Files::WriteStep step) {
    return step == engine::Files::WriteStep::Rename ? EIO : 0;
  });
  // Loading still succeeds, because the values were read before the attempt to store them failed.
  ASSERT_TRUE(loadConfig());
  engine::Files::setWriteFaultForTests({});
  EXPECT_EQ(pd().loginInfo.user, "u");  // the values are used for this run
  EXPECT_TRUE(pd().setList.chat);
  EXPECT_TRUE(files().isFileExist(oldPath()));  // and the file is tried again next time
  EXPECT_FALSE(files().isFileExist(recordPath()));
}

TEST(oldSettingsRecord, FindsTheMatchingBrace) {
  const struct {
    const char* text;
    const char* record;  // nullptr: none
  } cases[] = {
      {"local t =\n{\n\tuser = \"a\"\n}\nreturn t", "{\n\tuser = \"a\"\n}"},
      {"x = {a={b=1}} y = {c=2}", "{a={b=1}}"},
      {"{user = \"}\", psw = '{'}", "{user = \"}\", psw = '{'}"},  // braces inside quotes do not count
      {"{user = \"a\\\"}\"}", "{user = \"a\\\"}\"}"},
      {"{user = \"a\"", nullptr},
      {"{user = \"a}", nullptr},
      {"no record", nullptr},
      {"", nullptr},
  };
  for (const auto& c : cases) {
    const auto got = oldSettingsRecord(c.text);
    // Compares presence first, so the record is dereferenced only when there is one.
    ASSERT_EQ(got.has_value(), c.record != nullptr) << c.text;
    if (got) {
      EXPECT_EQ(*got, c.record);
    }
  }
}

}  // namespace
