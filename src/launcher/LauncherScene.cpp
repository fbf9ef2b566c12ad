#include "launcher/LauncherScene.h"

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

namespace {

const char* const kLogo = "res/common/logo.png";

std::string parentOf(const std::string& path) {
  auto slash = path.rfind('/');
  return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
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
          ENGINE_LOG_ERROR("updater: the channel SDK could not be started");
          self->_endUpdate(Launcher::OTHER_ERROR);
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
  const auto until = std::chrono::steady_clock::now() + options.networkBudget;
  http.poll();
  // The scene may have been left by a handler of that poll (the shell took over, or a restart).
  while (http.activeCount() > 0 && currentState == State::Downloading) {
    auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
    if (left.count() <= 0) break;
    http.waitForActivity(left);
    http.poll();
  }
}

void LauncherScene::_checkUpdate() {
  currentState = State::Checking;
  engine::Files& files = engine::Files::shared();
  if (!files.createDirectory(updateFolder)) {
    ENGINE_LOG_ERROR("updater: cannot create the update folder");
    _endUpdate(Launcher::OTHER_ERROR);
    return;
  }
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

void LauncherScene::_readCurrentList() {
  engine::Files& files = engine::Files::shared();
  // The stored list wins; one that cannot be read counts as missing.
  std::string stored = Launcher::join(updateFolder, Launcher::fListName);
  if (files.isFileExist(stored)) {
    if (auto text = files.readFile(stored, {.noFollow = true, .maxBytes = Launcher::maxListBytes})) {
      if (auto list = Launcher::parseFileList(*text)) {
        currentList = std::move(*list);
        return;
      }
    }
    ENGINE_LOG_WARN("updater: the stored file list cannot be read; the installed one is used");
  }
  std::string installed = Launcher::installedListPath();
  if (installed.empty()) {
    ENGINE_LOG_WARN("can't find file: %s", Launcher::fListName);
    currentList = Launcher::defaultList();
    return;
  }
  std::optional<std::string> text = files.readFile(installed, {.maxBytes = Launcher::maxListBytes});
  std::optional<Launcher::FileList> list = text ? Launcher::parseFileList(*text) : std::nullopt;
  if (!list) {
    ENGINE_LOG_ERROR("updater: the installed file list cannot be read");
    _endUpdate(Launcher::OTHER_ERROR);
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
    if (!Launcher::parentInside(updateFolder, staged) ||
        !engine::Files::shared().createDirectory(parentOf(staged))) {
      ENGINE_LOG_ERROR("updater: cannot create the folder of %s", name.c_str());
      _endUpdate(Launcher::OTHER_ERROR);
      return;
    }
    request.toFile = staged;
    request.maxBodyBytes = requestEntry ? requestEntry->size : 0;
    request.onProgress = [this](engine::HttpClient::RequestId, std::uint64_t received,
                                std::optional<std::uint64_t>) {
      currentBytes = received;
      _updateProgress();
    };
  }
  request.onComplete = [this](const engine::HttpClient::Response& r) { _onCompleted(r); };
  request.onFailure = [this](const engine::HttpClient::Error& e) { _onFailed(e); };
  requestId = http.get(std::move(request));
  if (!requestId) {
    ENGINE_LOG_ERROR("updater: no request can be made for %s", name.c_str());
    _endUpdate(Launcher::NETWORK_ERROR);
  }
}

void LauncherScene::_onCompleted(const engine::HttpClient::Response& response) {
  requestId = 0;
  if (response.status != 200) {
    ENGINE_LOG_WARN("updater: %s answered with status %ld", requestName.c_str(), response.status);
    _endUpdate(Launcher::NETWORK_ERROR,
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
  if (requestTime < Launcher::maxRequestTime) {
    ++requestTime;
    ENGINE_LOG_WARN("updater: %s failed (%d, %s); trying again (%d of %d)", requestName.c_str(), error.code,
                    error.message.c_str(), requestTime, Launcher::maxRequestTime);
    currentBytes = 0;
    _request(requestName, requestKind);
    return;
  }
  ENGINE_LOG_WARN("updater: %s failed (%d, %s)", requestName.c_str(), error.code, error.message.c_str());
  _endUpdate(Launcher::NETWORK_ERROR, RequestError{error.code, error.message});
}

void LauncherScene::_onListArrived(const std::string& body) {
  engine::Files& files = engine::Files::shared();
  const std::string stagedList =
      Launcher::join(updateFolder, std::string(Launcher::fListName) + Launcher::updateFilePostfix);
  // Read and checked before anything is written, requested or removed.
  std::optional<Launcher::FileList> list = Launcher::parseFileList(body);
  if (!list) {
    ENGINE_LOG_ERROR("updater: the server's file list cannot be read");
    _endUpdate(Launcher::OTHER_ERROR);
    return;
  }
  if (list->version == currentList.version) {
    files.removeFile(stagedList);
    _endUpdate(Launcher::SUCCESSED);
    return;
  }
  // A staged list left behind names what an interrupted commit may already have moved into place.
  std::optional<Launcher::FileList> interrupted;
  if (auto text = files.readFile(stagedList, {.noFollow = true, .maxBytes = Launcher::maxListBytes})) {
    interrupted = Launcher::parseFileList(*text);
  }
  std::string error;
  if (!files.writeFile(stagedList, body, {.mode = 0644, .noFollow = true}, &error)) {
    ENGINE_LOG_ERROR("updater: cannot stage the file list: %s", error.c_str());
    _endUpdate(Launcher::OTHER_ERROR);
    return;
  }
  for (const std::string& dir : list->dirPaths) {
    const std::string path = Launcher::join(updateFolder, dir);
    if (!Launcher::parentInside(updateFolder, path + "/.") || !files.createDirectory(path)) {
      ENGINE_LOG_ERROR("updater: cannot create the folder %s", dir.c_str());
      _endUpdate(Launcher::OTHER_ERROR);
      return;
    }
  }
  newList = std::move(list);
  updatePlan = Launcher::makePlan(currentList, *newList, updateFolder, interrupted ? &*interrupted : nullptr);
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
  _commit();
}

void LauncherScene::_onFileArrived() {
  const Launcher::FileInfo& entry = updatePlan.downloads[nextDownload];
  const std::string staged = Launcher::join(updateFolder, entry.name + Launcher::updateFilePostfix);
  std::optional<std::string> digest = Launcher::fileDigest(staged);
  if (!entry.code || !digest || !Launcher::sameDigest(*digest, *entry.code)) {
    // The bad copy stays; the next download of this file replaces it.
    ENGINE_LOG_WARN("check md5 failed! %s", staged.c_str());
    _endUpdate(Launcher::MD5_ERROR);
    return;
  }
  commitSet.push_back(entry);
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
    ENGINE_LOG_ERROR("updater: the staged file list cannot be read");
    _endUpdate(Launcher::OTHER_ERROR);
    return;
  }

  // 1. Staged files into place. The old list still says what was there before, so a stop here
  // leaves a state that the next run recognises and completes.
  std::set<std::string> touched;
  for (const Launcher::FileInfo& entry : commitSet) {
    const std::string target = Launcher::join(updateFolder, entry.name);
    std::string error = "outside the update folder";
    if (!Launcher::parentInside(updateFolder, target) ||
        !Launcher::moveFile(target + Launcher::updateFilePostfix, target, &error)) {
      ENGINE_LOG_ERROR("updater: cannot move %s into place: %s", entry.name.c_str(), error.c_str());
      _endUpdate(Launcher::OTHER_ERROR);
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
    if (!Launcher::parentInside(updateFolder, target) || !files.removeFile(target)) {
      ENGINE_LOG_ERROR("updater: cannot remove %s", name.c_str());
      _endUpdate(Launcher::OTHER_ERROR);
      return;
    }
    touched.insert(parentOf(target));
  }
  for (const std::string& folder : touched) {
    if (!Launcher::syncFolder(folder)) {
      ENGINE_LOG_ERROR("updater: cannot flush the folder %s", folder.c_str());
      _endUpdate(Launcher::OTHER_ERROR);
      return;
    }
  }
  // 3. The new list, last and in one step.
  std::string error;
  if (!Launcher::moveFile(stagedList, listPath, &error) || !Launcher::syncFolder(updateFolder)) {
    ENGINE_LOG_ERROR("updater: cannot commit the file list: %s", error.c_str());
    _endUpdate(Launcher::OTHER_ERROR);
    return;
  }
  ENGINE_LOG_INFO("updater: version %s committed", newList->version.c_str());
  _endUpdate(Launcher::SUCCESSED);
}

void LauncherScene::_endUpdate(Launcher::UpdateRetType code, std::optional<RequestError> error) {
  _cancelAll();
  endCode = code;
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
