// A floating message: the first line of a marked-up text, on one row without wrapping, 100 points
// above the middle of the screen. It fades in over 0.5 s, stays 2 s, fades out over 0.5 s and then
// removes itself. It takes no touches; tips may overlap. The caller adds it where it wants it.
#pragma once

#include <string_view>

#include "engine/scene/Layer.h"
#include "engine/ui/RichText.h"

class tipLayer : public engine::Layer {
 public:
  static constexpr const char* LAYOUT = "ui/tiplayer/layer.csb";
  static constexpr const char* FONT = "font/huakang.ttf";
  static constexpr float FONT_SIZE = 32;
  static constexpr float RAISE = 100;

  explicit tipLayer(std::string_view msg);

  // The shown line, or nullptr when the text had nothing to show.
  engine::RichText* getText() const { return text; }

 private:
  engine::RichText* text = nullptr;
};
