// A renderer that draws nothing: for headless runs and tests. It still gives textures their real
// sizes (image files are read for their dimensions) and keeps the quads of the current frame, so a
// test can see what would be on screen.
#pragma once

#include <vector>

#include "engine/render/Renderer.h"

namespace engine {

class NullRenderer : public Renderer {
 public:
  std::shared_ptr<Texture> createTextureFromFile(const std::string& path) override;
  std::shared_ptr<Texture> createTextureFromPixels(int width, int height, const std::uint8_t* rgba) override;
  std::shared_ptr<Texture> createRenderTarget(int width, int height) override;

  void beginFrame(const Viewport& viewport, Color4B clear) override;
  void endFrame() override;
  void drawQuad(const Quad& quad) override;
  bool beginTarget(Texture& target, Color4B clear) override;
  void endTarget() override;

  // What was drawn into the frame since the last beginFrame (quads drawn into targets not included).
  const std::vector<Quad>& frameQuads() const { return quads; }
  std::size_t drawCount() const { return draws; }  // every quad since construction, targets included
  std::size_t frameCount() const { return frames; }
  const Viewport& viewport() const { return lastViewport; }
  bool inFrame() const { return framing; }
  const std::optional<Rect>& currentClip() const { return clip; }

 protected:
  void applyClip(const std::optional<Rect>& worldRect) override { clip = worldRect; }

 private:
  std::vector<Quad> quads;
  std::size_t draws = 0;
  std::size_t frames = 0;
  Viewport lastViewport;
  bool framing = false;
  Texture* target = nullptr;
  std::optional<Rect> clip;
};

}  // namespace engine
