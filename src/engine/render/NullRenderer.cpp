/*
 * Fulfils the renderer contract without a graphics device: the create calls return plain Texture
 * objects that carry only a size, and the drawing calls update counters and a list. beginFrame
 * empties that list, drawQuad fills it while no target is open, and endFrame leaves it alone, so
 * it can be inspected until the next beginFrame.
 */
#include "engine/render/NullRenderer.h"

#include <SDL_image.h>

#include "engine/core/Logger.h"

namespace engine {

std::shared_ptr<Texture> NullRenderer::createTextureFromFile(const std::string& path) {
  // Only the size is wanted; the surface is freed at once.
  SDL_Surface* surface = IMG_Load(path.c_str());
  if (!surface) {
    ENGINE_LOG_WARN("NullRenderer: cannot read image %s: %s", path.c_str(), IMG_GetError());
    return nullptr;
  }
  auto texture = std::make_shared<Texture>(surface->w, surface->h);
  SDL_FreeSurface(surface);
  return texture;
}

std::shared_ptr<Texture> NullRenderer::createTextureFromPixels(int width, int height,
                                                               const std::uint8_t* rgba) {
  if (width <= 0 || height <= 0 || !rgba) {
    ENGINE_LOG_WARN("NullRenderer: refused a %dx%d texture", width, height);
    return nullptr;
  }
  return std::make_shared<Texture>(width, height);
}

std::shared_ptr<Texture> NullRenderer::createRenderTarget(int width, int height) {
  if (width <= 0 || height <= 0) {
    ENGINE_LOG_WARN("NullRenderer: refused a %dx%d render target", width, height);
    return nullptr;
  }
  return std::make_shared<Texture>(width, height);
}

void NullRenderer::beginFrame(const Viewport& viewport, Color4B) {
  // resetClips empties the base class's stack without calling applyClip, so the copy in `clip` is
  // reset separately; otherwise currentClip would still report last frame's rectangle.
  resetClips();
  clip.reset();
  quads.clear();
  lastViewport = viewport;
  framing = true;
  // A target left open would keep the new frame's quads out of the list and make beginTarget
  // refuse.
  target = nullptr;
}

void NullRenderer::endFrame() {
  framing = false;
  ++frames;
}

void NullRenderer::drawQuad(const Quad& quad) {
  ++draws;
  if (!target) quads.push_back(quad);
}

bool NullRenderer::beginTarget(Texture& t, Color4B) {
  if (target) return false;
  target = &t;
  return true;
}

void NullRenderer::endTarget() {
  target = nullptr;
}

}  // namespace engine
