#include "UpdateServer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <set>

#include "app/common/Body.h"
#include "engine/core/Logger.h"
#include "engine/platform/Digest.h"

namespace devserver {

namespace {

namespace fs = std::filesystem;

bool sendAll(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    ssize_t n = ::send(fd, data, size, MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

bool sendHeader(int fd, int status, const char* reason, std::uint64_t length) {
  std::string head = "HTTP/1.1 " + std::to_string(status) + " " + reason +
                     "\r\nContent-Length: " + std::to_string(length) +
                     "\r\nContent-Type: application/octet-stream\r\nConnection: close\r\n\r\n";
  return sendAll(fd, head.data(), head.size());
}

// "%XX" back to bytes; nothing when the escape is broken.
std::optional<std::string> percentDecode(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') {
      out += text[i];
      continue;
    }
    if (i + 2 >= text.size() || !std::isxdigit(static_cast<unsigned char>(text[i + 1])) ||
        !std::isxdigit(static_cast<unsigned char>(text[i + 2]))) {
      return std::nullopt;
    }
    out += static_cast<char>(std::stoi(std::string(text.substr(i + 1, 2)), nullptr, 16));
    i += 2;
  }
  return out;
}

}  // namespace

UpdateServer::~UpdateServer() {
  stop();
}

bool UpdateServer::makeList(const std::string& folder, const std::string& version, std::string& text,
                            std::map<std::string, std::string>* paths) {
  std::set<std::string> dirs;
  std::map<std::string, std::string> found;
  if (!folder.empty()) {
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) {
      ENGINE_LOG_ERROR("update server: %s is not a folder", folder.c_str());
      return false;
    }
    for (auto it = fs::recursive_directory_iterator(folder, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
      std::string name = fs::relative(it->path(), folder).generic_string();
      if (it->is_directory()) {
        dirs.insert(name);
      } else if (it->is_regular_file()) {
        // The client keeps its own list and staged copies under these names.
        if (name == "flist" || name.ends_with(".udp")) continue;
        found[name] = it->path().string();
      }
    }
    if (ec) {
      ENGINE_LOG_ERROR("update server: cannot read %s: %s", folder.c_str(), ec.message().c_str());
      return false;
    }
  }
  text = "local flist = {\n  appVersion = 4,\n  version = ";
  appendQuotedText(text, version, '\'');
  text += ",\n  dirPaths = {\n";
  // A set of relative names is in order, so every folder comes after its parent.
  for (const std::string& d : dirs) {
    text += "    {name = ";
    appendQuotedText(text, d + "/", '\'');
    text += "},\n";
  }
  text += "  },\n  fileInfoList = {\n";
  for (const auto& [name, path] : found) {
    std::optional<std::string> code =
        engine::Digest::md5FileHex(path, engine::Digest::FileForm::UpperHexText);
    std::error_code ec;
    auto size = fs::file_size(path, ec);
    if (!code || ec) {
      ENGINE_LOG_ERROR("update server: cannot read %s", path.c_str());
      return false;
    }
    text += "    {name = ";
    appendQuotedText(text, name, '\'');
    text += ", code = '" + *code + "', size = " + std::to_string(size) + "},\n";
  }
  text += "  },\n}\nreturn flist\n";
  if (paths) *paths = std::move(found);
  return true;
}

bool UpdateServer::start(const Options& options) {
  if (!makeList(options.folder, options.version, listText, &files)) return false;
  listenFd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (listenFd < 0) return false;
  int one = 1;
  ::setsockopt(listenFd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  addr.sin_port = htons(options.port);
  if (::bind(listenFd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(listenFd, 64) != 0 ||
      ::pipe2(wakePipe, O_CLOEXEC) != 0) {
    ENGINE_LOG_ERROR("update server: cannot listen on 127.0.0.1:%u: %s", options.port, std::strerror(errno));
    ::close(listenFd);
    listenFd = -1;
    return false;
  }
  socklen_t len = sizeof addr;
  ::getsockname(listenFd, reinterpret_cast<sockaddr*>(&addr), &len);
  listenPort = ntohs(addr.sin_port);
  stopping = false;
  acceptor = std::thread([this] { acceptLoop(); });
  ENGINE_LOG_INFO("update server: version %s, %zu files, on http://127.0.0.1:%u/udp/ and /udptest/",
                  options.version.c_str(), files.size(), listenPort);
  return true;
}

void UpdateServer::stop() {
  if (listenFd < 0) return;
  stopping = true;
  char byte = 0;
  (void)!::write(wakePipe[1], &byte, 1);
  if (acceptor.joinable()) acceptor.join();
  // Connections end by themselves: a transfer stops at its next chunk once `stopping` is set.
  while (activeWorkers.load() > 0) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  ::close(listenFd);
  ::close(wakePipe[0]);
  ::close(wakePipe[1]);
  listenFd = wakePipe[0] = wakePipe[1] = -1;
}

void UpdateServer::acceptLoop() {
  while (!stopping) {
    pollfd fds[2] = {{listenFd, POLLIN, 0}, {wakePipe[0], POLLIN, 0}};
    if (::poll(fds, 2, -1) < 0) {
      if (errno == EINTR) continue;
      return;
    }
    if (fds[1].revents) return;
    int fd = ::accept4(listenFd, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) continue;
    ++activeWorkers;
    std::thread([this, fd] {
      serve(fd);
      ::close(fd);
      --activeWorkers;
    }).detach();
  }
}

void UpdateServer::serve(int fd) {
  // The request line and headers; the body of a GET is empty.
  std::string request;
  char buffer[4096];
  while (request.find("\r\n\r\n") == std::string::npos && request.size() < 16384) {
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, 10000) <= 0) return;
    ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
    if (n <= 0) return;
    request.append(buffer, static_cast<std::size_t>(n));
  }
  std::size_t lineEnd = request.find("\r\n");
  std::string line = request.substr(0, lineEnd);
  std::size_t sp1 = line.find(' '), sp2 = line.rfind(' ');
  if (line.rfind("GET ", 0) != 0 || sp1 == sp2) {
    sendHeader(fd, 405, "Method Not Allowed", 0);
    return;
  }
  std::string target = line.substr(sp1 + 1, sp2 - sp1 - 1);
  target = target.substr(0, target.find('?'));
  std::string name;
  for (const char* base : {"/udp/", "/udptest/"}) {
    if (target.rfind(base, 0) == 0) name = target.substr(std::strlen(base));
  }
  std::optional<std::string> decoded = percentDecode(name);
  if (decoded && *decoded == "flist") {
    if (sendHeader(fd, 200, "OK", listText.size())) sendAll(fd, listText.data(), listText.size());
    return;
  }
  auto it = decoded ? files.find(*decoded) : files.end();
  int file = it == files.end() ? -1 : ::open(it->second.c_str(), O_RDONLY | O_CLOEXEC);
  if (file < 0) {
    sendHeader(fd, 404, "Not Found", 0);
    return;
  }
  std::error_code ec;
  std::uint64_t size = fs::file_size(it->second, ec);
  if (!ec && sendHeader(fd, 200, "OK", size)) {
    char chunk[65536];
    std::uint64_t left = size;
    while (left > 0 && !stopping) {
      ssize_t n = ::read(file, chunk, static_cast<std::size_t>(std::min<std::uint64_t>(left, sizeof chunk)));
      if (n <= 0 || !sendAll(fd, chunk, static_cast<std::size_t>(n))) break;
      left -= static_cast<std::uint64_t>(n);
    }
  }
  ::close(file);
}

}  // namespace devserver
