// The local server program: the game's login and area server, and beside it whatever other services
// the client talks to while it is developed. Listens on 127.0.0.1 only and runs until it is stopped.
//
//   devserver [--port-login 2400] [--port-area 2401] [--scenario FILE] [--res DIR]
//             [--updates DIR] [--update-version TEXT] [--update-port 8000]
//
// Without --scenario it plays default.scenario from its own folder. --res names the client's resource
// folder: the game's data files (the banned words of role names) are read from there. Port 0 lets the system
// choose; the ports in use are printed on the first line ("devserver: login server on ..."). The update
// server publishes the files of --updates as the version --update-version (default "1.0.0"); without a folder
// it publishes an empty "1.0.0", which a fresh installation already has, so the client goes straight on.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "DevService.h"
#include "GameServer.h"
#include "Scenario.h"
#include "UpdateServer.h"
#include "engine/core/Files.h"
#include "engine/core/Logger.h"

namespace {

volatile std::sig_atomic_t stopping = 0;
void onStop(int) {
  stopping = 1;
}

struct options {
  int loginPort = 2400;
  int areaPort = -1;  // the login port + 1 unless given
  std::string scenario;
  std::string res = "res";  // the client's resource folder, for the services that serve files
  devserver::UpdateServer::Options update;
};

// The update server answers on a thread of its own, so its turn in the loop has nothing to do.
class UpdateService : public devserver::DevService {
 public:
  explicit UpdateService(devserver::UpdateServer::Options options) : options(std::move(options)) {}
  ~UpdateService() override { server.stop(); }
  std::string name() const override { return "update"; }
  bool start() override { return server.start(options); }
  void pump(std::chrono::milliseconds) override {}

 private:
  devserver::UpdateServer::Options options;
  devserver::UpdateServer server;
};

bool readPort(const char* text, int& port) {
  char* end = nullptr;
  long v = std::strtol(text, &end, 10);
  if (!end || *end || v < 0 || v > 65535) return false;
  port = static_cast<int>(v);
  return true;
}

int usage(bool asked = false) {
  std::fprintf(asked ? stdout : stderr,
               "usage: devserver [--port-login 2400] [--port-area 2401] [--scenario FILE] [--res DIR]\n"
               "                 [--updates DIR] [--update-version TEXT] [--update-port 8000]\n");
  return asked ? 0 : 2;
}

}  // namespace

int main(int argc, char** argv) {
  options opt;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    const bool hasValue = i + 1 < argc;
    if (arg == "--help" || arg == "-h") {
      return usage(true);
    } else if (arg == "--port-login" && hasValue) {
      if (!readPort(argv[++i], opt.loginPort)) return usage();
    } else if (arg == "--port-area" && hasValue) {
      if (!readPort(argv[++i], opt.areaPort)) return usage();
    } else if (arg == "--scenario" && hasValue) {
      opt.scenario = argv[++i];
    } else if (arg == "--res" && hasValue) {
      opt.res = argv[++i];
    } else if (arg == "--updates" && hasValue) {
      opt.update.folder = argv[++i];
    } else if (arg == "--update-version" && hasValue) {
      opt.update.version = argv[++i];
    } else if (arg == "--update-port" && hasValue) {
      int port = 0;
      if (!readPort(argv[++i], port)) return usage();
      opt.update.port = static_cast<std::uint16_t>(port);
    } else {
      std::fprintf(stderr, "devserver: unknown option or missing value: %s\n", arg.c_str());
      return usage();
    }
  }
  if (opt.areaPort < 0) opt.areaPort = opt.loginPort == 0 ? 0 : opt.loginPort + 1;
  if (opt.scenario.empty()) {
    std::error_code ec;
    std::filesystem::path self = std::filesystem::canonical("/proc/self/exe", ec);
    opt.scenario =
        (ec ? std::filesystem::path("default.scenario") : self.parent_path() / "default.scenario").string();
  }

  // The game's own data files (the banned words of role names) are read from the resource folder.
  engine::Files::shared().addSearchPath(opt.res, true);
  if (engine::Files::shared().fullPathFor("data/filterWord.txt").empty())
    ENGINE_LOG_WARN("devserver: no data/filterWord.txt under %s; role names are not checked for banned words",
                    opt.res.c_str());

  std::string error;
  std::optional<devserver::Scenario> scenario = devserver::Scenario::load(opt.scenario, &error);
  if (!scenario) {
    ENGINE_LOG_ERROR("devserver: scenario %s: %s", opt.scenario.c_str(), error.c_str());
    return 1;
  }

  std::vector<std::unique_ptr<devserver::DevService>> services;
  services.push_back(
      std::make_unique<devserver::GameServer>(std::move(*scenario), opt.loginPort, opt.areaPort));
  services.push_back(std::make_unique<UpdateService>(opt.update));

  for (auto& s : services) {
    if (!s->start()) {
      ENGINE_LOG_ERROR("devserver: the %s service cannot start", s->name().c_str());
      return 1;
    }
  }
  std::signal(SIGINT, onStop);
  std::signal(SIGTERM, onStop);
  std::signal(SIGPIPE, SIG_IGN);
  std::fflush(nullptr);
  const auto turn = std::chrono::milliseconds(services.size() > 1 ? 10 : 50);
  while (!stopping) {
    for (auto& s : services) s->pump(turn);
  }
  ENGINE_LOG_INFO("devserver: stopped");
  return 0;
}
