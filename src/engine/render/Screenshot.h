// Pictures of what the engine draws, as pixels or PNG files. A picture is drawn by the window's own
// renderer code into an offscreen frame of the asked size, mapped from design space exactly as a
// window of that size would be (the director's design resolution and policy), so it shows what a
// player would see. Headless programs draw through SdlWindow::createHeadless.
//
// The renderer must be the SdlRenderer that made the scene's textures; other renderers give nothing.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Geometry.h"

namespace engine {

class Node;
class Renderer;

// RGBA pixels, rows from the top.
struct Image {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;
  bool empty() const { return rgba.empty(); }
  // The pixel at x, y from the top left; transparent outside the image.
  Color4B at(int x, int y) const;
};

class Screenshot {
 public:
  // The scene as the frame would show it in a window of `size` pixels; a scene that is not running
  // still draws. Empty on failure (and logged).
  static Image render(Renderer& renderer, Node* scene, Size size);
  // The director's frame as it would be shown now: the running scene, or the fade between scenes.
  static Image renderDirector(Renderer& renderer, Size size);

  // The same, written to a PNG file. False (and logged) on failure.
  static bool capture(Renderer& renderer, Node* scene, const std::string& path, Size size);
  static bool capture(Renderer& renderer, const std::string& path, Size size);

  static bool savePng(const Image& image, const std::string& path);
  static Image loadPng(const std::string& path);
};

}  // namespace engine
