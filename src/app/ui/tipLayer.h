// A floating message: the first line of a marked-up text, on one row without wrapping, 100 points
// above the middle of the screen. It fades in over 0.5 s, stays 2 s, fades out over 0.5 s and then
// removes itself. It takes no touches; tips may overlap. The caller adds it where it wants it.
// At most MAX_SHOWN tips are on screen at once: a tip that enters beyond that removes the oldest, so
// a flood of tips (hundreds a second) keeps a few alive, never hundreds.
#pragma once

#include <cstddef>
#include <string_view>

#include "engine/scene/Layer.h"
#include "engine/ui/RichText.h"

class tipLayer : public engine::Layer {
 public:
  static constexpr const char* LAYOUT = "ui/tiplayer/layer.csb";
  static constexpr const char* FONT = "font/huakang.ttf";
  static constexpr float FONT_SIZE = 32;
  static constexpr float RAISE = 100;

  static constexpr std::size_t MAX_SHOWN = 3;

  explicit tipLayer(std::string_view msg);

  // Tips on screen now.
  static std::size_t shownCount();

  // The shown line, or nullptr when the text had nothing to show.
  engine::RichText* getText() const { return text; }

 protected:
  void onEnter() override;
  void onExit() override;

 private:
  engine::RichText* text = nullptr;
};
