// What the main loop needs of a platform: events, a renderer and a place to show the frame.
#pragma once

#include "engine/input/InputSink.h"
#include "engine/render/Renderer.h"

namespace engine {

class Backend {
 public:
  virtual ~Backend() = default;
  // Delivers every event that is waiting, in the order they happened, and returns without waiting.
  virtual void pollEvents(InputSink& sink) = 0;
  // Shows the frame that was just drawn.
  virtual void present() = 0;
  // The drawable size of the window in pixels.
  virtual Size windowSize() const = 0;
  virtual Renderer& renderer() = 0;
  // Frames per second the display shows; the main loop runs at this pace.
  virtual double frameRate() const { return 60.0; }
};

}  // namespace engine
