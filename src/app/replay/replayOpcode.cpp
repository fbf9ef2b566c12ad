/*
 * Writes touch and key records as brace blocks of "name = value," lines and plays them through the
 * replaySystem singleton, whose dispatchTouch and dispatchKey pass the event to the sink. The
 * field names written here are the ones parseReplayTable looks up, so both sides must change
 * together.
 */
#include "app/replay/replayOpcode.h"

#include <cstdio>

#include "app/replay/replaySystem.h"
#include "engine/core/Logger.h"

namespace {

// Takes every value as a double, which holds any 32-bit int exactly, so "%.0f" prints ids and
// codes without loss.
void field(std::string& out, const char* name, const char* format, double value) {
  char number[64];
  std::snprintf(number, sizeof number, format, value);
  out += '\t';
  out += name;
  out += " = ";
  out += number;
  out += ",\n";
}

}  // namespace

bool replayOpcode::excute(double) {
  ENGINE_LOG_DEBUG("replayOpcode:excute");
  return true;
}

void replayOpcode::save(std::string&) const {}

bool replayOpcodeTouch::excute(double) {
  replaySystem::getInstance().dispatchTouch(id, type, engine::Vec2(posX, posY));
  return true;
}

void replayOpcodeTouch::save(std::string& out) const {
  out += "{\n";
  field(out, "excuteTime", "%.3f", excuteTime);
  field(out, "id", "%.0f", id);
  field(out, "touchType", "%.0f", type);
  // Nine significant digits are enough for a float to be read back as the same value.
  field(out, "posX", "%.9g", posX);
  field(out, "posY", "%.9g", posY);
  field(out, "opcodeType", "%.0f", TYPE_TOUCH);
  out += "},\n";
}

bool replayOpcodeKey::excute(double) {
  ENGINE_LOG_DEBUG("replayOpcodeKey:excute %d %d", static_cast<int>(keyCode), type);
  replaySystem::getInstance().dispatchKey(keyCode, type == TYPE_PRESSED);
  return true;
}

void replayOpcodeKey::save(std::string& out) const {
  out += "{\n";
  field(out, "excuteTime", "%.3f", excuteTime);
  field(out, "keyCode", "%.0f", static_cast<int>(keyCode));
  field(out, "keyType", "%.0f", type);
  field(out, "opcodeType", "%.0f", TYPE_KEY);
  out += "},\n";
}

bool isReportedKeyCode(int code) {
  using engine::KeyCode;
  // A range test holds only while the enumerators between first and last have consecutive values
  // with no foreign key among them.
  auto in = [code](KeyCode first, KeyCode last) {
    return code >= static_cast<int>(first) && code <= static_cast<int>(last);
  };
  return code == static_cast<int>(KeyCode::Back) || code == static_cast<int>(KeyCode::Menu) ||
         code == static_cast<int>(KeyCode::Backspace) || code == static_cast<int>(KeyCode::Tab) ||
         code == static_cast<int>(KeyCode::Enter) || code == static_cast<int>(KeyCode::Space) ||
         in(KeyCode::Left, KeyCode::Down) || in(KeyCode::Num0, KeyCode::Num9) || in(KeyCode::A, KeyCode::Z) ||
         in(KeyCode::F1, KeyCode::F12);
}
