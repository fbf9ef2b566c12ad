#include "launcher/LauncherScene.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <set>

#include "app/sdk/agentManager.h"
#include "config.h"
#include "engine/core/Files.h"
#include "engine/core/Logger.h"
#include "engine/platform/Device.h"
#include "engine/res/ImageResolver.h"
#include "engine/scene/Director.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Text.h"
#include "framework/scheduler.h"
#include "launcher/DigestPipe.h"

namespace {

const char* const kLogo = "res/common/logo.png";

std::string parentOf(const std::string& path) {
  auto slash = path.rfind('/');
  return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}

const char* codeName(Launcher::UpdateRetType code) {
  switch (code) {
    case Launcher::SUCCESSED:
      return "done";
    case Launcher::NETWORK_ERROR:
      return "network";
    case Launcher::MD5_ERROR:
      return "digest";
    case Launcher::OTHER_ERROR:
      break;
  }
  return "other";
}

// Out of room: a full disk, a quota or the file size the system allows.
bool isOutOfSpace(int error) {
  return error == ENOSPC || error == EDQUOT || error == EFBIG;
}

}  // namespace

engine::Ref<LauncherScene> LauncherScene::start(Options options) {
  Launcher::applyConfiguration();
  // The updater is the first screen: its images are made for the window's renderer.
  engine::ImageResolver& images = engine::ImageResolver::shared();
  if (engine::Renderer* renderer = engine::Director::instance().getRenderer();
      renderer && &images.renderer() != renderer) {
    images.setRenderer(renderer);
  }
  images.installForSprites();
  auto scene = engine::make<LauncherScene>(std::move(options));
  engine::Director::instance().replaceScene(scene.get());
  return scene;
}

LauncherScene::LauncherScene(Options opts)
    : options(std::move(opts)), bridge(options.bridge ? options.bridge : &agent()), http(options.httpClock) {
  updateFolder = Launcher::updatePath();
  // Every HTTP event is delivered from this poll, on the engine's thread; it stops with the scene.
  scheduleUpdate([this](double) { _pollNetwork(); });

  bridge->init(Launcher::platform());
  engine::WeakRef<LauncherScene> weak(this);
  // The SDK bridge reports itself initialised some time later; on a phone it may also give up.
  sdkPoll = performGlobal(
      [weak] {
        LauncherScene* self = weak.get();
        if (!self) return false;
        return !self->bridge->isInit() && !self->bridge->isInitFailed();
      },
      0.1,
      [weak] {
        LauncherScene* self = weak.get();
        if (!self) return;
        self->sdkPoll = {};
        if (!self->bridge->isInit()) {
          self->_endUpdate(Launcher::OTHER_ERROR, "the channel SDK could not be started");
          return;
        }
        self->checkDelay = performWithDelayGlobal(
            [weak] {
              if (LauncherScene* s = weak.get()) {
                s->checkDelay = {};
                s->_checkUpdate();
              }
            },
            0.1);
      });
}

LauncherScene::~LauncherScene() {
  _cancelAll();
}

void LauncherScene::_cancelAll() {
  if (requestId) http.cancel(requestId);
  requestId = 0;
  if (sdkPoll) unscheduleGlobal(sdkPoll);
  if (checkDelay) unscheduleGlobal(checkDelay);
  sdkPoll = {};
  checkDelay = {};
}

void LauncherScene::_pollNetwork() {
  using Clock = std::chrono::steady_clock;
  const auto until = Clock::now() + options.networkBudget;
  constexpr std::chrono::milliseconds kIdleWait{10};
  http.poll();
  // The scene may have been left by a handler of that poll (the shell took over, or a restart).
  while (http.activeCount() > 0 && currentState == State::Downloading) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now());
    if (left.count() <= 0) break;
    const std::uint64_t before = networkActivity;
    const auto waited = Clock::now();
    http.waitForActivity(std::min(left, kIdleWait));
    http.poll();
    // Nothing moved for a while (a slow or stalled server): the frame goes on.
    if (networkActivity == before && Clock::now() - waited >= kIdleWait) break;
  }
  if (currentState == State::Downloading) _checkDigests(false);
}

void LauncherScene::_checkUpdate() {
  currentState = State::Checking;
  engine::Files& files = engine::Files::shared();
  if (!files.createDirectory(updateFolder)) {
    _endUpdate(Launcher::OTHER_ERROR,
               "cannot create the update folder " + updateFolder + ": " + std::strerror(errno));
    return;
  }
  if (!_sweepFolder()) return;
  // A staged list still there: an earlier run stopped before its commit ended.
  verifyFolder = files.isFileExist(
      Launcher::join(updateFolder, std::string(Launcher::fListName) + Launcher::updateFilePostfix));
  _readCurrentList();
  if (endCode) return;
  _checkAppVersion();

  engine::Size visible = engine::Director::instance().getVisibleSize();
  status = engine::Text::create(Launcher::STR_LCHER_HAS_UPDATE, Launcher::LCHER_FONT, 20);
  status->setTextColor(engine::Color4B{255, 255, 255, 255});
  status->setPosition(visible.width / 2, visible.height / 2 - 60);
  addChild(status.get());

  _request(Launcher::fListName, RequestKind::List);
}

bool LauncherScene::_inside(const std::string& path) {
  // Checked once per folder: the links were swept at the start, and the updater makes none.
  const std::string folder = parentOf(path);
  if (insideFolders.count(folder)) return true;
  if (!Launcher::parentInside(updateFolder, path)) return false;
  insideFolders.insert(folder);
  return true;
}

bool LauncherScene::_sweepFolder() {
  Launcher::Sweep sweep = Launcher::sweepUpdateFolder(updateFolder);
  for (const std::string& name : sweep.links)
    ENGINE_LOG_WARN("updater: removed the link %s from the update folder (what it pointed to is kept)",
                    name.c_str());
  for (const std::string& name : sweep.leftovers)
    ENGINE_LOG_INFO("updater: removed %s, left by a download that was cut short", name.c_str());
  if (!sweep.failed.empty()) {
    _endUpdate(Launcher::OTHER_ERROR, "cannot remove " + sweep.failed.front() + " from the update folder");
    return false;
  }
  return true;
}

void LauncherScene::_readCurrentList() {
  engine::Files& files = engine::Files::shared();
  // The stored list wins; one that cannot be read counts as missing.
  std::string stored = Launcher::join(updateFolder, Launcher::fListName);
  if (files.isFileExist(stored)) {
    std::string fault = "it cannot be opened";
    if (auto text = files.readFile(stored, {.noFollow = true, .maxBytes = Launcher::maxListBytes})) {
      if (auto list = Launcher::parseFileList(*text, &fault)) {
        currentList = std::move(*list);
        return;
      }
    }
    ENGINE_LOG_WARN(
        "updater: the stored file list cannot be read (%s); the installed one is used and the update "
        "folder's files are checked one by one",
        fault.c_str());
    storedListUnreadable = true;
    verifyFolder = true;
  }
  std::string installed = Launcher::installedListPath();
  if (installed.empty()) {
    ENGINE_LOG_WARN("can't find file: %s", Launcher::fListName);
    currentList = Launcher::defaultList();
    return;
  }
  std::string fault = "it cannot be opened";
  std::optional<std::string> text = files.readFile(installed, {.maxBytes = Launcher::maxListBytes});
  std::optional<Launcher::FileList> list = text ? Launcher::parseFileList(*text, &fault) : std::nullopt;
  if (!list) {
    _endUpdate(Launcher::OTHER_ERROR, "the installed file list " + installed + " cannot be read: " + fault);
    return;
  }
  currentList = std::move(*list);
}

void LauncherScene::_checkAppVersion() {
  const int required = buildFlags().APP_VERSION;
  int installed = required;
  const std::string platform = Launcher::platform();
  if (platform == "android" || platform == "ios") {
    if (auto code = engine::Device::shared().appVersionCode()) installed = *code;
  }
  if (installed >= required) return;
  // The alert does not stop the update; its buttons act whenever they are pressed.
  engine::WeakRef<LauncherScene> weak(this);
  versionAlert =
      engine::Device::shared().alert("appVersion: " + std::to_string(installed) + "." + currentList.version,
                                     "亲！您的客户端版本过旧，为了更好的体验游戏, 请前往官网下载最新版本！",
                                     {"进入游戏", "退出游戏"}, [weak](int button) {
                                       if (button != 2) return;
                                       if (LauncherScene* self = weak.get()) {
                                         self->_exitProgram();
                                       } else {
                                         engine::Device::shared().requestExit();
                                         engine::Director::instance().end();
                                       }
                                     });
}

void LauncherScene::_request(const std::string& name, RequestKind kind, const Launcher::FileInfo* entry) {
  requestName = name;
  requestKind = kind;
  // A repeat keeps the entry of the first attempt.
  if (entry) requestEntry = *entry;
  if (kind == RequestKind::List) requestEntry.reset();

  engine::HttpClient::Request request;
  request.url = Launcher::urlFor(name);
  request.connectTimeout = std::chrono::seconds(Launcher::requestTimeout);
  request.idleTimeout = std::chrono::seconds(Launcher::requestTimeout);
  if (kind == RequestKind::List) {
    request.maxBodyBytes = Launcher::maxListBytes;
  } else {
    // Streamed to the staged file and never longer than the list says.
    std::string staged = Launcher::join(updateFolder, name + Launcher::updateFilePostfix);
    if (!_inside(staged)) {
      _endUpdate(Launcher::OTHER_ERROR, "the folder of " + name + " lies outside the update folder");
      return;
    }
    const std::string folder = parentOf(staged);
    if (!madeFolders.count(folder)) {
      if (!engine::Files::shared().createDirectory(folder)) {
        _endUpdate(Launcher::OTHER_ERROR,
                   "cannot create the folder of " + name + ": " + std::strerror(errno));
        return;
      }
      madeFolders.insert(folder);
    }
    request.toFile = staged;
    request.maxBodyBytes = requestEntry ? requestEntry->size : 0;
    // One flush pass over every file before the list is committed replaces a flush per file: a
    // staged file that an outage loses is found by its digest and fetched again.
    request.flushFile = false;
    // The digest is taken from the bytes as they arrive, not by reading the file again, and on a
    // thread of its own, so that the next file is fetched meanwhile.
    if (!digests) digests = std::make_unique<DigestPipe>();
    ticket = digests->begin();
    request.onBodyBytes = [this, t = ticket](std::string_view piece) {
      digests->feed(t, piece);
      ++networkActivity;
    };
    request.onProgress = [this](engine::HttpClient::RequestId, std::uint64_t received,
                                std::optional<std::uint64_t>) {
      currentBytes = received;
      _updateProgress();
    };
  }
  request.onComplete = [this](const engine::HttpClient::Response& r) {
    ++networkActivity;
    _onCompleted(r);
  };
  request.onFailure = [this](const engine::HttpClient::Error& e) {
    ++networkActivity;
    _onFailed(e);
  };
  const std::string url = request.url;
  requestId = http.get(std::move(request));
  if (!requestId) _endUpdate(Launcher::NETWORK_ERROR, "no request can be made for " + url);
}

void LauncherScene::_onCompleted(const engine::HttpClient::Response& response) {
  requestId = 0;
  if (response.status != 200) {
    _endUpdate(Launcher::NETWORK_ERROR,
               "the server answered " + requestName + " with status " + std::to_string(response.status),
               RequestError{response.status, "HTTP status " + std::to_string(response.status)});
    return;
  }
  requestTime = 0;
  if (requestKind == RequestKind::List) {
    _onListArrived(response.body);
  } else {
    _onFileArrived();
  }
}

void LauncherScene::_onFailed(const engine::HttpClient::Error& error) {
  requestId = 0;
  if (requestKind == RequestKind::File && digests) digests->drop(ticket);
  if (error.kind == engine::HttpClient::ErrorKind::File) {
    // Not the network: the update folder cannot take the file, and trying again will not change that.
    if (isOutOfSpace(error.systemError)) {
      // The staged files would keep the disk full for the next try; they are fetched again then.
      std::size_t dropped = Launcher::dropStagedFiles(updateFolder);
      commitSet.clear();
      _endUpdate(Launcher::OTHER_ERROR, "the disk is full: " + error.message + "; " +
                                            std::to_string(dropped) +
                                            " staged files removed to make room for the next try");
      return;
    }
    _endUpdate(Launcher::OTHER_ERROR, "the update folder cannot be written: " + error.message);
    return;
  }
  if (requestTime < Launcher::maxRequestTime) {
    ++requestTime;
    ENGINE_LOG_WARN("updater: %s failed (%d, %s); trying again (%d of %d)", requestName.c_str(), error.code,
                    error.message.c_str(), requestTime, Launcher::maxRequestTime);
    currentBytes = 0;
    _request(requestName, requestKind);
    return;
  }
  _endUpdate(Launcher::NETWORK_ERROR,
             requestName + " failed " + std::to_string(Launcher::maxRequestTime + 1) +
                 " times, last: " + error.message + " (" + std::to_string(error.code) + ")",
             RequestError{error.code, error.message});
}

void LauncherScene::_onListArrived(const std::string& body) {
  engine::Files& files = engine::Files::shared();
  const std::string stagedList =
      Launcher::join(updateFolder, std::string(Launcher::fListName) + Launcher::updateFilePostfix);
  // Read and checked before anything is written, requested or removed.
  std::string fault;
  std::optional<Launcher::FileList> list = Launcher::parseFileList(body, &fault);
  if (!list) {
    _endUpdate(Launcher::OTHER_ERROR, "the server's file list is refused: " + fault);
    return;
  }
  // A staged list left behind names what an interrupted commit may already have moved into place.
  std::optional<Launcher::FileList> interrupted;
  if (verifyFolder) {
    if (auto text = files.readFile(stagedList, {.noFollow = true, .maxBytes = Launcher::maxListBytes}))
      interrupted = Launcher::parseFileList(*text);
  }
  // Equal versions need nothing, unless a commit of another version was cut short: it may have
  // moved files of that version into place, which the folder's check below puts right.
  if (list->version == currentList.version && !(interrupted && interrupted->version != list->version)) {
    files.removeFile(stagedList);
    _endUpdate(Launcher::SUCCESSED);
    return;
  }
  std::string error;
  if (!files.writeFile(stagedList, body, {.mode = 0644, .noFollow = true}, &error)) {
    _endUpdate(Launcher::OTHER_ERROR, "cannot stage the file list: " + error);
    return;
  }
  for (const std::string& dir : list->dirPaths) {
    const std::string path = Launcher::join(updateFolder, dir);
    if (!Launcher::parentInside(updateFolder, path + "/.")) {
      _endUpdate(Launcher::OTHER_ERROR, "the folder " + dir + " lies outside the update folder");
      return;
    }
    if (!files.createDirectory(path)) {
      _endUpdate(Launcher::OTHER_ERROR, "cannot create the folder " + dir + ": " + std::strerror(errno));
      return;
    }
  }
  newList = std::move(list);
  updatePlan = Launcher::makePlan(currentList, *newList, updateFolder, interrupted ? &*interrupted : nullptr,
                                  verifyFolder);
  if (storedListUnreadable) {
    // Without a list nothing says which files an earlier version left; whatever the new one does not
    // name would shadow the installed files.
    for (std::string& name : Launcher::unlistedFiles(updateFolder, *newList))
      updatePlan.removals.push_back(std::move(name));
  }
  commitSet = updatePlan.reused;
  ENGINE_LOG_INFO(
      "updater: version %s -> %s: %zu to download (%llu bytes), %zu staged, %zu in place, %zu to remove",
      currentList.version.c_str(), newList->version.c_str(), updatePlan.downloads.size(),
      static_cast<unsigned long long>(updatePlan.totalBytes), updatePlan.reused.size(),
      updatePlan.inPlace.size(), updatePlan.removals.size());
  currentState = State::Downloading;
  _showProgress();
  nextDownload = 0;
  _nextFile();
}

void LauncherScene::_showProgress() {
  engine::Size visible = engine::Director::instance().getVisibleSize();
  const float cx = visible.width / 2, cy = visible.height / 2;
  progressText = engine::Text::create("0%", Launcher::LCHER_FONT, 20);
  progressText->setTextColor(engine::Color4B{255, 255, 255, 255});
  progressText->setPosition(cx, cy - 20);
  addChild(progressText.get());

  // The logo in grey, and over it the same image filling from the bottom to the top.
  logo = engine::Sprite::create(kLogo);
  logo->setGrey(true);
  float half = logo->getContentSize().height / 2;
  logo->setPosition(cx, cy + half);
  addChild(logo.get());
  bar = engine::ProgressTimer::create(engine::Sprite::create(kLogo));
  bar->setType(engine::ProgressTimer::Type::Bar);
  bar->setMidpoint(engine::Vec2(0, 0));
  bar->setBarChangeRate(engine::Vec2(0, 1));
  bar->setPosition(cx, cy + half);
  addChild(bar.get());

  if (status) status->setString(Launcher::STR_LCHER_UPDATING_TEXT);
}

void LauncherScene::_updateProgress() {
  if (!progressText || !bar) return;
  const std::uint64_t total = updatePlan.totalBytes;
  // Nothing to fetch (only staged files or removals) is all done.
  double percent = 100;
  if (total > 0)
    percent = static_cast<double>(downloadedBytes + currentBytes) * 100.0 / static_cast<double>(total);
  if (percent > 100) percent = 100;
  bar->setPercentage(static_cast<float>(percent));
  char text[16];
  std::snprintf(text, sizeof text, "%d%%", static_cast<int>(percent));
  progressText->setString(text);
}

void LauncherScene::_nextFile() {
  _updateProgress();
  if (nextDownload < updatePlan.downloads.size()) {
    const Launcher::FileInfo entry = updatePlan.downloads[nextDownload];
    requestTime = 0;
    _request(entry.name, RequestKind::File, &entry);
    return;
  }
  if (!_checkDigests(true)) return;
  _commit();
}

bool LauncherScene::_checkDigests(bool wait) {
  while (!pending.empty()) {
    const auto [index, fileTicket] = pending.front();
    std::optional<std::string> got =
        wait ? std::optional<std::string>(digests->wait(fileTicket)) : digests->take(fileTicket);
    if (!got) return true;
    pending.pop_front();
    const Launcher::FileInfo& entry = updatePlan.downloads[index];
    if (!entry.code || !Launcher::sameDigest(*got, *entry.code)) {
      // The bad copy stays; the next download of this file replaces it.
      const std::string staged = Launcher::join(updateFolder, entry.name + Launcher::updateFilePostfix);
      ENGINE_LOG_WARN("check md5 failed! %s", staged.c_str());
      _endUpdate(Launcher::MD5_ERROR, entry.name + " does not match its digest (list " +
                                          entry.code.value_or("none") + ", received " + *got + ")");
      return false;
    }
    commitSet.push_back(entry);
  }
  return true;
}

void LauncherScene::_onFileArrived() {
  const Launcher::FileInfo& entry = updatePlan.downloads[nextDownload];
  // Checked against its digest once that is ready; the commit waits for every check.
  digests->end(ticket);
  pending.push_back({nextDownload, ticket});
  if (!_checkDigests(false)) return;
  downloadedBytes += entry.size;
  currentBytes = 0;
  ++nextDownload;
  _nextFile();
}

void LauncherScene::_commit() {
  currentState = State::Committing;
  engine::Files& files = engine::Files::shared();
  const std::string stagedList =
      Launcher::join(updateFolder, std::string(Launcher::fListName) + Launcher::updateFilePostfix);
  const std::string listPath = Launcher::join(updateFolder, Launcher::fListName);

  // The staged list must still read as the list the files were checked against.
  std::optional<std::string> text =
      files.readFile(stagedList, {.noFollow = true, .maxBytes = Launcher::maxListBytes});
  std::optional<Launcher::FileList> staged = text ? Launcher::parseFileList(*text) : std::nullopt;
  if (!staged || staged->version != newList->version) {
    _endUpdate(Launcher::OTHER_ERROR, "the staged file list cannot be read back");
    return;
  }

  // 1. Staged files into place. The old list still says what was there before, so a stop here
  // leaves a state that the next run recognises and completes.
  std::set<std::string> touched;
  for (const Launcher::FileInfo& entry : commitSet) {
    const std::string target = Launcher::join(updateFolder, entry.name);
    std::string error = "outside the update folder";
    if (!_inside(target) || !Launcher::moveFile(target + Launcher::updateFilePostfix, target, &error)) {
      _endUpdate(Launcher::OTHER_ERROR, "cannot move " + entry.name + " into place: " + error);
      return;
    }
    touched.insert(parentOf(target));
  }
  // 2. Files the new version no longer has. Only plain files named by the old list are removed.
  std::set<std::string> listed;
  for (const Launcher::FileInfo& entry : newList->fileInfoList) listed.insert(entry.name);
  for (const std::string& name : updatePlan.removals) {
    if (listed.count(name)) continue;
    const std::string target = Launcher::join(updateFolder, name);
    if (files.isDirectoryExist(target)) {
      ENGINE_LOG_WARN("updater: %s is a folder and is left as it is", name.c_str());
      continue;
    }
    if (!_inside(target)) {
      _endUpdate(Launcher::OTHER_ERROR, "cannot remove " + name + ": outside the update folder");
      return;
    }
    if (!files.removeFile(target)) {
      _endUpdate(Launcher::OTHER_ERROR, "cannot remove " + name + ": " + std::strerror(errno));
      return;
    }
    touched.insert(parentOf(target));
  }
  // 3. Everything on disk before the list says so: the files' contents and the folders' entries.
  std::string error;
  if (!_flushUpdateFolder(touched, error)) {
    _endUpdate(Launcher::OTHER_ERROR, "cannot flush the update folder: " + error);
    return;
  }
  // 4. The new list, last and in one step.
  if (!Launcher::moveFile(stagedList, listPath, &error) || !Launcher::syncFolder(updateFolder)) {
    _endUpdate(Launcher::OTHER_ERROR,
               "cannot commit the file list: " + (error.empty() ? std::string(std::strerror(errno)) : error));
    return;
  }
  ENGINE_LOG_INFO("updater: version %s committed", newList->version.c_str());
  _endUpdate(Launcher::SUCCESSED);
}

bool LauncherScene::_flushUpdateFolder(const std::set<std::string>& folders, std::string& error) {
  // One pass for the whole file system that holds the folder: every staged file of this run and of
  // earlier ones, the moves and the removals.
  int fd = ::open(updateFolder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd >= 0) {
    bool ok = ::syncfs(fd) == 0;
    ::close(fd);
    if (ok) return true;
  }
  // Without it: file by file, then the folders.
  for (const Launcher::FileInfo& entry : commitSet) {
    const std::string target = Launcher::join(updateFolder, entry.name);
    int f = ::open(target.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    bool ok = f >= 0 && ::fsync(f) == 0;
    if (f >= 0) ::close(f);
    if (!ok) {
      error = entry.name + ": " + std::strerror(errno);
      return false;
    }
  }
  for (const std::string& folder : folders) {
    if (!Launcher::syncFolder(folder)) {
      error = folder + ": " + std::strerror(errno);
      return false;
    }
  }
  return true;
}

void LauncherScene::_endUpdate(Launcher::UpdateRetType code, const std::string& reason,
                               std::optional<RequestError> error) {
  _cancelAll();
  pending.clear();
  digests.reset();
  endCode = code;
  if (code != Launcher::SUCCESSED) {
    ENGINE_LOG_ERROR("updater: the update ends with code %d (%s): %s", static_cast<int>(code), codeName(code),
                     reason.empty() ? "no detail" : reason.c_str());
  }
  if (code == Launcher::SUCCESSED) {
    currentState = State::Done;
    const bool updated = newList.has_value() && currentList.version != newList->version;
    std::string version = updated ? newList->version : currentList.version;
    if (!buildFlags().CONFIG_RELEASE) version += "_test";
    if (options.startShell) options.startShell(version, updated);
    return;
  }
  currentState = State::Failed;
  std::string message = "errorCode: " + std::to_string(static_cast<int>(code));
  if (error) message += " (code=" + std::to_string(error->code) + ",msg=" + error->message + ")";
  std::optional<std::string> channel = bridge->getChannelId();
  if (channel && *channel == "000108") message = "网络连接失败，请在流畅的网络环境下体验游戏。";
  engine::WeakRef<LauncherScene> weak(this);
  errorAlert =
      engine::Device::shared().alert("网络连接失败", message, {"重新连接", "退出游戏"}, [weak](int button) {
        LauncherScene* self = weak.get();
        if (!self) return;
        if (button == 1) {
          self->_restart();
        } else {
          self->_exitProgram();
        }
      });
}

void LauncherScene::_restart() {
  _cancelAll();
  ENGINE_LOG_INFO("updater: starting again");
  LauncherScene::start(options);
}

void LauncherScene::_exitProgram() {
  _cancelAll();
  if (options.exitProgram) {
    options.exitProgram();
    return;
  }
  engine::Device::shared().requestExit();
  engine::Director::instance().end();
}
