// The local development server. For now it runs the update server on 127.0.0.1:8000 until it is
// stopped (Ctrl-C or SIGTERM).
//
//   devserver [--res DIR] [--updates DIR] [--update-version TEXT] [--update-port N]
//
// --updates publishes the files of DIR as the version given by --update-version (default "1.0.0");
// without it an empty version "1.0.0" is published, which a fresh installation already has, so the
// client goes straight on. --res names the installed resources (for the game server).
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "UpdateServer.h"

namespace {

volatile std::sig_atomic_t stopRequested = 0;

void onStop(int) {
  stopRequested = 1;
}

}  // namespace

int main(int argc, char** argv) {
  devserver::UpdateServer::Options update;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
    if (arg == "--res" && value) {
      ++i;
    } else if (arg == "--updates" && value) {
      update.folder = argv[++i];
    } else if (arg == "--update-version" && value) {
      update.version = argv[++i];
    } else if (arg == "--update-port" && value) {
      update.port = static_cast<std::uint16_t>(std::atoi(argv[++i]));
    } else {
      std::fprintf(stderr,
                   "usage: %s [--res DIR] [--updates DIR] [--update-version TEXT] [--update-port N]\n",
                   argv[0]);
      return 2;
    }
  }
  std::signal(SIGINT, onStop);
  std::signal(SIGTERM, onStop);

  devserver::UpdateServer updates;
  if (!updates.start(update)) return 1;
  while (!stopRequested) ::pause();
  updates.stop();
  return 0;
}
