// The combat-power banner: counts from the old score to the new one in about sixty steps of 0.05 s,
// green with the rest still to come "(+n)" for a rise, red "(-n)" for a fall, then shows the new score
// alone, plays the panel's animation, stays a second, fades out in a second and removes itself.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Ids.h"
#include "engine/scene/Layer.h"
#include "engine/ui/Text.h"

class labelScore : public engine::Layer {
 public:
  static constexpr const char* LAYOUT = "game_scene/score/scores.csb";
  static constexpr const char* FONT = "font/numberfont.ttf";
  static constexpr float FONT_SIZE = 38;
  static constexpr double TICK = 0.05;
  // The panel's child that goes when the counting is over (its rising arrow).
  static constexpr int ARROW_TAG = 32;

  labelScore(std::int64_t oldScore, std::int64_t newScore);

  engine::Node* getPanel() const { return panel; }
  engine::Text* getLabel() const { return label; }
  std::int64_t getStep() const { return stepSize; }
  bool isCounting() const { return counting.valid(); }

 private:
  void tick();
  void finish();

  engine::Node* panel = nullptr;
  engine::Text* label = nullptr;
  std::int64_t newScore = 0;
  std::int64_t diff = 0;
  std::int64_t stepSize = 1;
  std::int64_t shown = 0;
  std::int64_t counted = 0;
  engine::TimerId counting;
};
