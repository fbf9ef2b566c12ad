// A scrolling notice strip: one line of text crossing the strip from right to left at a given speed,
// a given number of times. After the last pass the strip fades out, tells its owner (which then starts
// the next queued notice of that strip) and removes itself.
#pragma once

#include <string>

#include "engine/core/Geometry.h"
#include "engine/core/RefCounted.h"
#include "engine/scene/Node.h"
#include "engine/ui/Text.h"

class textRoll : public engine::Node {
 public:
  // What the owner must answer; it is an engine node, held by a weak handle.
  class owner {
   public:
    virtual ~owner() = default;
    virtual void cleanRoll(int id) = 0;
  };

  static constexpr const char* LAYOUT = "game_scene/common/rollPanel.csb";
  static constexpr const char* FONT = "font/huakang.ttf";
  // The strip's child that holds (and clips) the moving text.
  static constexpr int TEXT_PANEL_TAG = 288;
  static constexpr int TOP = 1;
  static constexpr int BOTTOM = 0;
  // Where a pass starts: the text's left edge 20 short of the panel's right end, then w / 2 on.
  static constexpr float START_X = 878;
  static constexpr float TEXT_Y = 20;

  // `speed` in points a second, `loop` the number of passes, `id` TOP or BOTTOM; `parent` (a node,
  // or nullptr) hears cleanRoll(id) when the notice ends.
  textRoll(const std::string& msg, float speed = 200, int loop = 1, float fontsize = 32,
           engine::Color3B color = engine::Color3B{255, 255, 255}, int id = BOTTOM, owner* parent = nullptr);

  engine::Node* getStrip() const { return strip; }
  engine::Text* getLabel() const { return label; }
  int getLoop() const { return loop; }
  // Seconds of one pass.
  double passTime() const;
  engine::Vec2 startPosition() const;

 private:
  void runPass();
  void passEnded();

  engine::Node* strip = nullptr;
  engine::Text* label = nullptr;
  float speed = 200;
  int loop = 1;
  int id = BOTTOM;
  engine::WeakRef<engine::Node> parent;
};
