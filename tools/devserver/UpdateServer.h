// The update server of the local development setup: a plain HTTP/1.1 server on 127.0.0.1 that
// publishes one version of the scripts and resources. It makes the file list ("flist") of a folder
// when it starts and serves it, and every file it names, under both base paths the client may use
// ("/udp/" for release builds, "/udptest/" for test builds). Only the list and the files it names are
// served; any other path is answered with 404, so no request reaches outside the folder.
#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <string>
#include <thread>
#include <vector>

namespace devserver {

class UpdateServer {
 public:
  struct Options {
    std::string folder;             // the files of the version; empty publishes an empty version
    std::string version = "1.0.0";  // the version text of the list
    std::uint16_t port = 8000;      // 0 lets the system choose
  };

  UpdateServer() = default;
  ~UpdateServer();
  UpdateServer(const UpdateServer&) = delete;
  UpdateServer& operator=(const UpdateServer&) = delete;

  // Makes the list and starts listening. False (with a line on the console) when the folder cannot
  // be read or the port cannot be taken.
  bool start(const Options& options);
  void stop();
  std::uint16_t port() const { return listenPort; }
  const std::string& list() const { return listText; }

  // The list of a folder in the form the client reads: every regular file below it, in name order,
  // with its digest and size, and every folder, parents first. `paths` receives the file of each name.
  static bool makeList(const std::string& folder, const std::string& version, std::string& text,
                       std::map<std::string, std::string>* paths = nullptr);

 private:
  void acceptLoop();
  void serve(int fd);

  std::string listText;
  std::map<std::string, std::string> files;  // name -> path on disk
  int listenFd = -1;
  int wakePipe[2] = {-1, -1};
  std::uint16_t listenPort = 0;
  std::atomic<bool> stopping{false};
  std::thread acceptor;
  std::atomic<int> activeWorkers{0};
};

}  // namespace devserver
