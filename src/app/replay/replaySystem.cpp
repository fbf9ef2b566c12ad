/*
 * Records touches and keys into a file, or plays such a file back into an input sink, with one
 * start per run. Both modes pass through init, which sets the zero of the clock that all offsets
 * count from. When recording, the input listeners call the callbacks, which build a record and
 * hand it to append and writeOut. When playing, the file is parsed into replayOpcodes, and a
 * scheduled tick runs the records that are due; these come back through dispatchTouch and
 * dispatchKey, which also remember what is held down so that finishPlayback can release it.
 */
#include "app/replay/replaySystem.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <ctime>

#include "app/common/ParseScriptData.h"
#include "config.h"
#include "engine/core/Files.h"
#include "engine/core/Logger.h"
#include "engine/core/WallClock.h"
#include "engine/input/InputDispatcher.h"
#include "engine/input/InputSink.h"
#include "engine/platform/Device.h"
#include "engine/scene/Director.h"
#include "engine/ui/TextField.h"
#include "framework/scheduler.h"

namespace {

// A field that must be a finite number; nothing otherwise.
bool finiteField(const Value& entry, std::string_view name, double& out) {
  const Value& v = entry.get(name);
  if (!v.isNumber()) return false;
  out = v.asNumber();
  return std::isfinite(out);
}

// The range is checked before the cast because converting a double outside the range of int is
// undefined. 3.0 passes as 3, while 3.5 and 2147483648 are refused and leave out untouched.
bool intField(const Value& entry, std::string_view name, int& out) {
  double d = 0;
  if (!finiteField(entry, name, d) || d != std::floor(d) || d < -2147483648.0 || d > 2147483647.0)
    return false;
  out = static_cast<int>(d);
  return true;
}

}  // namespace

replaySystem& replaySystem::getInstance() {
  static replaySystem instance;
  return instance;
}

replaySystem::~replaySystem() {
  closeFile();
}

// Seconds since init, from whole milliseconds, so that an offset written as 2.4 compares equal to
// 2.4 seconds of the clock.
double replaySystem::now() const {
  return static_cast<double>(engine::WallClock::current().nowMillis() - initMillis) / 1000.0;
}

// Must run before either mode starts: startRecording needs replayFile and initTime, and now()
// measures from initMillis. index counts from 1, so 1 with a maxOpcode of 0 means there is nothing
// to play.
void replaySystem::resetFields(int newState) {
  replayOpcodes.clear();
  initMillis = engine::WallClock::current().nowMillis();
  initTime = static_cast<double>(initMillis) / 1000.0;
  state = newState;
  replayFile = engine::Files::shared().writablePath() + "replay";
  index = 1;
  maxOpcode = 0;
  skipped = 0;
  openTouches.clear();
  pressedKeys.clear();
}

// A true result says that the request was accepted, not that the file could be opened or read. Any
// state other than record or replay starts nothing and leaves a running recording or playback as
// it is.
bool replaySystem::init(int newState) {
  if (newState != STATE_RECORD && newState != STATE_REPLAY) {
    if (!started) resetFields(STATE_NULL);
    return true;
  }
  if (started) {
    ENGINE_LOG_WARN("replaySystem: already started in this run; init ignored");
    return false;
  }
  started = true;
  resetFields(newState);
  if (newState == STATE_RECORD) {
    startRecording();
  } else {
    startPlayback();
  }
  return true;
}

// Returns false without touching any state in a release build or when neither switch is given. If
// both are given, the later one wins. The sink is set before init so that it is in place when the
// first tick plays a record.
bool replaySystem::startFromArguments(int argc, const char* const* argv, engine::InputSink& sink) {
  if (buildFlags().CONFIG_RELEASE) return false;
  int wanted = STATE_NULL;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--record") == 0) wanted = STATE_RECORD;
    if (std::strcmp(argv[i], "--replay") == 0) wanted = STATE_REPLAY;
  }
  if (wanted == STATE_NULL) return false;
  setInputSink(&sink);
  ENGINE_LOG_INFO("replaySystem: %s into %sreplay", wanted == STATE_RECORD ? "recording" : "playing back",
                  engine::Files::shared().writablePath().c_str());
  return init(wanted);
}

// --- Recording.

void replaySystem::startRecording() {
  // The listeners are registered before the file is opened and stay registered if opening fails;
  // append then drops their records because writeStopped is set.
  engine::InputDispatcher& input = engine::Director::instance().getInputDispatcher();
  engine::TouchListener touch;
  touch.onTouchBegan = [this](const engine::Touch& t) {
    onTouchBeganCallback(t.id, t.viewLocation);
    return true;  // claims, so that the moves and the end arrive too; it does not swallow
  };
  touch.onTouchMoved = [this](const engine::Touch& t) { onTouchMovedCallback(t.id, t.viewLocation); };
  touch.onTouchEnded = [this](const engine::Touch& t) { onTouchEndedCallback(t.id, t.viewLocation); };
  touch.swallowTouches = false;
  listeners.push_back(input.addGlobalTouchListener(-1, std::move(touch)));
  engine::KeyListener key;
  key.onKeyPressed = [this](engine::KeyCode k) { onKeyPressed(k); };
  key.onKeyReleased = [this](engine::KeyCode k) { onKeyReleased(k); };
  listeners.push_back(input.addGlobalKeyListener(1, std::move(key)));

  written = 0;
  writeStopped = false;
  // O_TRUNC discards the previous recording, O_NOFOLLOW makes the open fail if the path itself is
  // a symbolic link, and mode 0600 keeps the recorded input readable by its owner alone.
  fd = ::open(replayFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_APPEND | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) {
    ENGINE_LOG_ERROR("replaySystem: cannot open the recording file: %s", std::strerror(errno));
    writeStopped = true;
    return;
  }
  ::fchmod(fd, 0600);  // an earlier file may have had a wider mode
  std::time_t seconds = static_cast<std::time_t>(std::floor(initTime));
  std::tm utc{};
  gmtime_r(&seconds, &utc);
  char date[64];
  std::strftime(date, sizeof date, "%a, %d %b %Y %X GMT", &utc);
  // loadReplayText drops everything up to the first line break, so this heading must stay exactly
  // one line.
  writeOut(std::string("-- ") + date + " replay file\n");
}

// The size is checked for the whole entry before a byte is written, so the limit never cuts an
// entry in half. With a limit of 1000 and 950 bytes written, an entry of 90 is dropped. Recording
// then ends for good, since letting later, smaller entries in would leave a gap in the middle.
void replaySystem::append(const replayOpcode& opcode) {
  if (writeStopped || fd < 0) return;
  std::string entry;
  opcode.save(entry);
  if (written + entry.size() > maxFileBytes) {
    ENGINE_LOG_WARN("replaySystem: the recording reached %llu bytes; recording stops",
                    static_cast<unsigned long long>(maxFileBytes));
    writeStopped = true;
    return;
  }
  writeOut(entry);
}

// write may take only part of the text, so the loop continues with the rest and counts what was
// really written, heading included. An interrupted call is repeated; any other failure stops the
// recording.
void replaySystem::writeOut(std::string_view text) {
  while (!text.empty()) {
    ssize_t n = ::write(fd, text.data(), text.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      ENGINE_LOG_ERROR("replaySystem: writing the recording failed: %s; recording stops",
                       std::strerror(errno));
      writeStopped = true;
      return;
    }
    text.remove_prefix(static_cast<size_t>(n));
    written += static_cast<std::uint64_t>(n);
  }
}

void replaySystem::closeFile() {
  if (fd >= 0) ::close(fd);
  fd = -1;
}

void replaySystem::onTouchBeganCallback(int id, engine::Vec2 view) {
  ENGINE_LOG_DEBUG("replaySystem:onTouchBeganCallback %d", replayOpcodeTouch::TOUCH_BEGAN);
  append(replayOpcodeTouch(now(), id, replayOpcodeTouch::TOUCH_BEGAN, view.x, view.y));
}

void replaySystem::onTouchMovedCallback(int id, engine::Vec2 view) {
  ENGINE_LOG_DEBUG("replaySystem:onTouchMovedCallback %d", replayOpcodeTouch::TOUCH_MOVED);
  append(replayOpcodeTouch(now(), id, replayOpcodeTouch::TOUCH_MOVED, view.x, view.y));
}

void replaySystem::onTouchEndedCallback(int id, engine::Vec2 view) {
  ENGINE_LOG_DEBUG("replaySystem:onTouchEndedCallback %d", replayOpcodeTouch::TOUCH_ENDED);
  append(replayOpcodeTouch(now(), id, replayOpcodeTouch::TOUCH_ENDED, view.x, view.y));
}

void replaySystem::onKeyPressed(engine::KeyCode key) {
  if (engine::TextField::getAttached()) return;  // what is typed into a field stays out of the file
  append(replayOpcodeKey(now(), key, replayOpcodeKey::TYPE_PRESSED));
}

void replaySystem::onKeyReleased(engine::KeyCode key) {
  // A key pressed before a field was attached and released while it is attached gets no release
  // entry; at playback finishPlayback lets go of it.
  if (engine::TextField::getAttached()) return;
  append(replayOpcodeKey(now(), key, replayOpcodeKey::TYPE_RELEASED));
}

// --- Playback.

void replaySystem::startPlayback() {
  engine::Files& files = engine::Files::shared();
  if (!files.isFileExist(replayFile)) {
    engine::Device::shared().alert(TEXT_MISSING_TITLE, TEXT_MISSING, {"YES", "NO"});
  } else {
    engine::Files::ReadOptions options;
    options.noFollow = true;
    options.maxBytes = maxFileBytes;
    std::optional<std::string> text = files.readFile(replayFile, options);
    if (!text) {
      ENGINE_LOG_WARN("replaySystem: the recording cannot be read (too large or not readable)");
    } else {
      loadReplayText(*text);
    }
  }
  // The tick is scheduled even if nothing was loaded. The first one then finds no record and goes
  // straight to finishPlayback.
  handler = scheduleGlobal([this](double) { onReplay(); }, kTickSeconds);
}

// The file body is a run of entries that each end in a comma, so wrapping it in braces makes it a
// single table for the parser. Text without a line break counts as heading only and gives an empty
// body. The offset in the warning refers to the wrapped text, where the body starts at byte 2, not
// to the file.
bool replaySystem::loadReplayText(std::string_view text) {
  size_t eol = text.find('\n');
  std::string_view body = eol == std::string_view::npos ? std::string_view() : text.substr(eol + 1);
  std::string list;
  list.reserve(body.size() + 4);
  list += "{\n";
  list += body;
  list += "\n}";
  PayloadError error;
  std::optional<Value> tab = parsePayloadRecord(list, &error);
  if (!tab) {
    ENGINE_LOG_WARN("replaySystem: the recording is not a list of entries (%s at byte %zu)", error.reason,
                    error.offset);
    return false;
  }
  parseReplayTable(*tab);
  return true;
}

void replaySystem::parseReplayTable(const Value& tab) {
  // Follows which touches are down at this point of the list, so that a move or an end without a
  // beginning is skipped. Began 1, ended 1, moved 1 yields two records and one skipped entry.
  std::set<int> down;
  for (const Value& entry : tab.entries()) {
    // Only accepted records count towards the limit, and entries after the break are not added to
    // skipped.
    if (replayOpcodes.size() >= maxRecords) {
      ENGINE_LOG_WARN("replaySystem: the recording holds more than %zu records; the rest is left out",
                      maxRecords);
      break;
    }
    int kind = 0;
    double time = 0;
    bool timeOk = entry.isTable() && finiteField(entry, "excuteTime", time) && time >= 0;
    if (!entry.isTable() || !intField(entry, "opcodeType", kind)) {
      ++skipped;
      continue;
    }
    if (kind == replayOpcode::TYPE_TOUCH) {
      int id = 0, type = 0;
      double x = 0, y = 0;
      bool ok = timeOk && intField(entry, "id", id) && intField(entry, "touchType", type) &&
                finiteField(entry, "posX", x) && finiteField(entry, "posY", y);
      if (ok) {
        switch (type) {
          case replayOpcodeTouch::TOUCH_BEGAN:
            down.insert(id);
            break;  // a touch still down is cancelled first
          case replayOpcodeTouch::TOUCH_MOVED:
            ok = down.count(id) > 0;
            break;
          case replayOpcodeTouch::TOUCH_ENDED:
            ok = down.erase(id) > 0;
            break;
          default:
            ok = false;
        }
      }
      if (!ok) {
        ++skipped;
        continue;
      }
      pushOpcode(
          std::make_unique<replayOpcodeTouch>(time, id, type, static_cast<float>(x), static_cast<float>(y)));
    } else if (kind == replayOpcode::TYPE_KEY) {
      int code = 0, type = 0;
      // The code is checked before it is cast to KeyCode below, so a number the engine would not
      // report never reaches the sink.
      bool ok = timeOk && intField(entry, "keyCode", code) && isReportedKeyCode(code) &&
                intField(entry, "keyType", type) &&
                (type == replayOpcodeKey::TYPE_PRESSED || type == replayOpcodeKey::TYPE_RELEASED);
      if (!ok) {
        ++skipped;
        continue;
      }
      pushOpcode(std::make_unique<replayOpcodeKey>(time, static_cast<engine::KeyCode>(code), type));
    } else {
      ++skipped;  // no other kind of record is played
    }
  }
  if (skipped) ENGINE_LOG_WARN("replaySystem: %zu entries of the recording were skipped", skipped);
  index = 1;
  maxOpcode = replayOpcodes.size();
}

void replaySystem::pushOpcode(std::unique_ptr<replayOpcode> opcode) {
  replayOpcodes.push_back(std::move(opcode));
}

// With three records, indexes 1 to 3 give a record and 4 gives nullptr, which is how onReplay
// learns that the list is over.
replayOpcode* replaySystem::getCurrentOpcode() {
  if (index < 1 || index > maxOpcode || index > replayOpcodes.size()) return nullptr;
  return replayOpcodes[index - 1].get();
}

replayOpcode* replaySystem::getNextOpcode() {
  ++index;
  return getCurrentOpcode();
}

void replaySystem::onReplay() {
  replayOpcode* opcode = getCurrentOpcode();
  if (!opcode) {
    finishPlayback();
    return;
  }
  double elapsed = now();
  while (opcode && opcode->excuteTime <= elapsed) {
    opcode->excute(elapsed);
    opcode = getNextOpcode();
  }
}

// The tick is unscheduled first, so the closing message comes once.
void replaySystem::finishPlayback() {
  unscheduleGlobal(handler);
  handler = {};
  // Nothing stays held once the recording is over.
  if (inputSink) {
    std::map<int, engine::Vec2> touches;
    // Swapping empties the member before the sink is called, so the loop walks a local map that
    // calls back into dispatchTouch cannot change.
    touches.swap(openTouches);
    for (const auto& [id, point] : touches) inputSink->touchCancelled(id, point);
    std::set<int> keys;
    keys.swap(pressedKeys);
    for (int key : keys) inputSink->keyReleased(static_cast<engine::KeyCode>(key));
  }
  engine::Device::shared().alert(TEXT_DONE_TITLE, TEXT_DONE, {"YES", "NO"});
}

// Keeps the last point of each open touch, because cancelling a touch later needs a position. The
// map is updated before the sink is called in each case. Any type other than began or moved ends
// the touch.
void replaySystem::dispatchTouch(int id, int type, engine::Vec2 view) {
  if (!inputSink) return;
  switch (type) {
    case replayOpcodeTouch::TOUCH_BEGAN:
      // A touch the recording never ended (the system cancelled it) is cancelled before its id begins again.
      if (auto open = openTouches.find(id); open != openTouches.end())
        inputSink->touchCancelled(id, open->second);
      openTouches[id] = view;
      inputSink->touchBegan(id, view);
      break;
    case replayOpcodeTouch::TOUCH_MOVED:
      openTouches[id] = view;
      inputSink->touchMoved(id, view);
      break;
    default:
      openTouches.erase(id);
      inputSink->touchEnded(id, view);
      break;
  }
}

// pressedKeys is a set, so a key pressed twice without a release is held once and gets one release
// at the end.
void replaySystem::dispatchKey(engine::KeyCode key, bool pressed) {
  if (!inputSink) return;
  if (pressed) {
    pressedKeys.insert(static_cast<int>(key));
    inputSink->keyPressed(key);
  } else {
    pressedKeys.erase(static_cast<int>(key));
    inputSink->keyReleased(key);
  }
}

// Unschedules the tick and removes the listeners before clearing the records, since those
// callbacks work on this object. Clearing started is what lets init run again; the clock, the path
// and the written count are set anew when the next mode starts.
void replaySystem::resetForTests() {
  if (handler) unscheduleGlobal(handler);
  handler = {};
  for (engine::ListenerId id : listeners)
    engine::Director::instance().getInputDispatcher().removeListener(id);
  listeners.clear();
  closeFile();
  started = false;
  writeStopped = false;
  maxFileBytes = kMaxFileBytes;
  maxRecords = kMaxRecords;
  inputSink = nullptr;
  state = STATE_NULL;
  replayOpcodes.clear();
  index = 1;
  maxOpcode = 0;
  skipped = 0;
  openTouches.clear();
  pressedKeys.clear();
}
