/*
 * Exercises file lookup, whole-file reading and writing, links and folders against a real
 * temporary directory that each test gets for itself. Tests build their trees with path() and
 * put(), then look at the result through Files or plain system calls. Two things reach beyond a
 * single Files object: the write fault hook, which is static, and the environment variables that
 * choose the writable folder. Both are put back so that later tests see normal behaviour.
 */
#include "engine/core/Files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using engine::Files;

class FilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/files_test_XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    root = tmpl;
  }
  void TearDown() override {
    // Taken out first, so that an injected error left by a failed test does not reach the next
    // one.
    Files::setWriteFaultForTests({});
    files.removeDirectory(root);
  }
  std::string path(const std::string& name) const { return root + "/" + name; }
  void put(const std::string& name, const std::string& content) {
    // Cuts the full path at its last slash to get the parent folder, so callers may name files in
    // folders that don't exist yet. A failed assertion here returns from put() only; the calling
    // test goes on.
    ASSERT_TRUE(files.createDirectory(path(name).substr(0, path(name).rfind('/'))));
    ASSERT_TRUE(files.writeFile(path(name), content));
  }

  Files files;
  std::string root;
};

TEST_F(FilesTest, SearchPathsResolveInOrderWithFrontInsertion) {
  put("installed/res/a.png", "installed a");
  put("installed/res/b.png", "installed b");
  put("upd/res/a.png", "updated a");
  files.setSearchPaths({path("installed")});
  EXPECT_EQ(files.fullPathFor("res/a.png"), path("installed/res/a.png"));

  // The update folder goes ahead of the installed files and wins where it holds the name.
  files.addSearchPath(path("upd/"), true);
  EXPECT_EQ(files.searchPaths().front(), path("upd/"));
  EXPECT_EQ(files.fullPathFor("res/a.png"), path("upd/res/a.png"));
  EXPECT_EQ(files.fullPathFor("res/b.png"), path("installed/res/b.png"));
  EXPECT_EQ(files.fullPathFor("res/none.png"), "");
  EXPECT_EQ(files.fullPathFor(""), "");
  // An absolute path is returned as it stands, without a search folder in front.
  EXPECT_EQ(files.fullPathFor(path("installed/res/b.png")), path("installed/res/b.png"));
  // Adding a folder again moves it instead of listing it twice.
  files.addSearchPath(path("upd/"));
  EXPECT_EQ(files.searchPaths(), (std::vector<std::string>{path("installed"), path("upd/")}));
}

TEST_F(FilesTest, WritableFolderFollowsXdgRulesAndIsPrivate) {
  const char* oldXdg = std::getenv("XDG_DATA_HOME");
  const char* oldHome = std::getenv("HOME");
  // Copied because setenv may invalidate what getenv returned. The old pointers are later tested
  // only for null, which tells a variable that was unset from one that was empty.
  std::string savedXdg = oldXdg ? oldXdg : "", savedHome = oldHome ? oldHome : "";

  setenv("XDG_DATA_HOME", path("xdg").c_str(), 1);
  Files a;
  a.setAppName("game");
  EXPECT_EQ(a.writablePath(), path("xdg/game/"));
  struct stat st {};
  ASSERT_EQ(stat(path("xdg/game").c_str(), &st), 0);
  // The mask drops the file type bits from st_mode. 0700 leaves access to the owner alone.
  EXPECT_EQ(st.st_mode & 0777, 0700u);

  // A relative XDG_DATA_HOME is not valid and falls back to the home folder.
  setenv("XDG_DATA_HOME", "relative/dir", 1);
  setenv("HOME", path("home").c_str(), 1);
  Files b;
  b.setAppName("game");
  EXPECT_EQ(b.writablePath(), path("home/.local/share/game/"));
  EXPECT_TRUE(b.isDirectoryExist(b.writablePath()));

  Files c;
  c.setWritablePath(path("custom"));
  // The folder was set without a final slash; the getter returns it with one, so a file name can
  // be appended directly.
  EXPECT_EQ(c.writablePath(), path("custom/"));

  if (oldXdg)
    setenv("XDG_DATA_HOME", savedXdg.c_str(), 1);
  else
    unsetenv("XDG_DATA_HOME");
  if (oldHome)
    setenv("HOME", savedHome.c_str(), 1);
  else
    unsetenv("HOME");
}

TEST_F(FilesTest, WholeFileRoundTripKeepsEveryByte) {
  std::string bytes;
  // Covers the zero byte, line ends and 0xFF, which would be lost or changed if content were
  // handled as a C string or as text.
  for (int i = 0; i < 256; ++i) bytes.push_back(static_cast<char>(i));
  ASSERT_TRUE(files.writeFile(path("bin"), bytes));
  EXPECT_EQ(files.readFile(path("bin")), bytes);
  EXPECT_EQ(files.fileSize(path("bin")), 256u);
  ASSERT_TRUE(files.writeFile(path("bin"), ""));
  // An empty file gives an empty string, which callers can tell from the nullopt of a missing one.
  EXPECT_EQ(files.readFile(path("bin")), "");

  EXPECT_EQ(files.readFile(path("missing")), std::nullopt);
  EXPECT_EQ(files.readFile(root), std::nullopt) << "a folder is not a file";
  Files::ReadOptions small;
  small.maxBytes = 10;
  ASSERT_TRUE(files.writeFile(path("eleven"), "01234567890"));
  // Eleven bytes against a limit of ten: the read is refused, not cut short to ten bytes.
  EXPECT_EQ(files.readFile(path("eleven"), small), std::nullopt);
  EXPECT_TRUE(files.isFileExist(path("eleven")));
  EXPECT_FALSE(files.isFileExist(root));
  EXPECT_TRUE(files.isDirectoryExist(root));
}

TEST_F(FilesTest, FailedWriteAtAnyStepKeepsTheOldFileAndSaysWhy) {
  ASSERT_TRUE(files.writeFile(path("flist"), "old list"));
  for (auto step :
       {Files::WriteStep::Open, Files::WriteStep::Write, Files::WriteStep::Sync, Files::WriteStep::Rename}) {
    SCOPED_TRACE(static_cast<int>(step));
    // The hook returns an errno value, and 0 lets the step proceed. Steps before the chosen one
    // run for real, so in the Rename round the new content has already been written when the
    // failure comes, and it must be cleaned up without touching flist.
    Files::setWriteFaultForTests([step](Files::WriteStep s) { return s == step ? ENOSPC : 0; });
    std::string error;
    EXPECT_FALSE(files.writeFile(path("flist"), "new list that is longer", &error));
    EXPECT_NE(error.find("No space left"), std::string::npos) << error;
    EXPECT_EQ(files.readFile(path("flist")), "old list");
    EXPECT_EQ(files.listDirectory(root), std::vector<std::string>{"flist"}) << "no temporary file stays";
  }
  Files::setWriteFaultForTests({});
  EXPECT_TRUE(files.writeFile(path("flist"), "new list"));
  EXPECT_EQ(files.readFile(path("flist")), "new list");
}

TEST_F(FilesTest, RealWriteFailuresAreVisible) {
  std::string error;
  EXPECT_FALSE(files.writeFile(path("no/such/folder/file"), "x", &error));
  EXPECT_FALSE(error.empty());
  ASSERT_TRUE(files.createDirectory(path("dir/inner")));
  EXPECT_FALSE(files.writeFile(path("dir"), "x")) << "a folder is never replaced by a file";
  EXPECT_TRUE(files.isDirectoryExist(path("dir/inner")));
  // The exact listing also shows that the refused write left no temporary file beside the folder.
  EXPECT_EQ(files.listDirectory(root), std::vector<std::string>{"dir"});
  EXPECT_FALSE(files.writeFile(path("dir/"), "x"));
}

TEST_F(FilesTest, NoFollowRefusesSymbolicLinks) {
  // The link and its target are read separately below, to tell which of the two a write has
  // changed.
  put("real", "secret");
  ASSERT_EQ(symlink(path("real").c_str(), path("link").c_str()), 0);
  Files::ReadOptions readNoFollow;
  readNoFollow.noFollow = true;
  EXPECT_EQ(files.readFile(path("link")), "secret");
  EXPECT_EQ(files.readFile(path("link"), readNoFollow), std::nullopt);

  Files::WriteOptions writeNoFollow;
  writeNoFollow.noFollow = true;
  EXPECT_FALSE(files.writeFile(path("link"), "changed", writeNoFollow));
  EXPECT_EQ(files.readFile(path("real")), "secret");
  // Without the option the link itself is replaced; what it pointed at is never written through.
  EXPECT_TRUE(files.writeFile(path("link"), "changed"));
  EXPECT_EQ(files.readFile(path("real")), "secret");
  // Reading with noFollow was refused while this was a link. That it now succeeds shows a regular
  // file has taken the link's place.
  EXPECT_EQ(files.readFile(path("link"), readNoFollow), "changed");
}

TEST_F(FilesTest, FoldersAreMadeRecursivelyAndRemovedWithoutFollowingLinks) {
  ASSERT_TRUE(files.createDirectory(path("upd/res/ui")));
  ASSERT_TRUE(files.createDirectory(path("upd/res/ui")));  // existing is fine
  put("upd/res/ui/b.png", "b");
  put("upd/res/a.png", "a");
  put("outside/keep.txt", "keep");
  ASSERT_EQ(symlink(path("outside").c_str(), path("upd/res/link").c_str()), 0);
  // Names come back sorted, without their folder, and the link is listed as an entry of its own.
  EXPECT_EQ(files.listDirectory(path("upd/res")), (std::vector<std::string>{"a.png", "link", "ui"}));
  EXPECT_TRUE(files.listDirectory(path("none")).empty());

  EXPECT_TRUE(files.removeDirectory(path("upd")));
  EXPECT_FALSE(files.isDirectoryExist(path("upd")));
  // The removed tree held a link to this folder. Removal has to delete the link itself; descending
  // through it would have deleted keep.txt.
  EXPECT_EQ(files.readFile(path("outside/keep.txt")), "keep");
  EXPECT_TRUE(files.removeDirectory(path("upd"))) << "removing what is gone succeeds";

  EXPECT_TRUE(files.removeFile(path("outside/keep.txt")));
  EXPECT_FALSE(files.isFileExist(path("outside/keep.txt")));
  EXPECT_TRUE(files.removeFile(path("outside/keep.txt")));
  put("blocker", "x");
  // A regular file stands where a parent folder is needed, so creation must report failure.
  EXPECT_FALSE(files.createDirectory(path("blocker/sub")));
}

}  // namespace
