#include "launcher/Launcher.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <set>
#include <unordered_map>

#include "app/common/ParseScriptData.h"
#include "config.h"
#include "engine/core/Files.h"
#include "engine/core/Logger.h"
#include "engine/platform/Device.h"
#include "engine/platform/Digest.h"
#include "engine/scene/Director.h"

#ifndef CLIENT_UPDATE_SERVER_HOST
#define CLIENT_UPDATE_SERVER_HOST "127.0.0.1"
#endif

namespace {

std::string& serverOverride() {
  static std::string address;
  return address;
}

constexpr std::size_t kMaxNameBytes = 1024;
constexpr std::size_t kMaxComponentBytes = 255;
constexpr double kMaxSize = static_cast<double>(Launcher::maxFileBytes);

bool endsWith(std::string_view text, std::string_view tail) {
  return text.size() >= tail.size() && text.substr(text.size() - tail.size()) == tail;
}

// The HTTP client's temporary file of a staged download: "." + name + ".udp.download-" + process
// + "-" + number.
bool isDownloadLeftover(std::string_view base) {
  static constexpr std::string_view kMark = ".udp.download-";
  if (base.size() < 2 || base[0] != '.') return false;
  std::size_t at = base.rfind(kMark);
  if (at == std::string_view::npos) return false;
  std::string_view tail = base.substr(at + kMark.size());
  std::size_t dash = tail.find('-');
  auto digits = [](std::string_view t) {
    return !t.empty() && t.find_first_not_of("0123456789") == std::string_view::npos;
  };
  return dash != std::string_view::npos && digits(tail.substr(0, dash)) && digits(tail.substr(dash + 1));
}

// A text field, or a number standing for one (a version written bare, say).
std::optional<std::string> textField(const Value& v) {
  if (v.isString()) return std::string(v.textView());
  if (v.isNumber()) return v.asString();
  return std::nullopt;
}

namespace fs = std::filesystem;

bool sameFolder(const std::string& a, const std::string& b) {
  std::error_code ea, eb;
  auto ca = std::filesystem::weakly_canonical(a, ea);
  auto cb = std::filesystem::weakly_canonical(b, eb);
  if (ea || eb) return a == b;
  // weakly_canonical keeps a trailing separator as an empty last element; compare without it.
  auto strip = [](std::filesystem::path p) {
    std::string s = p.string();
    while (s.size() > 1 && s.back() == '/') s.pop_back();
    return s;
  };
  return strip(ca) == strip(cb);
}

}  // namespace

void Launcher::applyConfiguration() {
  engine::Logger::setLevel(logLevelForDebug(debugLevel));
  engine::Director::instance().setDesignResolutionSize(
      engine::Size(static_cast<float>(designWidth), static_cast<float>(designHeight)),
      engine::ResolutionPolicy::FixedHeight);
}

Launcher::FileList Launcher::defaultList() {
  FileList list;
  list.version = "1.0.0";
  return list;
}

bool Launcher::isSafeName(std::string_view name, bool folder) {
  if (folder && !name.empty() && name.back() == '/') name.remove_suffix(1);
  if (name.empty() || name.size() > kMaxNameBytes) return false;
  for (unsigned char c : name) {
    if (c < 0x20 || c == 0x7f || c == '\\' || c == ':') return false;
  }
  if (name == fListName || endsWith(name, updateFilePostfix)) return false;
  std::size_t start = 0;
  // The last part may not look like the updater's own temporary files, which are swept at start.
  std::size_t lastSlash = name.rfind('/');
  if (isDownloadLeftover(name.substr(lastSlash == std::string_view::npos ? 0 : lastSlash + 1))) return false;
  while (true) {
    std::size_t slash = name.find('/', start);
    std::string_view part =
        name.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
    // An empty first part is an absolute path; an empty later one a doubled or trailing "/".
    if (part.empty() || part == "." || part == ".." || part.size() > kMaxComponentBytes) return false;
    if (slash == std::string_view::npos) return true;
    start = slash + 1;
  }
}

std::optional<Launcher::FileList> Launcher::parseFileList(std::string_view text, std::string* fault) {
  auto refuse = [fault](std::string why) -> std::optional<FileList> {
    if (fault) *fault = std::move(why);
    return std::nullopt;
  };
  std::size_t open = text.find('{');
  std::size_t close = text.rfind('}');
  if (open == std::string_view::npos || close == std::string_view::npos || close < open)
    return refuse("no record in braces");
  PayloadError error;
  std::optional<Value> record = parsePayloadRecord(text.substr(open, close - open + 1), &error);
  if (!record) {
    return refuse("unreadable at byte " + std::to_string(open + error.offset) + ": " + error.reason);
  }
  FileList list;
  std::optional<std::string> version = textField((*record)["version"]);
  if (!version || version->empty()) {
    return refuse("no version");
  }
  list.version = *version;

  for (const Value& dir : (*record)["dirPaths"].entries()) {
    std::optional<std::string> name = textField(dir["name"]);
    if (!name || !isSafeName(*name, true)) {
      return refuse("a folder without a name or outside the update folder");
    }
    if (name->back() == '/') name->pop_back();
    list.dirPaths.push_back(std::move(*name));
  }

  std::set<std::string_view> seen;
  const Value& files = (*record)["fileInfoList"];
  list.fileInfoList.reserve(files.size());
  for (const Value& entry : files.entries()) {
    FileInfo info;
    std::optional<std::string> name = textField(entry["name"]);
    if (!name || !isSafeName(*name)) {
      return refuse("a file without a name or outside the update folder");
    }
    info.name = std::move(*name);
    if (std::optional<std::string> code = textField(entry["code"])) info.code = std::move(*code);
    const Value& size = entry["size"];
    double bytes = size.isNumber() ? size.asNumber(-1) : -1;
    if (!(bytes >= 0 && bytes <= kMaxSize && std::floor(bytes) == bytes)) {
      return refuse(info.name + " has no valid size (a whole number of bytes up to " +
                    std::to_string(maxFileBytes) + ")");
    }
    info.size = static_cast<std::uint64_t>(bytes);
    list.fileInfoList.push_back(std::move(info));
  }
  // Names are unique: a second entry for a name would leave it unclear which digest the file must
  // have, and the comparison below pairs entries by name.
  for (const FileInfo& info : list.fileInfoList) {
    if (!seen.insert(info.name).second) {
      return refuse(info.name + " is named twice");
    }
  }
  return list;
}

std::optional<std::string> Launcher::fileDigest(const std::string& path) {
  return engine::Digest::md5FileHex(path, engine::Digest::FileForm::UpperHexText);
}

bool Launcher::sameDigest(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

Launcher::Plan Launcher::makePlan(const FileList& current, const FileList& next,
                                  const std::string& updateFolder, const FileList* interrupted, bool verify) {
  Plan plan;
  std::unordered_map<std::string_view, std::size_t> oldIndex;
  for (std::size_t i = 0; i < current.fileInfoList.size(); ++i) {
    oldIndex.emplace(current.fileInfoList[i].name, i);  // the first entry of a name wins
  }
  std::unordered_map<std::string_view, const FileInfo*> leftOver;
  if (interrupted) {
    for (const FileInfo& info : interrupted->fileInfoList) leftOver.emplace(info.name, &info);
  }
  std::vector<bool> taken(current.fileInfoList.size(), false);
  std::set<std::string_view> listed;

  auto hasDigest = [](const std::string& path, const std::optional<std::string>& code) {
    if (!code) return false;
    std::optional<std::string> digest = fileDigest(path);
    return digest && sameDigest(*digest, *code);
  };
  auto sameCode = [](const std::optional<std::string>& a, const std::optional<std::string>& b) {
    return a && b ? sameDigest(*a, *b) : !a && !b;
  };

  for (const FileInfo& entry : next.fileInfoList) {
    listed.insert(entry.name);
    auto it = oldIndex.find(entry.name);
    bool found = it != oldIndex.end() && !taken[it->second];
    bool same = false;
    if (found) {
      taken[it->second] = true;
      same = sameCode(current.fileInfoList[it->second].code, entry.code);
    }
    const std::string committed = join(updateFolder, entry.name);
    auto left = leftOver.find(entry.name);
    if (verify) {
      // What the folder actually holds decides, not what the lists say it holds.
      std::error_code ec;
      if (fs::is_regular_file(fs::symlink_status(committed, ec))) {
        if (hasDigest(committed, entry.code)) {
          if (!same) plan.inPlace.push_back(entry.name);
          continue;
        }
      } else if (same && (left == leftOver.end() || sameCode(left->second->code, entry.code))) {
        continue;
      }
    } else {
      if (same) continue;
      // A commit that was cut short may already have moved this very file into place.
      if (left != leftOver.end() && left->second->code && entry.code &&
          sameDigest(*left->second->code, *entry.code) && hasDigest(committed, entry.code)) {
        plan.inPlace.push_back(entry.name);
        continue;
      }
    }
    if (found && hasDigest(committed + updateFilePostfix, entry.code)) {
      plan.reused.push_back(entry);
      continue;
    }
    plan.downloads.push_back(entry);
    plan.totalBytes += entry.size;
  }
  for (std::size_t i = 0; i < current.fileInfoList.size(); ++i) {
    const std::string& name = current.fileInfoList[i].name;
    if (!taken[i] && !listed.count(name)) plan.removals.push_back(name);
  }
  return plan;
}

namespace {

// Every entry below a folder, links not followed, with its relative name. Stops quietly at an error.
template <typename Visit>
void walk(const std::string& folder, Visit visit) {
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(folder, ec);
       !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
    std::error_code sc;
    fs::file_status st = it->symlink_status(sc);
    if (sc) continue;
    visit(it->path(), it->path().lexically_relative(folder).generic_string(), st);
  }
}

}  // namespace

Launcher::Sweep Launcher::sweepUpdateFolder(const std::string& updateFolder) {
  Sweep sweep;
  std::vector<std::pair<fs::path, std::string>> links, leftovers;
  walk(updateFolder, [&](const fs::path& path, const std::string& name, fs::file_status st) {
    if (fs::is_symlink(st)) links.emplace_back(path, name);
    if (fs::is_regular_file(st) && isDownloadLeftover(path.filename().string()))
      leftovers.emplace_back(path, name);
  });
  auto removeAll = [&](const auto& found, std::vector<std::string>& done) {
    for (const auto& [path, name] : found) {
      std::error_code ec;
      // remove() takes the link itself, never what it points to.
      if (fs::remove(path, ec) && !ec) {
        done.push_back(name);
      } else {
        sweep.failed.push_back(name);
      }
    }
  };
  removeAll(links, sweep.links);
  removeAll(leftovers, sweep.leftovers);
  return sweep;
}

std::size_t Launcher::dropStagedFiles(const std::string& updateFolder) {
  const std::string stagedList = std::string(fListName) + updateFilePostfix;
  std::vector<fs::path> staged;
  walk(updateFolder, [&](const fs::path& path, const std::string& name, fs::file_status st) {
    if (fs::is_regular_file(st) && name != stagedList && endsWith(name, updateFilePostfix))
      staged.push_back(path);
  });
  std::size_t n = 0;
  for (const fs::path& path : staged) {
    std::error_code ec;
    if (fs::remove(path, ec)) ++n;
  }
  return n;
}

std::vector<std::string> Launcher::unlistedFiles(const std::string& updateFolder, const FileList& next) {
  std::set<std::string, std::less<>> keep{fListName, std::string(fListName) + updateFilePostfix};
  for (const FileInfo& info : next.fileInfoList) {
    keep.insert(info.name);
    keep.insert(info.name + updateFilePostfix);
  }
  std::vector<std::string> out;
  walk(updateFolder, [&](const fs::path&, const std::string& name, fs::file_status st) {
    if (fs::is_regular_file(st) && !keep.count(name)) out.push_back(name);
  });
  std::sort(out.begin(), out.end());
  return out;
}

std::string Launcher::server() {
  if (!serverOverride().empty()) return serverOverride();
  std::string host = CLIENT_UPDATE_SERVER_HOST;
  return "http://" + host + ":8000" + (buildFlags().CONFIG_RELEASE ? "/udp/" : "/udptest/");
}

void Launcher::setServer(std::string address) {
  serverOverride() = std::move(address);
}

std::string Launcher::writablePath() {
  return engine::Files::shared().writablePath();
}

std::string Launcher::updatePath() {
  return writablePath() + "upd/";
}

std::string Launcher::platform() {
  const std::string& name = engine::Device::shared().platformName();
  if (name == "android" || name == "ios" || name == "mac" || name == "windows" || name == "winrt" ||
      name == "wp8") {
    return name;
  }
  if (name == "linux") return "windows";
  return "unknown";
}

void Launcher::useUpdateFolder() {
  engine::Files::shared().addSearchPath(updatePath(), true);
}

std::string Launcher::installedListPath() {
  const std::string upd = updatePath();
  for (const std::string& folder : engine::Files::shared().searchPaths()) {
    if (sameFolder(folder, upd)) continue;
    std::string candidate = join(folder, fListName);
    if (engine::Files::shared().isFileExist(candidate)) return candidate;
  }
  return {};
}

std::string Launcher::join(const std::string& folder, std::string_view name) {
  if (folder.empty()) return std::string(name);
  if (folder.back() == '/') return folder + std::string(name);
  return folder + "/" + std::string(name);
}

bool Launcher::parentInside(const std::string& folder, const std::string& path) {
  std::error_code ea, eb;
  fs::path base = fs::canonical(folder, ea);
  fs::path parent = fs::weakly_canonical(fs::path(path).parent_path(), eb);
  if (ea || eb) return false;
  auto b = base.begin();
  auto p = parent.begin();
  for (; b != base.end(); ++b, ++p) {
    if (p == parent.end() || *p != *b) return false;
  }
  return true;
}

bool Launcher::moveFile(const std::string& from, const std::string& to, std::string* error) {
  if (::rename(from.c_str(), to.c_str()) == 0) return true;
  if (error) *error = std::strerror(errno);
  return false;
}

bool Launcher::syncFolder(const std::string& folder) {
  int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  bool ok = ::fsync(fd) == 0;
  ::close(fd);
  return ok;
}

std::string Launcher::encodePath(std::string_view name) {
  static const char* hex = "0123456789ABCDEF";
  std::string url;
  for (unsigned char c : name) {
    bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                 c == '.' || c == '_' || c == '~' || c == '/';
    if (plain) {
      url += static_cast<char>(c);
    } else {
      url += '%';
      url += hex[c >> 4];
      url += hex[c & 15];
    }
  }
  return url;
}
