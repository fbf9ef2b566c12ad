// The input recording comes from the user's folder and may have been edited by hand. It is read as data
// only; whatever the text, the records kept have finite times at or after 0, known codes, and touches
// that move and end only after they began.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string_view>

#include "app/replay/replaySystem.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  replaySystem& r = replaySystem::getInstance();
  r.resetForTests();
  r.setMaxRecordsForTests(1000);
  const bool read = r.loadReplayText(std::string_view(reinterpret_cast<const char*>(data), size));
  if (!read && r.getMaxOpcode() != 0) std::abort();
  if (r.getMaxOpcode() > 1000) std::abort();
  std::set<int> down;
  for (replayOpcode* op = r.getCurrentOpcode(); op; op = r.getNextOpcode()) {
    if (!std::isfinite(op->excuteTime) || op->excuteTime < 0) std::abort();
    if (auto* touch = dynamic_cast<replayOpcodeTouch*>(op)) {
      if (!std::isfinite(touch->posX) || !std::isfinite(touch->posY)) std::abort();
      bool ok = touch->type == replayOpcodeTouch::TOUCH_BEGAN   ? (down.insert(touch->id), true)
                : touch->type == replayOpcodeTouch::TOUCH_MOVED ? down.count(touch->id) > 0
                : touch->type == replayOpcodeTouch::TOUCH_ENDED ? down.erase(touch->id) > 0
                                                                : false;
      if (!ok) std::abort();
    } else if (auto* key = dynamic_cast<replayOpcodeKey*>(op)) {
      if (!isReportedKeyCode(static_cast<int>(key->keyCode))) std::abort();
      if (key->type != replayOpcodeKey::TYPE_PRESSED && key->type != replayOpcodeKey::TYPE_RELEASED)
        std::abort();
    } else {
      std::abort();
    }
  }
  return 0;
}
