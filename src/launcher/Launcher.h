// The updater's settings and file operations, shared by its scene, its tests and the start-up.
//
// The updater brings the installed scripts and resources up to date from the update server before any
// part of the game runs. Everything it downloads lands in the update folder ("upd/" in the writable
// folder), which the program searches ahead of the installed files. The file list ("flist") names every
// file of a version with its digest and size; names are checked before anything is requested or
// removed, so a list can never make the updater touch a file outside the update folder.
//
// Nothing that is downloaded is ever run: the list is read as data by the payload reader, and every
// other file is only stored and later read as a resource.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class Launcher {
 public:
  // The result of an update, as the error alert shows it.
  enum UpdateRetType {
    SUCCESSED = 0,      // the update is done or nothing needed updating
    NETWORK_ERROR = 1,  // no request could be made, a request failed after its repeats, or not 200
    MD5_ERROR = 2,      // a downloaded file does not match its digest
    OTHER_ERROR = 3,    // a file list cannot be read, or the update folder cannot be written
  };

  static constexpr const char* fListName = "flist";
  static constexpr const char* updateFilePostfix = ".udp";
  // Repeats of a failed request: a request is tried at most maxRequestTime + 1 times.
  static constexpr int maxRequestTime = 3;
  // Seconds without a byte before a request counts as failed.
  static constexpr int requestTimeout = 30;
  // Upper bound for the list itself; 2,000 entries take about 200 KB.
  static constexpr std::uint64_t maxListBytes = 32ull << 20;
  // Upper bound for one file of a list (4 GiB): a larger size is a broken list, not a resource.
  static constexpr std::uint64_t maxFileBytes = 4ull << 30;

  // The updater's own configuration: it applies until the application shell applies the game's.
  static constexpr int debugLevel = 1;
  static constexpr int designWidth = 960;
  static constexpr int designHeight = 640;
  static constexpr const char* LCHER_FONT = "res/font/huakang.ttf";
  static constexpr const char* STR_LCHER_HAS_UPDATE = "正在检测更新,请耐心等待...";
  static constexpr const char* STR_LCHER_UPDATING_TEXT = "正在更新数据资源,请耐心等待...";

  // Logger level and the 960 by 640 fixed-height design size.
  static void applyConfiguration();

  struct FileInfo {
    std::string name;                 // relative to the server's base address and to the update folder
    std::optional<std::string> code;  // the digest, see fileDigest
    std::uint64_t size = 0;           // bytes
    bool operator==(const FileInfo&) const = default;
  };

  struct FileList {
    std::string version;                // two lists are the same version when these texts are equal
    std::vector<std::string> dirPaths;  // folders to create, parents first
    std::vector<FileInfo> fileInfoList;
  };

  // The list used when no list can be found at all.
  static FileList defaultList();

  // Reads a list file. The one record the text holds is taken from its first "{" to its last "}"
  // (whatever the list generator wrote around it) and read as data. Nothing when the record cannot be
  // read, has no version, has an entry without a name or with a size that is not a whole number of
  // bytes (up to maxFileBytes), names a file twice, or holds a name that isSafeName refuses; `fault`
  // then says why.
  static std::optional<FileList> parseFileList(std::string_view text, std::string* fault = nullptr);

  // True when `name` is a relative path that stays inside the update folder: components separated by
  // "/", none empty, "." or "..", no "\" or ":" or control byte, not the list's own name and not a
  // staged name (ending in ".udp"). A folder may end with one "/".
  static bool isSafeName(std::string_view name, bool folder = false);

  // The digest the list gives for a file: MD5, as 32 lower-case hexadecimal characters, of the text
  // that writes each byte of the file as two upper-case hexadecimal digits. Streamed, so a file of
  // any size costs constant memory. Nothing when the file cannot be read.
  static std::optional<std::string> fileDigest(const std::string& path);
  // Digests compare without regard to letter case: list generators differ in the case they write.
  static bool sameDigest(std::string_view a, std::string_view b);

  // What one update does, worked out from the current list and the new one.
  struct Plan {
    std::vector<FileInfo> downloads;    // to fetch, in list order
    std::vector<FileInfo> reused;       // staged by an earlier update and matching: commit as they are
    std::vector<std::string> inPlace;   // already moved into place by an interrupted commit
    std::vector<std::string> removals;  // named by the current list only
    std::uint64_t totalBytes = 0;       // sum of the downloads' sizes
  };

  // For each entry of `next`, in order, the first entry of `current` with the same name:
  // - same digest: nothing to do, the committed file is trusted without reading it;
  // - different digest, or not in `current`: when `interrupted` (the staged list an earlier commit
  //   left behind) gives the entry's digest and the committed file has it, the file is in place;
  //   otherwise, for a changed file only, a staged copy with the new digest is reused; otherwise the
  //   file is downloaded.
  // With `verify` the update folder is not trusted to match `current` (an earlier run stopped, or the
  // stored list could not be read): every file of `next` that the folder holds is checked by its
  // digest and fetched when it differs, whatever the lists say; a file the folder lacks is trusted
  // only when it is unchanged and `interrupted` does not say otherwise (the installed copy serves it).
  // What is left of `current` is removed, except names `next` still lists.
  static Plan makePlan(const FileList& current, const FileList& next, const std::string& updateFolder,
                       const FileList* interrupted = nullptr, bool verify = false);

  // What sweepUpdateFolder found and removed.
  struct Sweep {
    std::vector<std::string> links;      // links planted in the folder (the updater makes none)
    std::vector<std::string> leftovers;  // partial downloads of runs that were cut short
    std::vector<std::string> failed;     // entries that could not be removed
  };
  // Removes every link below the update folder (the link itself, never what it points to) and the
  // temporary files of downloads cut short. Run at the start, before anything is read or planned.
  static Sweep sweepUpdateFolder(const std::string& updateFolder);
  // Removes every staged file (".udp") below the update folder, the staged list aside: on a full
  // disk they would keep it full. The number removed.
  static std::size_t dropStagedFiles(const std::string& updateFolder);
  // The plain files below the update folder, by relative name, that `next` does not name (neither
  // themselves nor as a staged copy), the lists aside. When the stored list cannot be read they are
  // what an earlier version left, and would go on shadowing the installed files.
  static std::vector<std::string> unlistedFiles(const std::string& updateFolder, const FileList& next);

  // --- Settings.
  // The base address of the update server; a file is requested at this address followed by its
  // name. From the build: the release server's "/udp/" or the test server's "/udptest/" on port 8000.
  static std::string server();
  // Replaces the address (tests, tools); an empty text goes back to the build's.
  static void setServer(std::string address);
  // The writable folder, and the update folder inside it (ending in "/").
  static std::string writablePath();
  static std::string updatePath();
  // "windows", "mac", "android", "ios", "winrt", "wp8" or "unknown". Our desktop answers as the
  // desktop platform the SDK bridge knows.
  static std::string platform();

  // Puts the update folder ahead of every other resource folder, so that committed files take effect.
  // The program calls it before the application shell is made.
  static void useUpdateFolder();

  // The file list installed with the program: the first "flist" in the resource search folders,
  // leaving out the update folder. Empty when there is none.
  static std::string installedListPath();

  // --- File operations inside the update folder.
  // Joins a folder and a relative name with one "/".
  static std::string join(const std::string& folder, std::string_view name);
  // True when the folder that holds `path` is `folder` or lies below it once links are resolved, so
  // that a link planted inside the update folder cannot lead a write or a removal elsewhere.
  static bool parentInside(const std::string& folder, const std::string& path);
  // Moves a file over another in one step (rename). False, with the reason, on failure.
  static bool moveFile(const std::string& from, const std::string& to, std::string* error = nullptr);
  // Flushes a folder's entries (renames, removals) to disk.
  static bool syncFolder(const std::string& folder);
  // A name as it goes into an address: each byte outside the unreserved characters and "/" written
  // as %XX.
  static std::string encodePath(std::string_view name);
  // The server address followed by the encoded name.
  static std::string urlFor(std::string_view name) { return server() + encodePath(name); }
};
