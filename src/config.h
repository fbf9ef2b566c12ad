// Build flags and the engine configuration of the client.
//
// The three build flags are fixed for one run. Start-up fills the record once from the values the build
// was made with; a test program may fill it with other values before anything reads it. After the first
// fill (or the first read, which fills it from the build) every further fill is refused, so no part of
// the client can see the flags change under it.
#pragma once

namespace engine {
enum class LogLevel;
}

struct BuildFlags {
  int APP_VERSION = 4;           // the application version code these scripts and resources require
  bool CONFIG_AUTOPATCH = true;  // start through the updater; the connection keeps a heartbeat
  bool CONFIG_RELEASE = true;    // phones report errors to the server and log in through the channel SDK

  // The values this binary was built with.
  static BuildFlags fromBuild();
};

// Fills the record. Returns false, logs a warning and keeps the old values when it was filled or read
// before.
bool setBuildFlags(const BuildFlags& flags);

// The record; filled from the build on the first read if nothing filled it before.
const BuildFlags& buildFlags();

// Test programs only: forgets the record so that the next test of the same process can fill it anew.
// The client never calls it.
void resetBuildFlagsForTesting();

// The engine settings the game runs with.
struct Configuration {
  int DEBUG = 2;           // 2: the platform layer's informational lines are printed
  bool showStats = false;  // frame-rate and memory read-outs
  bool landscape = true;
  int designWidth = 1280;
  int designHeight = 720;
  bool fixedWidth = true;  // the design width fills the screen; the visible height follows the aspect
};

// The logger level a debug level stands for: 0 errors only, 1 warnings, 2 informational lines, 3 and
// above everything.
engine::LogLevel logLevelForDebug(int debugLevel);

// Applies the configuration the first time it is called (the shell calls it when it is first used);
// later calls do nothing. Returns true on the call that applied it.
bool applyConfiguration();
