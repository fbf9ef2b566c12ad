/*
 * Publishes a folder over HTTP along with a generated list of its files. start has makeList walk
 * the folder, write the list and collect the path behind each name; it then sets a route for the
 * list and for each file under both base paths. The port is opened last, so a failure while
 * listing or reading leaves nothing listening.
 */
#include "UpdateServer.h"

#include <filesystem>
#include <set>

#include "app/common/Body.h"
#include "engine/core/Files.h"
#include "engine/core/Logger.h"
#include "engine/platform/Digest.h"
#include "launcher/Launcher.h"

namespace devserver {

namespace fs = std::filesystem;

// An empty `folder` skips the walk and gives a list with no entries. On failure `text` may be half
// written, while `paths` is filled only on success.
bool UpdateServer::makeList(const std::string& folder, const std::string& version, std::string& text,
                            std::map<std::string, std::string>* paths) {
  // Directory iteration has no fixed order; these sorted containers give the same folder the same
  // list each time.
  std::set<std::string> dirs;
  std::map<std::string, std::string> found;
  if (!folder.empty()) {
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) {
      ENGINE_LOG_ERROR("update server: %s is not a folder", folder.c_str());
      return false;
    }
    // The error_code forms keep a read error from throwing. An error ends the loop, and the test
    // of `ec` after it turns that into a failure instead of a shortened list.
    for (auto it = fs::recursive_directory_iterator(folder, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
      // The generic form separates with '/' on every platform, as the names in the list need.
      std::string name = fs::relative(it->path(), folder).generic_string();
      bool isDir = it->is_directory();
      // The client refuses a list with a name it could not keep inside its update folder.
      if (!Launcher::isSafeName(name, isDir)) {
        ENGINE_LOG_WARN("update server: %s is left out", name.c_str());
        // Without this the walk would go on into the refused folder and visit its contents.
        if (isDir) it.disable_recursion_pending();
        continue;
      }
      if (isDir) {
        // Entries that are neither a folder nor a regular file, such as sockets, are dropped
        // silently.
        dirs.insert(name);
      } else if (it->is_regular_file()) {
        found[name] = it->path().string();
      }
    }
    if (ec) {
      ENGINE_LOG_ERROR("update server: cannot read %s: %s", folder.c_str(), ec.message().c_str());
      return false;
    }
  }
  // The list is Lua source that builds one table and returns it.
  text = "local flist = {\n  appVersion = 4,\n  version = ";
  appendQuotedText(text, version, '\'');
  text += ",\n  dirPaths = {\n";
  // A set of relative names is in order, so every folder comes after its parent.
  for (const std::string& d : dirs) {
    text += "    {name = ";
    // The slash is added only in the text, so "a/b" in the set is listed as 'a/b/'.
    appendQuotedText(text, d + "/", '\'');
    text += "},\n";
  }
  text += "  },\n  fileInfoList = {\n";
  for (const auto& [name, path] : found) {
    std::optional<std::string> code = Launcher::fileDigest(path);
    std::error_code ec;
    auto size = fs::file_size(path, ec);
    // One file without a digest or size fails the whole list, so no entry is written incomplete.
    if (!code || ec) {
      ENGINE_LOG_ERROR("update server: cannot read %s", path.c_str());
      return false;
    }
    text += "    {name = ";
    appendQuotedText(text, name, '\'');
    text += ", code = '" + *code + "', size = " + std::to_string(size) + "},\n";
  }
  text += "  },\n}\nreturn flist\n";
  // Moved only now because the loop above still reads `found`.
  if (paths) *paths = std::move(found);
  return true;
}

bool UpdateServer::start(const Options& options) {
  std::map<std::string, std::string> files;
  if (!makeList(options.folder, options.version, listText, &files)) return false;
  for (const char* base : {"/udp/", "/udptest/"}) {
    http.setRoute(std::string(base) + Launcher::fListName, testsupport::HttpTestServer::Route::ok(listText));
    for (const auto& [name, path] : files) {
      // Read once per base path, as each route is handed its own content.
      std::optional<std::string> content = engine::Files::shared().readFile(path);
      if (!content) {
        ENGINE_LOG_ERROR("update server: cannot read %s", path.c_str());
        return false;
      }
      // Routes are matched on the path as the client writes it into the address.
      http.setRoute(std::string(base) + Launcher::encodePath(name),
                    testsupport::HttpTestServer::Route::ok(std::move(*content)));
    }
  }
  // The client asks for one file after another over one connection.
  http.setKeepAlive(true);
  if (!http.start(options.port)) {
    ENGINE_LOG_ERROR("update server: cannot listen on 127.0.0.1:%u", options.port);
    return false;
  }
  // Logs the port from the server, not from the options, where 0 leaves the choice to the system.
  ENGINE_LOG_INFO("update server: version %s, %zu files, on http://127.0.0.1:%u/udp/ and /udptest/",
                  options.version.c_str(), files.size(), http.port());
  return true;
}

}  // namespace devserver
