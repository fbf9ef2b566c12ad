// A backend without a window: no events of its own (tests inject them through the application), a
// renderer that draws nothing, and a fixed window size.
#pragma once

#include "engine/app/Backend.h"
#include "engine/render/NullRenderer.h"

namespace engine {

class HeadlessBackend : public Backend {
 public:
  explicit HeadlessBackend(Size window = Size(1280, 720)) : window(window) {}
  void pollEvents(InputSink&) override {}
  void present() override { ++presented; }
  Size windowSize() const override { return window; }
  Renderer& renderer() override { return null; }
  NullRenderer& nullRenderer() { return null; }
  std::size_t presentCount() const { return presented; }

 private:
  Size window;
  NullRenderer null;
  std::size_t presented = 0;
};

}  // namespace engine
