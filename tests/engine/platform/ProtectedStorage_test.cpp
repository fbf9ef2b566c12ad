/*
 * Checks that a record is stored whole, stays private to its owner and is replaced completely or
 * not at all. Each test works in its own temporary folder under an open umask, so the 0600 modes
 * seen must come from the storage code. The write hook of Files serves both to watch a save in
 * progress and to make one fail; it is static, so TearDown removes it before the next test.
 */
#include "engine/platform/ProtectedStorage.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "engine/core/Files.h"

namespace {

using engine::Files;
using engine::ProtectedStorage;

class ProtectedStorageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/protected_test_XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    root = tmpl;
    oldMask = umask(0);  // an open umask must not make the record readable by others
  }
  void TearDown() override {
    umask(oldMask);
    Files::setWriteFaultForTests({});
    Files::shared().removeDirectory(root);
  }
  // lstat reports on a link itself, not on its target. The failure value 0xffff has bits outside
  // 07777, so it can never equal a real mode.
  static unsigned modeOf(const std::string& p) {
    struct stat st {};
    return lstat(p.c_str(), &st) == 0 ? st.st_mode & 07777 : 0xffff;
  }

  std::string root;
  mode_t oldMask = 0;
};

TEST_F(ProtectedStorageTest, RecordRoundTripsInAPrivateFileFromTheFirstByte) {
  ProtectedStorage store(root + "/settings.dat");
  EXPECT_EQ(store.load(), std::nullopt);

  // Look at the temporary file while the data is written: it is already private then.
  std::vector<unsigned> modesWhileWriting;
  // Returning 0 lets each step go on, so here the hook only looks at the folder and no write
  // fails.
  Files::setWriteFaultForTests([&](Files::WriteStep step) {
    if (step == Files::WriteStep::Write || step == Files::WriteStep::Rename) {
      for (const auto& name : Files::shared().listDirectory(root))
        modesWhileWriting.push_back(modeOf(root + "/" + name));
    }
    return 0;
  });
  // The length is given because the text holds a zero byte, where a plain literal would end: 27 +
  // 1 + 4 = 32 bytes.
  const std::string record = std::string("{user='bob',psw='5f4dcc3b'}\0tail", 32);
  ASSERT_TRUE(store.save(record));
  EXPECT_EQ(store.load(), record);
  EXPECT_EQ(modeOf(store.path()), 0600u);
  // Without this check the loop below would pass even if the hook had never seen a file.
  ASSERT_FALSE(modesWhileWriting.empty());
  for (unsigned m : modesWhileWriting) EXPECT_EQ(m, 0600u);

  ASSERT_TRUE(store.save("second"));
  EXPECT_EQ(store.load(), "second");
  EXPECT_EQ(modeOf(store.path()), 0600u);
  // The temporary files of both saves are gone; only the record remains.
  EXPECT_EQ(Files::shared().listDirectory(root), std::vector<std::string>{"settings.dat"});

  EXPECT_TRUE(store.clear());
  EXPECT_EQ(store.load(), std::nullopt);
  EXPECT_TRUE(store.clear());
}

TEST_F(ProtectedStorageTest, FailedSaveKeepsThePreviousRecord) {
  ProtectedStorage store(root + "/settings.dat");
  ASSERT_TRUE(store.save("old"));
  // The error strikes at the sync step, and the old record must still be in place afterwards.
  Files::setWriteFaultForTests([](Files::WriteStep s) { return s == Files::WriteStep::Sync ? EIO : 0; });
  EXPECT_FALSE(store.save("new"));
  Files::setWriteFaultForTests({});
  EXPECT_EQ(store.load(), "old");
  EXPECT_FALSE(store.save(std::string(ProtectedStorage::kMaxRecordBytes + 1, 'x')));
  EXPECT_EQ(store.load(), "old");
  EXPECT_FALSE(ProtectedStorage(root + "/missing/dir/settings.dat").save("x"));
}

TEST_F(ProtectedStorageTest, UntrustedFilesAreRefusedOrNarrowed) {
  // Widened by a copy: still read, and closed again.
  ProtectedStorage store(root + "/settings.dat");
  ASSERT_TRUE(store.save("record"));
  ASSERT_EQ(chmod(store.path().c_str(), 0644), 0);
  EXPECT_EQ(store.load(), "record");
  EXPECT_EQ(modeOf(store.path()), 0600u);

  // A link planted in its place is neither read through nor written through.
  ASSERT_TRUE(Files::shared().writeFile(root + "/elsewhere", "planted"));
  ASSERT_EQ(symlink((root + "/elsewhere").c_str(), (root + "/linked.dat").c_str()), 0);
  ProtectedStorage linked(root + "/linked.dat");
  EXPECT_EQ(linked.load(), std::nullopt);
  EXPECT_FALSE(linked.save("secret"));
  EXPECT_EQ(Files::shared().readFile(root + "/elsewhere"), "planted");

  // Written through Files because save() refuses a record over the limit; load() has to enforce
  // the same limit by itself.
  ASSERT_TRUE(
      Files::shared().writeFile(root + "/huge.dat", std::string(ProtectedStorage::kMaxRecordBytes + 1, 'x')));
  EXPECT_EQ(ProtectedStorage(root + "/huge.dat").load(), std::nullopt);
  EXPECT_EQ(ProtectedStorage(root).load(), std::nullopt) << "a folder is no record";
}

}  // namespace
