// The local game server program as an end-to-end test runs it: started with its arguments, its
// console (what it writes to its error output) read back, stopped at the end of the test.
#pragma once

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <regex>
#include <string>
#include <vector>

extern char** environ;

namespace devplay {

class ServerProgram {
 protected:
  // Starts the program with `args`; false when it could not be started.
  bool startProgram(const std::vector<std::string>& args) {
    int out[2];
    if (pipe(out) != 0) return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 2);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    const std::string program = "tools/devserver/devserver";
    std::vector<std::string> all = {program};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    const bool spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    errors = out[0];
    return spawned;
  }
  // Reads the program's console until `pattern` is found (bounded) and gives the match.
  std::smatch readUntil(const std::regex& pattern) {
    std::smatch found;
    for (int i = 0; i < 50 && !std::regex_search(console, found, pattern); ++i) {
      pollfd p{errors, POLLIN, 0};
      if (poll(&p, 1, 100) <= 0) continue;
      char buf[512];
      ssize_t n = read(errors, buf, sizeof buf);
      if (n <= 0) break;
      console.append(buf, static_cast<std::size_t>(n));
    }
    std::regex_search(console, found, pattern);
    return found;
  }
  // Stops the program, if it runs, and closes its console.
  void stopProgram() {
    if (pid > 0) {
      kill(pid, SIGTERM);
      int status = 0;
      waitpid(pid, &status, 0);
    }
    if (errors >= 0) close(errors);
  }

  std::string console;
  pid_t pid = -1;
  int errors = -1;
};

}  // namespace devplay
