// The update server of the local development setup: a plain HTTP server on 127.0.0.1 that publishes
// one version of the scripts and resources. It makes the file list ("flist") of a folder when it
// starts and serves it, and every file it names, under both base paths the client may use ("/udp/"
// for release builds, "/udptest/" for test builds). Only the list and the files it names are served;
// any other path is answered with 404, so no request reaches outside the folder. Connections are kept
// open between requests, as the client asks for one file after another. The files are read
// into memory at the start: the development resources are small.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "support/HttpTestServer.h"

namespace devserver {

class UpdateServer {
 public:
  struct Options {
    std::string folder;             // the files of the version; empty publishes an empty version
    std::string version = "1.0.0";  // the version text of the list
    std::uint16_t port = 8000;      // 0 lets the system choose
  };

  // Makes the list, loads the files and starts listening. False (with a line on the console) when the
  // folder cannot be read or the port cannot be taken.
  bool start(const Options& options);
  void stop() { http.stop(); }
  std::uint16_t port() const { return http.port(); }
  const std::string& list() const { return listText; }

  // The list of a folder in the form the client reads: every regular file below it whose name the
  // client accepts, in name order, with its digest and size, and every folder, parents first. `paths`
  // receives the file of each name.
  static bool makeList(const std::string& folder, const std::string& version, std::string& text,
                       std::map<std::string, std::string>* paths = nullptr);

 private:
  testsupport::HttpTestServer http;
  std::string listText;
};

}  // namespace devserver
