// The file list reader, the name check and the plan of an update, without a network.
#include "launcher/Launcher.h"

#include <gtest/gtest.h>

#include "LauncherFixture.h"
#include "launcher/DigestPipe.h"

namespace {

using Plan = Launcher::Plan;

// Parsing is all or nothing here: the tests in this group expect either a complete list or none.
TEST(LauncherList, ReadsTheOneRecordOfAGeneratedListAsData) {
  std::string text =
      LauncherFixture::listText("1.2.3", {{"res/a.png", "A"}, {"src/main.luac", ""}}, {"res/", "src"});
  auto list = Launcher::parseFileList(text);
  ASSERT_TRUE(list);
  EXPECT_EQ(list->version, "1.2.3");
  EXPECT_EQ(list->dirPaths, (std::vector<std::string>{"res", "src"}));
  ASSERT_EQ(list->fileInfoList.size(), 2u);
  EXPECT_EQ(list->fileInfoList[0].name, "res/a.png");
  EXPECT_EQ(list->fileInfoList[0].code, LauncherFixture::codeOf("A"));
  EXPECT_EQ(list->fileInfoList[0].size, 1u);
  EXPECT_EQ(list->fileInfoList[1].size, 0u);

  // An entry without a digest is kept as such; the download check refuses it later.
  auto bare = Launcher::parseFileList("{version='2',fileInfoList={{name='x',size=3}}}");
  ASSERT_TRUE(bare);
  EXPECT_FALSE(bare->fileInfoList[0].code);
}

TEST(LauncherList, RefusesListsThatCannotBeTrusted) {
  const char* cases[] = {
      "",
      "return nothing",
      "{version='1', fileInfoList={",
      "{fileInfoList={}}",
      "{version='', fileInfoList={}}",
      "{version='1', fileInfoList={{code='c', size=1}}}",
      "{version='1', fileInfoList={{name='a', code='c'}}}",
      "{version='1', fileInfoList={{name='a', code='c', size=-1}}}",
      "{version='1', fileInfoList={{name='a', code='c', size=1.5}}}",
      "{version='1', fileInfoList={{name='a', code='c', size='big'}}}",
      // Absurd sizes: the progress would stay at 0 % for ever.
      "{version='1', fileInfoList={{name='a', code='c', size=1125899906842624}}}",
      "{version='1', fileInfoList={{name='a', code='c', size=4294967297}}}",
      // A name that looks like the updater's own temporary file.
      "{version='1', fileInfoList={{name='res/.a.udp.download-12-3', code='c', size=1}}}",
      "{version='1', fileInfoList={{name='a', code='c', size=1}, {name='a', code='d', size=1}}}",
      "{version='1', fileInfoList={{name='../a', code='c', size=1}}}",
      "{version='1', dirPaths={{name='/tmp'}}, fileInfoList={}}",
      "{version='1', dirPaths={{name=''}}, fileInfoList={}}",
  };
  for (const char* text : cases) {
    // A new string for each case, so a message left by an earlier text cannot satisfy the check
    // that this refusal gave a reason.
    std::string fault;
    EXPECT_FALSE(Launcher::parseFileList(text, &fault)) << text;
    EXPECT_FALSE(fault.empty()) << text;
  }
  // The size limit is inclusive: 4294967296, which is 2 to the power of 32, passes, while one byte
  // more is among the refused texts above. The call also shows that the fault pointer may be left
  // out.
  EXPECT_TRUE(Launcher::parseFileList("{version='1', fileInfoList={{name='a', code='c', size=4294967296}}}"));
}

TEST(LauncherList, NamesMustStayInsideTheUpdateFolder) {
  struct Case {
    // A std::string rather than a char pointer, because one name holds a zero byte: built with
    // length 3 it keeps its bytes, while a pointer would stop after "a", which is a valid name.
    std::string name;
    // Passed on as the second argument, and it changes the verdict: "res/ui/" with its trailing
    // slash is accepted as a folder and refused as a file.
    bool folder;
    bool safe;
  };
  // The updater's own names are refused along with the escaping paths: flist at the top level and
  // names ending in .udp, the suffix of staged copies. The same word deeper down, as in res/flist,
  // is an ordinary file.
  const Case cases[] = {
      {"a", false, true},
      {"res/ui/bag.png", false, true},
      {"res/flist", false, true},
      {"res/ui/", true, true},
      {".hidden", false, true},
      {"res/ui/", false, false},
      {"", false, false},
      {"/etc/passwd", false, false},
      {"../a", false, false},
      {"a/../../b", false, false},
      {"a/./b", false, false},
      {".", false, false},
      {"a//b", false, false},
      {"a\\b", false, false},
      {"c:b", false, false},
      {std::string("a\nb"), false, false},
      {std::string("a\0b", 3), false, false},
      {"a\x7f", false, false},
      {"flist", false, false},
      {"flist/", true, false},
      {"a.udp", false, false},
      {"res/a.png.udp", false, false},
      {std::string(256, 'x'), false, false},
      {"a//", true, false},
  };
  for (const Case& c : cases) EXPECT_EQ(Launcher::isSafeName(c.name, c.folder), c.safe) << c.name;
}

TEST(LauncherList, DigestIsOfTheUpperCaseHexadecimalText) {
  LauncherFixture::writeFile(fs::temp_directory_path() / "launcher_digest", std::string("\x00\xff", 2));
  // The two bytes 00 FF become the four characters "00FF", and the MD5 is taken over those
  // characters, so the result differs from the usual MD5 of the same file.
  EXPECT_EQ(Launcher::fileDigest((fs::temp_directory_path() / "launcher_digest").string()),
            engine::Digest::md5Hex("00FF"));
  fs::remove(fs::temp_directory_path() / "launcher_digest");
  EXPECT_TRUE(Launcher::sameDigest("ABCdef", "abcDEF"));
  EXPECT_FALSE(Launcher::sameDigest("abc", "abd"));
}

// Gives each plan test an empty folder to stand in for the update folder. The process id in its
// name keeps test processes that run at the same time apart, and SetUp clears what an aborted run
// with the same id may have left.
class LauncherPlan : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = fs::temp_directory_path() / ("launcher_plan_" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
  }
  void TearDown() override { fs::remove_all(folder); }

  static Launcher::FileList list(const std::string& version, const std::vector<ServedFile>& files) {
    return *Launcher::parseFileList(LauncherFixture::listText(version, files));
  }
  static std::vector<std::string> names(const std::vector<Launcher::FileInfo>& infos) {
    std::vector<std::string> out;
    for (const auto& i : infos) out.push_back(i.name);
    return out;
  }

  fs::path folder;
};

TEST_F(LauncherPlan, DecidesPerFileWhatToFetchReuseAndRemove) {
  using V = std::vector<std::string>;
  // Reuse needs two things: the file is in the current list too, and the staged bytes match the
  // new digest. The copy "2x" is as long as "22" and still rejected, so length alone does not
  // count; n has a right copy but is new, so it is fetched.
  struct Case {
    const char* what;
    std::vector<ServedFile> current, next;
    std::map<std::string, std::string> staged;  // name -> content of "<name>.udp"
    V downloads, reused, removals;
    // Counts only the bytes of downloads. In the second case a grows to 2 bytes and n has 3, which
    // gives 5; a reused copy adds nothing, so the third case expects 0.
    std::uint64_t total;
  };
  const Case cases[] = {
      {"all digests equal", {{"a", "1"}, {"b", "2"}}, {{"a", "1"}, {"b", "2"}}, {}, {}, {}, {}, 0},
      {"changed and new files are fetched",
       {{"a", "1"}},
       {{"a", "11"}, {"n", "new"}},
       {},
       {"a", "n"},
       {},
       {},
       5},
      {"a good staged copy of a changed file is reused",
       {{"a", "1"}},
       {{"a", "22"}},
       {{"a", "22"}},
       {},
       {"a"},
       {},
       0},
      {"a bad staged copy is fetched again", {{"a", "1"}}, {{"a", "22"}}, {{"a", "2x"}}, {"a"}, {}, {}, 2},
      {"a new file is fetched even with a good staged copy",
       {},
       {{"n", "nn"}},
       {{"n", "nn"}},
       {"n"},
       {},
       {},
       2},
      {"files no longer listed are removed",
       {{"a", "1"}, {"old", "o"}, {"b", "2"}},
       {{"b", "2"}, {"a", "1"}},
       {},
       {},
       {},
       {"old"},
       0},
  };
  for (const Case& c : cases) {
    fs::remove_all(folder);
    fs::create_directories(folder);
    for (const auto& [name, content] : c.staged)
      LauncherFixture::writeFile(folder / (name + ".udp"), content);
    Plan plan = Launcher::makePlan(list("1", c.current), list("2", c.next), folder.string() + "/");
    EXPECT_EQ(names(plan.downloads), c.downloads) << c.what;
    EXPECT_EQ(names(plan.reused), c.reused) << c.what;
    EXPECT_EQ(plan.removals, c.removals) << c.what;
    EXPECT_TRUE(plan.inPlace.empty()) << c.what;
    EXPECT_EQ(plan.totalBytes, c.total) << c.what;
  }
}

TEST_F(LauncherPlan, FilesAnInterruptedCommitMovedIntoPlaceAreNotFetchedAgain) {
  Launcher::FileList current = list("1", {{"a", "1"}, {"b", "1"}});
  Launcher::FileList next = list("2", {{"a", "2"}, {"b", "2"}, {"c", "3"}});
  // The commit of "2" had moved a and c into place when it stopped; b is still staged.
  LauncherFixture::writeFile(folder / "a", "2");
  LauncherFixture::writeFile(folder / "c", "3");
  LauncherFixture::writeFile(folder / "b", "1");
  LauncherFixture::writeFile(folder / "b.udp", "2");
  // With the staged list given, a and c already hold the new content and count as in place. b
  // still has the old "1" in the folder, but b.udp holds "2", so it is reused and nothing is left
  // to download.
  Plan plan = Launcher::makePlan(current, next, folder.string() + "/", &next);
  EXPECT_EQ(plan.inPlace, (std::vector<std::string>{"a", "c"}));
  EXPECT_EQ(names(plan.reused), std::vector<std::string>{"b"});
  EXPECT_TRUE(plan.downloads.empty());

  // Without the staged list of that commit nothing is taken on trust from the folder.
  Plan fresh = Launcher::makePlan(current, next, folder.string() + "/");
  EXPECT_EQ(names(fresh.downloads), (std::vector<std::string>{"a", "c"}));
}

}  // namespace

namespace {

TEST(LauncherSettings, TheServerFollowsTheBuildAndNamesAreEncoded) {
  for (bool release : {true, false}) {
    resetBuildFlagsForTesting();
    ASSERT_TRUE(setBuildFlags({4, true, release}));
    const std::string server = Launcher::server();
    EXPECT_EQ(server.rfind("http://", 0), 0u);
    EXPECT_TRUE(server.ends_with(release ? ":8000/udp/" : ":8000/udptest/")) << server;
  }
  Launcher::setServer("http://127.0.0.1:1/x/");
  // Slashes stay as separators, while the space becomes %20, the percent sign %25 and the one
  // Chinese character its three UTF-8 bytes.
  EXPECT_EQ(Launcher::urlFor("res/a b%/武.png"), "http://127.0.0.1:1/x/res/a%20b%25/%E6%AD%A6.png");
  Launcher::setServer("");
  resetBuildFlagsForTesting();
  EXPECT_EQ(Launcher::platform(), "windows");  // the desktop
}

// The digests of downloads, fed in pieces as they arrive, are those of the files.
TEST(LauncherDigests, PiecesFedAsTheyArriveGiveTheFilesDigest) {
  DigestPipe pipe;
  const fs::path folder = fs::temp_directory_path() / ("digest_pipe_" + std::to_string(::getpid()));
  fs::create_directories(folder);
  for (std::size_t size :
       {std::size_t{0}, std::size_t{100}, std::size_t{65536}, std::size_t{65537}, std::size_t{300000}}) {
    SCOPED_TRACE(size);
    std::string content(size, '\0');
    // Since 37 is odd, the bytes run through all 256 values before repeating, and adding the size
    // shifts the start, so 65536 and 65537 begin with different bytes.
    for (std::size_t i = 0; i < size; ++i) content[i] = static_cast<char>(i * 37 + size);
    const std::string path = (folder / "f").string();
    std::ofstream(path, std::ios::binary) << content;

    // A first attempt breaks off half way and is dropped; the repeat delivers the whole file.
    std::uint64_t failed = pipe.begin();
    pipe.feed(failed, std::string_view(content).substr(0, size / 2));
    pipe.drop(failed);
    std::uint64_t ticket = pipe.begin();
    // The pieces do not line up with the file sizes: 65536 bytes arrive as three of 16411 and a
    // last one of 16303, as substr cuts at the end. At size 0 the loop body never runs, and end
    // alone must give the digest of nothing.
    for (std::size_t at = 0; at < size; at += 16411)
      pipe.feed(ticket, std::string_view(content).substr(at, 16411));
    pipe.end(ticket);
    EXPECT_EQ(pipe.wait(ticket), *Launcher::fileDigest(path));
    EXPECT_FALSE(pipe.take(ticket));  // taken once
  }
  fs::remove_all(folder);
}

}  // namespace
