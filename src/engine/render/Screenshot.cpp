/*
 * Turns a scene or the director's frame into pixels, and pixels into PNG files and back. Both
 * render functions pass a callback to renderFrame, which points the renderer at an offscreen
 * texture, lends the director the picture's size and reads the result. Failure travels as an empty
 * Image, which savePng turns into false for the capture functions.
 */
#include "engine/render/Screenshot.h"

#include <SDL.h>
#include <SDL_image.h>

#include "engine/core/Logger.h"
#include "engine/render/SdlRenderer.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"

namespace engine {

Color4B Image::at(int x, int y) const {
  if (x < 0 || y < 0 || x >= width || y >= height || rgba.empty()) return Color4B{0, 0, 0, 0};
  // Four bytes per pixel, rows packed: in an image 10 wide, pixel (3, 2) starts at byte (2 * 10 +
  // 3) * 4 = 92.
  const std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * width + x) * 4];
  return Color4B{p[0], p[1], p[2], p[3]};
}

namespace {

// Draws one frame through `draw` into an offscreen frame of `size`, with the director's viewport for
// a window of that size, and reads it back. The director's own window size is put back afterwards.
template <typename Draw>
Image renderFrame(Renderer& renderer, Size size, Draw draw) {
  Image image;
  auto* sdl = dynamic_cast<SdlRenderer*>(&renderer);
  if (!sdl) {
    ENGINE_LOG_WARN("Screenshot: the renderer cannot be read back");
    return image;
  }
  const int w = static_cast<int>(size.width), h = static_cast<int>(size.height);
  std::shared_ptr<Texture> frame = sdl->createRenderTarget(w, h);
  // Leaving here needs no undoing, because the director and the frame target are still untouched.
  if (!frame) return image;

  Director& director = Director::instance();
  const Viewport before = director.getViewport();
  director.setWindowSize(w, h);
  // Must precede the draw: with a frame target set, beginFrame draws directly instead of
  // collecting quads to compare with the previous frame.
  sdl->setFrameTarget(frame);
  draw(director);
  sdl->setFrameTarget(nullptr);
  director.setWindowSize(before.windowWidth, before.windowHeight);

  image.rgba = sdl->readPixels(*frame);
  // The size is set only once pixels exist, so a failed read stays 0x0.
  if (!image.rgba.empty()) image.width = w, image.height = h;
  return image;
}

}  // namespace

Image Screenshot::render(Renderer& renderer, Node* scene, Size size) {
  if (!scene) {
    ENGINE_LOG_WARN("Screenshot: no scene to draw");
    return {};
  }
  return renderFrame(renderer, size, [&](Director& director) {
    // The viewport is fetched inside the callback, after setWindowSize, so it maps to the
    // picture's size and not the window's.
    renderer.beginFrame(director.getViewport(), Color4B{0, 0, 0, 255});
    scene->visit(renderer, DrawContext{});
    renderer.endFrame();
  });
}

Image Screenshot::renderDirector(Renderer& renderer, Size size) {
  return renderFrame(renderer, size, [&](Director& director) { director.drawScene(renderer); });
}

bool Screenshot::capture(Renderer& renderer, Node* scene, const std::string& path, Size size) {
  return savePng(render(renderer, scene, size), path);
}

bool Screenshot::capture(Renderer& renderer, const std::string& path, Size size) {
  return savePng(renderDirector(renderer, size), path);
}

bool Screenshot::savePng(const Image& image, const std::string& path) {
  if (image.empty()) {
    ENGINE_LOG_WARN("Screenshot: nothing to write to %s", path.c_str());
    return false;
  }
  // The surface borrows the image's pixels without copying them, so `image` must outlive it, and
  // freeing the surface leaves them alone.
  SDL_Surface* surface =
      SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(image.rgba.data()), image.width,
                                         image.height, 32, image.width * 4, SDL_PIXELFORMAT_RGBA32);
  if (!surface) {
    ENGINE_LOG_WARN("Screenshot: %s", SDL_GetError());
    return false;
  }
  const bool ok = IMG_SavePNG(surface, path.c_str()) == 0;
  if (!ok) ENGINE_LOG_WARN("Screenshot: cannot write %s: %s", path.c_str(), IMG_GetError());
  SDL_FreeSurface(surface);
  return ok;
}

Image Screenshot::loadPng(const std::string& path) {
  Image image;
  SDL_Surface* loaded = IMG_Load(path.c_str());
  if (!loaded) return image;
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  if (!rgba) return image;
  image.width = rgba->w;
  image.height = rgba->h;
  image.rgba.resize(static_cast<std::size_t>(rgba->w) * rgba->h * 4);
  // Copied row by row because the surface's pitch may exceed width * 4: at width 3 and pitch 16,
  // row 2 moves from byte 32 to byte 24.
  for (int y = 0; y < rgba->h; ++y) {
    const auto* row =
        static_cast<const std::uint8_t*>(rgba->pixels) + static_cast<std::size_t>(y) * rgba->pitch;
    std::copy(row, row + rgba->w * 4, image.rgba.begin() + static_cast<std::ptrdiff_t>(y) * rgba->w * 4);
  }
  SDL_FreeSurface(rgba);
  return image;
}

}  // namespace engine
