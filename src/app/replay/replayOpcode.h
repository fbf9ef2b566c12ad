// The records of an input recording: a touch or a key, each with its offset in seconds from the
// start. A record writes itself as one entry of the recording file and plays itself by handing the
// event to the input sink the recorder plays into.
#pragma once

#include <string>

#include "engine/input/KeyCode.h"

class replayOpcode {
 public:
  // Kinds of record, the entry's opcodeType. No record of the kind TYPE_PACKET exists.
  static constexpr int TYPE_NULL = 0;
  static constexpr int TYPE_TOUCH = 1;
  static constexpr int TYPE_KEY = 2;
  static constexpr int TYPE_PACKET = 3;

  explicit replayOpcode(double excuteTime = 0) : excuteTime(excuteTime) {}
  virtual ~replayOpcode() = default;

  // Plays the record; true when it has been played. The base plays nothing.
  virtual bool excute(double currentTime);
  virtual int getType() const { return TYPE_NULL; }
  // Appends the record's entry text to `out`; the base writes nothing.
  virtual void save(std::string& out) const;

  double excuteTime = 0;
};

class replayOpcodeTouch : public replayOpcode {
 public:
  // The touch's phase, the entry's touchType.
  static constexpr int TOUCH_BEGAN = 0;
  static constexpr int TOUCH_MOVED = 1;
  static constexpr int TOUCH_ENDED = 2;

  replayOpcodeTouch(double excuteTime, int id, int type, float posX, float posY)
      : replayOpcode(excuteTime), id(id), type(type), posX(posX), posY(posY) {}
  bool excute(double currentTime) override;
  int getType() const override { return TYPE_TOUCH; }
  void save(std::string& out) const override;

  int id = 0;
  int type = TOUCH_BEGAN;
  float posX = 0;  // window pixels, origin at the top left
  float posY = 0;
};

class replayOpcodeKey : public replayOpcode {
 public:
  static constexpr int TYPE_NULL = 0;
  static constexpr int TYPE_PRESSED = 1;
  static constexpr int TYPE_RELEASED = 2;

  replayOpcodeKey(double excuteTime, engine::KeyCode keyCode, int type)
      : replayOpcode(excuteTime), keyCode(keyCode), type(type) {}
  bool excute(double currentTime) override;
  int getType() const override { return TYPE_KEY; }
  void save(std::string& out) const override;

  engine::KeyCode keyCode = engine::KeyCode::Unknown;
  int type = TYPE_NULL;
};

// True for a key code the engine reports.
bool isReportedKeyCode(int code);
