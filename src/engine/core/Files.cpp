/*
 * Looks up resources, finds and creates the user's writable folder, and reads, writes and removes
 * whole files through POSIX calls. The search list and the cached writable folder belong to each
 * instance, while the fault hook for tests is one per process and sits behind a mutex. A write
 * passes through Open, Write, Sync and Rename in that order. It asks the hook before each step and
 * touches the target name only in the last one. Reads go through one chunk loop, which callers can
 * also use directly with their own sink.
 */
#include "engine/core/Files.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <random>

#include "engine/core/Logger.h"

namespace engine {

namespace {

std::mutex& faultMutex() {
  static std::mutex m;
  return m;
}
Files::WriteFault& faultHook() {
  static Files::WriteFault hook;
  return hook;
}

// The hook runs while the mutex is held, so it must not install another hook from inside:
// std::mutex is not recursive. With no hook the result is 0, which lets the step run.
int injectedFault(Files::WriteStep step) {
  std::lock_guard<std::mutex> lock(faultMutex());
  return faultHook() ? faultHook()(step) : 0;
}

// Adds a slash only where one is missing: "res" and "a.png" give "res/a.png", and so do "res/" and
// "a.png".
std::string joinPath(const std::string& folder, const std::string& name) {
  if (folder.empty()) return name;
  if (folder.back() == '/') return folder + name;
  return folder + "/" + name;
}

// "a/b.txt" gives "a" and "b.txt", "b.txt" gives "." and "b.txt", and "/b.txt" gives "/" and
// "b.txt". The folder is therefore never empty and can be opened as it is.
void splitPath(const std::string& path, std::string& folder, std::string& base) {
  auto slash = path.rfind('/');
  if (slash == std::string::npos) {
    folder = ".";
    base = path;
  } else {
    folder = slash == 0 ? "/" : path.substr(0, slash);
    base = path.substr(slash + 1);
  }
}

void setError(std::string* error, const std::string& what, int err) {
  if (error) *error = what + ": " + std::strerror(err);
}

// A name for the temporary file that no other writer picks: process id, a counter and a random part.
std::string temporaryName(const std::string& base) {
  static std::atomic<unsigned> counter{0};
  // One generator per thread, because the engine itself has no locking; the counter is shared and
  // therefore atomic.
  static thread_local std::mt19937_64 rng{std::random_device{}()};
  char suffix[64];
  std::snprintf(suffix, sizeof suffix, ".tmp-%d-%u-%08llx", static_cast<int>(getpid()), counter++,
                static_cast<unsigned long long>(rng() & 0xffffffffull));
  return "." + base + suffix;
}

std::string homeFolder() {
  // An empty HOME counts as unset and falls through to the password database.
  if (const char* home = std::getenv("HOME"); home && *home) return home;
  if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) return pw->pw_dir;
  return "/tmp";
}

}  // namespace

Files::Files() {
  // Tests and development runs point at the built resources; an installed client runs from its folder.
  if (const char* res = std::getenv("CLIENT_RES_DIR"); res && *res) {
    searchFolders.emplace_back(res);
  } else {
    searchFolders.emplace_back("./");
  }
}

Files& Files::shared() {
  static Files instance;
  return instance;
}

void Files::addSearchPath(const std::string& folder, bool front) {
  // Erasing first keeps the folder in the list once, so adding a known folder moves it. The
  // comparison is textual: "res" and "res/" are two entries.
  searchFolders.erase(std::remove(searchFolders.begin(), searchFolders.end(), folder), searchFolders.end());
  if (front) {
    searchFolders.insert(searchFolders.begin(), folder);
  } else {
    searchFolders.push_back(folder);
  }
}

void Files::setSearchPaths(std::vector<std::string> folders) {
  searchFolders = std::move(folders);
}

std::string Files::fullPathFor(const std::string& relative) const {
  if (relative.empty()) return {};
  struct stat st {};
  if (relative.front() == '/') return ::stat(relative.c_str(), &st) == 0 ? relative : std::string();
  for (const auto& folder : searchFolders) {
    std::string candidate = joinPath(folder, relative);
    if (::stat(candidate.c_str(), &st) == 0) return candidate;
  }
  return {};
}

void Files::setAppName(std::string name) {
  appName = std::move(name);
}

void Files::setWritablePath(std::string folder) {
  // The slash is added only to a non-empty folder. An empty one stays empty, which makes the next
  // writablePath() work out the default again.
  if (!folder.empty() && folder.back() != '/') folder += '/';
  writableFolder = std::move(folder);
}

std::string Files::writablePath() {
  // The default is worked out once and then cached, so setAppName() has no effect after that until
  // the folder is reset to empty.
  if (writableFolder.empty()) {
    // The XDG base directory rules: only an absolute $XDG_DATA_HOME counts.
    std::string base;
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && xdg[0] == '/') {
      base = xdg;
    } else {
      base = homeFolder() + "/.local/share";
    }
    writableFolder = joinPath(base, appName) + "/";
  }
  // Checked on every call, so a folder deleted in the meantime is created again. A failure is only
  // logged and the path is still returned; the caller notices when its own file access fails.
  if (!isDirectoryExist(writableFolder) && !createDirectory(writableFolder, 0700)) {
    ENGINE_LOG_ERROR("cannot create the writable folder %s", writableFolder.c_str());
  }
  return writableFolder;
}

bool Files::isFileExist(const std::string& path) const {
  struct stat st {};
  return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool Files::isDirectoryExist(const std::string& path) const {
  struct stat st {};
  return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::optional<std::uint64_t> Files::fileSize(const std::string& path) const {
  struct stat st {};
  if (path.empty() || ::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
  return static_cast<std::uint64_t>(st.st_size);
}

std::optional<std::string> Files::readFile(const std::string& path, const ReadOptions& options) const {
  if (path.empty()) return std::nullopt;
  int flags = O_RDONLY | O_CLOEXEC | (options.noFollow ? O_NOFOLLOW : 0);
  int fd = ::open(path.c_str(), flags);
  if (fd < 0) return std::nullopt;
  struct stat st {};
  // Type and size are taken from the open descriptor, not from the path, so they describe the very
  // file that is read even if the path is replaced meanwhile.
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) ||
      static_cast<std::uint64_t>(st.st_size) > options.maxBytes) {
    ::close(fd);
    return std::nullopt;
  }
  std::string data;
  data.reserve(static_cast<size_t>(st.st_size));
  // The cap holds even for a file that grows while it is read.
  bool ok = readChunks(fd, [&](std::string_view chunk) {
    if (data.size() + chunk.size() > options.maxBytes) return false;
    data.append(chunk);
    return true;
  });
  ::close(fd);
  if (!ok) return std::nullopt;
  return data;
}

// The view given to the sink points into the local buffer and is overwritten by the next read, so
// a sink must copy what it wants to keep. A read interrupted by a signal is repeated.
bool Files::readChunks(int fd, const std::function<bool(std::string_view)>& sink) {
  char buf[65536];
  for (;;) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) return true;
    if (!sink(std::string_view(buf, static_cast<size_t>(n)))) return false;
  }
}

bool Files::writeFile(const std::string& path, std::string_view data, const WriteOptions& options,
                      std::string* error) const {
  if (path.empty() || path.back() == '/') {
    setError(error, "not a file path", EINVAL);
    return false;
  }
  std::string folder, base;
  splitPath(path, folder, base);
  if (options.noFollow) {
    struct stat st {};
    // lstat looks at the link itself, where stat would report its target. A missing target is no
    // error here, since the write creates it.
    if (::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
      setError(error, "refusing to write through a symbolic link " + path, ELOOP);
      return false;
    }
  }

  int fd = -1;
  std::string temp;
  if (int err = injectedFault(WriteStep::Open)) {
    setError(error, "cannot create a temporary file in " + folder, err);
    return false;
  }
  // O_EXCL makes open fail if the name exists, so no other file is overwritten. Only that case is
  // worth a new name; any other error, such as a missing folder, ends the loop at once.
  for (int attempt = 0; attempt < 16 && fd < 0; ++attempt) {
    temp = joinPath(folder, temporaryName(base));
    fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, options.mode);
    if (fd < 0 && errno != EEXIST) break;
  }
  if (fd < 0) {
    setError(error, "cannot create a temporary file in " + folder, errno);
    return false;
  }
  // Shared exit for each failure after the temporary file exists: it closes the descriptor if
  // still open, removes the file and reports the error.
  auto fail = [&](const std::string& what, int err) {
    if (fd >= 0) ::close(fd);
    ::unlink(temp.c_str());
    setError(error, what, err);
    return false;
  };

  if (int err = injectedFault(WriteStep::Write)) return fail("cannot write " + path, err);
  size_t done = 0;
  // write() may take less than it was given: if 6 of 10 bytes go out, the next call starts at
  // offset 6 with 4 left.
  while (done < data.size()) {
    ssize_t n = ::write(fd, data.data() + done, data.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return fail("cannot write " + path, errno);
    done += static_cast<size_t>(n);
  }
  if (int err = injectedFault(WriteStep::Sync)) return fail("cannot flush " + path, err);
  // The data must reach the disk before the rename; otherwise a crash could leave the target name
  // pointing at incomplete content.
  if (::fsync(fd) != 0) return fail("cannot flush " + path, errno);
  int closed = ::close(fd);
  // Keeps fail() from closing the same descriptor number a second time.
  fd = -1;
  if (closed != 0) return fail("cannot close " + path, errno);

  if (int err = injectedFault(WriteStep::Rename)) return fail("cannot replace " + path, err);
  if (::rename(temp.c_str(), path.c_str()) != 0) return fail("cannot replace " + path, errno);

  // Make the rename itself durable; failing here does not undo a write that already took place.
  int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd >= 0) {
    ::fsync(dirFd);
    ::close(dirFd);
  }
  return true;
}

bool Files::removeFile(const std::string& path) const {
  if (path.empty()) return false;
  if (::unlink(path.c_str()) == 0 || errno == ENOENT) return true;
  return false;
}

bool Files::createDirectory(const std::string& path, mode_t mode) const {
  if (path.empty()) return false;
  std::string partial;
  size_t pos = 0;
  // Creates one prefix per round: for "/a/b" the empty prefix is skipped, then "/a" and "/a/b" are
  // made. All folders created here get the same mode.
  while (pos <= path.size()) {
    size_t next = path.find('/', pos);
    if (next == std::string::npos) next = path.size();
    partial = path.substr(0, next);
    pos = next + 1;
    if (partial.empty()) continue;  // the root
    if (::mkdir(partial.c_str(), mode) != 0 && errno != EEXIST) return false;
  }
  // EEXIST is also reported when a plain file has that name, so the final check decides whether a
  // folder is really there.
  return isDirectoryExist(path);
}

bool Files::removeDirectory(const std::string& path) const {
  if (path.empty()) return false;
  std::error_code ec;
  std::filesystem::remove_all(path, ec);
  return !ec;
}

std::vector<std::string> Files::listDirectory(const std::string& path) const {
  std::vector<std::string> names;
  std::error_code ec;
  // The error_code forms are used because the plain ones throw; an error ends the loop.
  for (std::filesystem::directory_iterator it(path, ec), end; !ec && it != end; it.increment(ec)) {
    names.push_back(it->path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

void Files::setWriteFaultForTests(WriteFault fault) {
  std::lock_guard<std::mutex> lock(faultMutex());
  faultHook() = std::move(fault);
}

}  // namespace engine
