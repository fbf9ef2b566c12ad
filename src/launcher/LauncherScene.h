// The updater's scene. It waits for the channel SDK bridge, reads the current file list, asks the
// update server for its list, downloads every changed or new file into the update folder (one request
// at a time, each tried up to four times), checks each download against its digest, commits, and then
// hands over to the application shell with the list's version. Any failure ends in an alert that
// offers to start the update again or to quit.
//
// The commit can be cut short at any point (power loss, a full disk) without harm: the staged files
// are moved into place first and the new list replaces the old one last, in one rename. Until then the
// old list stays the current one, and the next run finds the files that were already moved and
// finishes the job.
#pragma once

#include <chrono>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Ids.h"
#include "engine/net/HttpClient.h"
#include "engine/scene/Scene.h"
#include "launcher/Launcher.h"

class agentManager;

class DigestPipe;
namespace engine {
class Text;
class Sprite;
class ProgressTimer;
}  // namespace engine

class LauncherScene : public engine::Scene {
 public:
  // Constructs and runs the application shell with the version and the upgrade-log flag.
  using ShellStarter = std::function<void(const std::string& version, bool showUpgradeLog)>;

  struct Options {
    ShellStarter startShell;
    // The SDK bridge; nullptr means the run's `agent`.
    agentManager* bridge = nullptr;
    // Ends the program ("退出游戏"); empty means: ask the device and the main loop to end.
    std::function<void()> exitProgram;
    // The clock of the requests' time-outs; empty means the steady clock. Tests pass a manual one.
    engine::HttpClient::Clock httpClock;
    // Real time a frame may spend moving the requests along while bytes keep arriving. Files follow
    // each other without waiting for the next frame, and a frame that finds the network busy keeps at
    // it for this long, longer than a frame lasts, so the fetching takes nearly all the time whatever
    // the frame rate (the still progress display is then drawn about ten times a second). A frame
    // that waits in vain for a short while gives up its turn.
    std::chrono::milliseconds networkBudget{100};
  };

  enum class State { WaitingForSdk, Checking, Downloading, Committing, Done, Failed };
  enum class RequestKind { List, File };

  // Creates the scene and makes it the running scene, with the updater's configuration.
  static engine::Ref<LauncherScene> start(Options options);

  explicit LauncherScene(Options options);
  ~LauncherScene() override;

  State state() const { return currentState; }
  engine::HttpClient& httpClient() { return http; }
  // What the update does (known once the new list is in).
  const Launcher::Plan& plan() const { return updatePlan; }
  // The alert ids (0 when none was shown) and the result of the update.
  int versionAlertId() const { return versionAlert; }
  int errorAlertId() const { return errorAlert; }
  std::optional<Launcher::UpdateRetType> result() const { return endCode; }

  // The status text, and the progress display once it is shown (nullptr before).
  engine::Text* statusLabel() const { return status.get(); }
  engine::Text* progressLabel() const { return progressText.get(); }
  engine::Sprite* logoSprite() const { return logo.get(); }
  engine::ProgressTimer* progressBar() const { return bar.get(); }

 private:
  struct RequestError {
    long code = 0;
    std::string message;
  };

  void _checkUpdate();
  void _readCurrentList();
  void _checkAppVersion();
  void _request(const std::string& name, RequestKind kind, const Launcher::FileInfo* entry = nullptr);
  void _onCompleted(const engine::HttpClient::Response& response);
  void _onFailed(const engine::HttpClient::Error& error);
  void _onListArrived(const std::string& body);
  void _showProgress();
  void _updateProgress();
  void _nextFile();
  void _onFileArrived();
  void _commit();
  // Ends the update; any code but SUCCESSED writes `reason` on the console and shows the alert.
  void _endUpdate(Launcher::UpdateRetType code, const std::string& reason = {},
                  std::optional<RequestError> error = std::nullopt);
  bool _sweepFolder();
  // Checks the downloads whose digests are ready (or, with `wait`, all of them), in order; false
  // when one does not match and the update has ended.
  bool _checkDigests(bool wait);
  // True when the folder that holds `path` lies inside the update folder (see Launcher::parentInside).
  bool _inside(const std::string& path);
  bool _flushUpdateFolder(const std::set<std::string>& folders, std::string& error);
  void _cancelAll();
  void _restart();
  void _exitProgram();
  void _pollNetwork();

  Options options;
  agentManager* bridge;
  engine::HttpClient http;
  State currentState = State::WaitingForSdk;
  std::string updateFolder;

  Launcher::FileList currentList;
  std::optional<Launcher::FileList> newList;
  Launcher::Plan updatePlan;
  std::vector<Launcher::FileInfo> commitSet;  // staged and checked, in commit order
  std::size_t nextDownload = 0;
  std::uint64_t downloadedBytes = 0;
  std::uint64_t currentBytes = 0;
  // The update folder may not match the current list (an earlier run stopped, or its list cannot be
  // read): the plan checks what it holds.
  bool verifyFolder = false;
  bool storedListUnreadable = false;
  // Digests of the downloads, fed as their bytes arrive; files wait in `pending` for their check.
  std::unique_ptr<DigestPipe> digests;
  std::uint64_t ticket = 0;  // of the file in flight
  struct Pending {
    std::size_t index;  // in the plan's downloads
    std::uint64_t ticket;
  };
  std::deque<Pending> pending;
  // Folders already found inside the update folder, and those already made.
  std::set<std::string> insideFolders;
  std::set<std::string> madeFolders;
  // Bumped by every byte and end of a request: a frame keeps polling while it moves.
  std::uint64_t networkActivity = 0;

  // The request in flight, remembered so that it can be repeated.
  engine::HttpClient::RequestId requestId = 0;
  std::string requestName;
  RequestKind requestKind = RequestKind::List;
  std::optional<Launcher::FileInfo> requestEntry;
  int requestTime = 0;

  engine::TimerId sdkPoll;
  engine::TimerId checkDelay;
  int versionAlert = 0;
  int errorAlert = 0;
  std::optional<Launcher::UpdateRetType> endCode;

  engine::Ref<engine::Text> status;
  engine::Ref<engine::Text> progressText;
  engine::Ref<engine::Sprite> logo;
  engine::Ref<engine::ProgressTimer> bar;
};
