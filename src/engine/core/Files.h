// File access for the whole program: resource search paths, the user's writable folder, whole-file
// reads and atomic whole-file writes, and folder management. Everything reports failure through its
// return value; nothing here throws.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Files {
 public:
  // The steps of an atomic write, named so that tests can make any one of them fail.
  enum class WriteStep { Open, Write, Sync, Rename };
  // Returns 0 to let the step run, or an errno value that the step then fails with.
  using WriteFault = std::function<int(WriteStep)>;

  struct ReadOptions {
    bool noFollow = false;                // refuse when the last path component is a symbolic link
    std::uint64_t maxBytes = 1ull << 30;  // a larger file is refused rather than read
  };
  struct WriteOptions {
    mode_t mode = 0644;     // the new file's mode; the file is created with it, never wider
    bool noFollow = false;  // refuse when the target is a symbolic link (instead of replacing the link)
  };

  Files();

  // The instance the program shares. Tests may reconfigure it (writable folder, search paths).
  static Files& shared();

  // --- Search paths: relative resource names are looked up in these folders, first match wins.
  void addSearchPath(const std::string& folder, bool front = false);
  void setSearchPaths(std::vector<std::string> folders);
  const std::vector<std::string>& searchPaths() const { return searchFolders; }
  // The first existing file for `relative` in the search paths, in order. An absolute path is given
  // back as it is when it exists. Empty when nothing is found.
  std::string fullPathFor(const std::string& relative) const;

  // --- The writable folder: $XDG_DATA_HOME/<app> or ~/.local/share/<app>, or what a test set.
  // Always ends with '/'. It is created (mode 0700) the first time it is asked for.
  void setAppName(std::string name);
  void setWritablePath(std::string folder);
  std::string writablePath();

  // --- Tests of existence.
  bool isFileExist(const std::string& path) const;       // a regular file (symbolic links followed)
  bool isDirectoryExist(const std::string& path) const;  // a folder (symbolic links followed)
  std::optional<std::uint64_t> fileSize(const std::string& path) const;

  // --- Whole files.
  std::optional<std::string> readFile(const std::string& path) const { return readFile(path, ReadOptions{}); }
  std::optional<std::string> readFile(const std::string& path, const ReadOptions& options) const;
  // Writes through a temporary file in the same folder, flushed to disk and renamed over the target,
  // so a reader sees either the old content or the new one, never a part. On failure the old file is
  // untouched, the temporary file is removed, false is returned and `error` (if given) says why.
  bool writeFile(const std::string& path, std::string_view data, std::string* error = nullptr) const {
    return writeFile(path, data, WriteOptions{}, error);
  }
  bool writeFile(const std::string& path, std::string_view data, const WriteOptions& options,
                 std::string* error = nullptr) const;
  // Reads an open descriptor to its end, handing each chunk to `sink`; the sink returns false to stop.
  // False when reading failed or the sink stopped. Streams files of any size in constant memory.
  static bool readChunks(int fd, const std::function<bool(std::string_view)>& sink);
  // Removes one file (or symbolic link, which is not followed). Removing a missing file succeeds.
  bool removeFile(const std::string& path) const;

  // --- Folders.
  // Creates the folder and any missing parents. An existing folder is success.
  bool createDirectory(const std::string& path, mode_t mode = 0755) const;
  // Removes the folder and everything below it; symbolic links inside are removed, not followed.
  // A missing folder is success.
  bool removeDirectory(const std::string& path) const;
  // The names in a folder (no "." or ".."), sorted. Empty when the folder cannot be read.
  std::vector<std::string> listDirectory(const std::string& path) const;

  // Test hook: every atomic write consults it before each step. An empty function removes it.
  static void setWriteFaultForTests(WriteFault fault);

 private:
  std::vector<std::string> searchFolders;
  std::string appName = "wuxia-client";
  std::string writableFolder;  // empty until first asked for or set
};

}  // namespace engine
