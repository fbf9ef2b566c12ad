// The input recorder, a developer's tool. Idle unless a developer calls init once in a run:
// recording appends every touch and key, with its offset from init, to the file "replay" in the
// writable folder; playback reads that file as data and feeds its events to the input sink at their
// offsets, then says so in an alert.
//
// The file: a first line "-- <UTC date> GMT replay file", then one entry per event:
//   {
//   <tab>excuteTime = 1.250,
//   <tab>id = 0,
//   ...
//   },
// Touch entries hold excuteTime, id, touchType (0 began, 1 moved, 2 ended), posX, posY (window
// pixels, top left) and opcodeType 1; key entries excuteTime, keyCode, keyType (1 pressed,
// 2 released) and opcodeType 2.
//
// What the recorder guards:
// - no key entry is written while a text field is attached: the desktop reports the letters and
//   digits typed into it as keys too, and a password would land in the file;
// - the file is the owner's only (0600), opened for appending without following a link, and never
//   leaves the machine; a recording stops growing at kMaxFileBytes, with one log line, and so does a
//   recording whose write fails;
// - playback reads the file with the data-only payload parser, refuses files over kMaxFileBytes,
//   keeps at most kMaxRecords records, and skips entries with a time that is not a finite number
//   at or after 0, an unknown code, or a touch that moves or ends without having begun (one that
//   begins again while down, because the system cancelled it while recording, is cancelled first);
//   at the end it cancels every touch still down and releases every key still
//   pressed, so nothing stays held.
// Playback assumes the window has the size it had when the recording was made.
#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "app/common/Value.h"
#include "app/replay/replayOpcode.h"
#include "engine/core/Geometry.h"
#include "engine/core/Ids.h"

namespace engine {
class InputSink;
}

class replaySystem {
 public:
  static constexpr int STATE_NULL = 0;
  static constexpr int STATE_RECORD = 1;
  static constexpr int STATE_REPLAY = 2;

  static constexpr std::uint64_t kMaxFileBytes = 64ull << 20;
  static constexpr std::size_t kMaxRecords = 1'000'000;
  static constexpr double kTickSeconds = 0.1;

  // The alerts' texts.
  static constexpr const char* TEXT_MISSING_TITLE = "error";
  static constexpr const char* TEXT_MISSING = "can't find replay file!";
  static constexpr const char* TEXT_DONE_TITLE = "提示";
  static constexpr const char* TEXT_DONE = "录像已经播完";

  static replaySystem& getInstance();

  // Where playback sends its events: the application (window pixels, as the platform reports).
  void setInputSink(engine::InputSink* sink) { inputSink = sink; }
  engine::InputSink* getInputSink() const { return inputSink; }

  // Starts recording or playback. Only the first call of a run that starts one does anything; a
  // later one is refused (false) with a log line. Any other state only resets the fields.
  bool init(int state);

  // Reads a recording's text (its first line skipped) as data and keeps its records; false when it
  // is not a list of entries, and then nothing is kept.
  bool loadReplayText(std::string_view text);
  // The developer's start: "--record" or "--replay" among the arguments starts recording or playback
  // into `sink`, in builds that are not release builds; release builds ignore both. True when one was
  // started.
  bool startFromArguments(int argc, const char* const* argv, engine::InputSink& sink);

  // The entries read from the file (a list of records) as records; skipped entries are logged.
  void parseReplayTable(const Value& tab);
  replayOpcode* getCurrentOpcode();
  replayOpcode* getNextOpcode();
  void pushOpcode(std::unique_ptr<replayOpcode> opcode);
  void onReplay();

  void onTouchBeganCallback(int id, engine::Vec2 view);
  void onTouchMovedCallback(int id, engine::Vec2 view);
  void onTouchEndedCallback(int id, engine::Vec2 view);
  void onKeyPressed(engine::KeyCode key);
  void onKeyReleased(engine::KeyCode key);

  int getState() const { return state; }
  double getInitTime() const { return initTime; }
  const std::string& getReplayFile() const { return replayFile; }
  std::size_t getIndex() const { return index; }
  std::size_t getMaxOpcode() const { return maxOpcode; }
  std::size_t skippedEntries() const { return skipped; }
  bool isPlaying() const { return handler.valid(); }

  // Used by the records while they play.
  void dispatchTouch(int id, int type, engine::Vec2 view);
  void dispatchKey(engine::KeyCode key, bool pressed);

  // Back to idle: listeners and timer removed, file closed, a new init allowed.
  void resetForTests();
  void setMaxFileBytesForTests(std::uint64_t bytes) { maxFileBytes = bytes; }
  void setMaxRecordsForTests(std::size_t records) { maxRecords = records; }

 private:
  replaySystem() = default;
  ~replaySystem();
  void resetFields(int newState);
  void startRecording();
  void startPlayback();
  void append(const replayOpcode& opcode);
  // Writes all of `text` to the file; a failed write stops the recording.
  void writeOut(std::string_view text);
  void closeFile();
  void finishPlayback();
  double now() const;  // seconds since init

  int state = STATE_NULL;
  bool started = false;
  double initTime = 0;
  std::int64_t initMillis = 0;
  std::string replayFile;
  std::vector<std::unique_ptr<replayOpcode>> replayOpcodes;
  std::size_t index = 1;
  std::size_t maxOpcode = 0;
  std::size_t skipped = 0;
  engine::TimerId handler;
  engine::InputSink* inputSink = nullptr;

  // Recording.
  int fd = -1;
  std::uint64_t written = 0;
  bool writeStopped = false;
  std::uint64_t maxFileBytes = kMaxFileBytes;
  std::size_t maxRecords = kMaxRecords;
  std::vector<engine::ListenerId> listeners;

  // Playback: what is down, to let go of at the end.
  std::map<int, engine::Vec2> openTouches;
  std::set<int> pressedKeys;
};
