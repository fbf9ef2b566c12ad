// The rising lines of floating text, one queue for the whole program. Lines are put on the current
// scene while it is the main scene, a batch at a time every 0.2 s: the first line of a batch highest,
// the older lines moving up to make room. Each line grows to 0.8, stays a second, fades out and goes.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Geometry.h"
#include "engine/core/Ids.h"
#include "engine/core/RefCounted.h"
#include "engine/ui/Text.h"

class labelWaterfall {
 public:
  static constexpr const char* MAIN_SCENE = "mainScene";
  static constexpr double TICK = 0.2;

  // What pushText takes.
  struct text {
    std::string msg;
    std::optional<engine::Color3B> color = std::nullopt;  // the default colour when none
  };
  // A queued line; `shown` once its label was made (the label may be gone since).
  struct line {
    std::string msg;
    std::optional<engine::Color3B> color;
    bool shown = false;
    engine::WeakRef<engine::Text> label;
  };

  static labelWaterfall& getInstance();

  // Queues the line and starts the timer when none runs.
  void pushText(text added);
  // Stops the timer when one runs.
  void unMySchedule();
  bool isScheduled() const { return timer.valid(); }

  // Test programs only: forgets the queue and the timer (the engine they ran on is gone).
  void resetForTesting();

  // Settings.
  engine::Color3B color{0, 255, 255};
  std::string fontName = "font/huakang.ttf";
  float fontSize = 30;
  float lineSpace = 32;  // fontSize + 2

  // The lines in arrival order; those not yet shown are always at the end. The main scene empties it
  // (and stops the timer) when the program goes to the background.
  std::vector<line> myQueue;

 private:
  labelWaterfall() = default;
  void tick();
  void finished(engine::Text* label);
  void clearAll();

  engine::TimerId timer;
};
