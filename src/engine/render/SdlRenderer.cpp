#include "engine/render/SdlRenderer.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Logger.h"

namespace engine {

namespace {

// Larger images are refused rather than handed to a driver that may fail in odd ways; no screen of
// the game comes near it.
constexpr int kMaxTextureSide = 8192;

bool sizeAcceptable(int width, int height) {
  return width > 0 && height > 0 && width <= kMaxTextureSide && height <= kMaxTextureSide;
}

// Destroys a temporary SDL texture at the end of a scope.
struct TextureGuard {
  SDL_Texture* texture;
  ~TextureGuard() {
    if (texture) SDL_DestroyTexture(texture);
  }
};

// The quad's bottom edge (first to second corner) runs up or down the screen: a quarter or three
// quarters turn of an upright rectangle.
bool isQuarterTurn(const SDL_Vertex* v) {
  auto same = [](float a, float b) { return std::fabs(a - b) < 0.01f; };
  return same(v[0].position.x, v[1].position.x) && same(v[1].position.y, v[2].position.y);
}

// The source rectangle in whole pixels; an empty one means the whole image.
SDL_Rect sourcePixels(const Rect& source, const Texture& texture) {
  if (source.size.width <= 0 || source.size.height <= 0)
    return SDL_Rect{0, 0, texture.width(), texture.height()};
  return SDL_Rect{static_cast<int>(source.origin.x), static_cast<int>(source.origin.y),
                  static_cast<int>(source.size.width), static_cast<int>(source.size.height)};
}

// A quad whose corners are not all finite numbers, or lie absurdly far away, is a fault elsewhere
// (a zero scale inverted, a runaway action); SDL's rasteriser must never see it.
bool drawable(const Quad& q) {
  constexpr float kFar = 1e7f;
  const float values[] = {q.transform.a,  q.transform.b,  q.transform.c, q.transform.d,
                          q.transform.tx, q.transform.ty, q.size.width,  q.size.height};
  for (float v : values)
    if (!std::isfinite(v)) return false;
  for (Vec2 c :
       {Vec2(0, 0), Vec2(q.size.width, 0), Vec2(q.size.width, q.size.height), Vec2(0, q.size.height)}) {
    Vec2 p = q.transform.apply(c);
    if (std::fabs(p.x) > kFar || std::fabs(p.y) > kFar) return false;
  }
  return true;
}

bool wholePixels(const Rect& r) {
  return r.origin.x == std::floor(r.origin.x) && r.origin.y == std::floor(r.origin.y) &&
         r.size.width == std::floor(r.size.width) && r.size.height == std::floor(r.size.height);
}

}  // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* renderer) : sdl(renderer), alive(std::make_shared<int>(0)) {
  SDL_RendererInfo info;
  if (sdl && SDL_GetRendererInfo(sdl, &info) == 0) software = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
  pad = software ? 1 : 0;
  // Erasing keeps the destination's colour and scales its alpha by one minus the source's alpha.
  // Renderers that cannot compose it (the software one) get the same result computed on the CPU.
  SDL_BlendMode erase = SDL_ComposeCustomBlendMode(
      SDL_BLENDFACTOR_ZERO, SDL_BLENDFACTOR_ONE, SDL_BLENDOPERATION_ADD, SDL_BLENDFACTOR_ZERO,
      SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD);
  if (sdl) {
    TextureGuard probe{SDL_CreateTexture(sdl, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, 1, 1)};
    if (probe.texture && SDL_SetTextureBlendMode(probe.texture, erase) == 0 &&
        SDL_SetRenderDrawBlendMode(sdl, erase) == 0)
      eraseMode = static_cast<int>(erase);
    SDL_SetRenderDrawBlendMode(sdl, SDL_BLENDMODE_BLEND);
  }
}

SdlRenderer::~SdlRenderer() {
  frameTarget.reset();
  alive.reset();  // textures still held elsewhere must not touch the renderer from now on
  if (sdl) SDL_DestroyRenderer(sdl);
}

SdlTexture* SdlRenderer::ownTexture(Texture* texture) const {
  return dynamic_cast<SdlTexture*>(texture);
}

std::shared_ptr<SdlTexture> SdlRenderer::makeTexture(int width, int height, const std::uint8_t* rgba,
                                                     int pitch) {
  SDL_Texture* t =
      SDL_CreateTexture(sdl, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, width + pad, height + pad);
  if (!t) {
    ENGINE_LOG_WARN("SdlRenderer: cannot make a %dx%d texture: %s", width, height, SDL_GetError());
    return nullptr;
  }
  if (pad == 0) {
    SDL_UpdateTexture(t, nullptr, rgba, pitch);
  } else {
    // The image, then its last column and row once more.
    const int stride = (width + pad) * 4;
    std::vector<std::uint8_t> padded(static_cast<std::size_t>(stride) * (height + pad));
    for (int y = 0; y < height + pad; ++y) {
      const std::uint8_t* from = rgba + static_cast<std::size_t>(std::min(y, height - 1)) * pitch;
      std::uint8_t* to = padded.data() + static_cast<std::size_t>(y) * stride;
      std::copy(from, from + width * 4, to);
      for (int x = width; x < width + pad; ++x)
        std::copy(from + (width - 1) * 4, from + width * 4, to + x * 4);
    }
    SDL_UpdateTexture(t, nullptr, padded.data(), stride);
  }
  SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  // The software renderer's triangles are never smoothed, and its smoothed turned copies cost three
  // times the plain ones; there images are not smoothed at all, so every road gives the same picture.
  SDL_SetTextureScaleMode(t, software ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
  return std::make_shared<SdlTexture>(t, width, height, false, alive, pad);
}

std::shared_ptr<Texture> SdlRenderer::createTextureFromFile(const std::string& path) {
  if (auto it = fileTextures.find(path); it != fileTextures.end()) {
    if (auto texture = it->second.lock()) return texture;
  }
  SDL_Surface* loaded = IMG_Load(path.c_str());
  if (!loaded) {
    ENGINE_LOG_WARN("SdlRenderer: cannot read image %s: %s", path.c_str(), IMG_GetError());
    return nullptr;
  }
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  if (!rgba) {
    ENGINE_LOG_WARN("SdlRenderer: cannot convert image %s: %s", path.c_str(), SDL_GetError());
    return nullptr;
  }
  std::shared_ptr<SdlTexture> texture;
  if (!sizeAcceptable(rgba->w, rgba->h))
    ENGINE_LOG_WARN("SdlRenderer: refused image %s of %dx%d", path.c_str(), rgba->w, rgba->h);
  else
    texture = makeTexture(rgba->w, rgba->h, static_cast<const std::uint8_t*>(rgba->pixels), rgba->pitch);
  SDL_FreeSurface(rgba);
  if (texture) {
    // Paths whose textures are gone are forgotten now and then, so the map stays as small as what
    // is loaded.
    if (fileTextures.size() >= 2 * lastPrunedSize + 64) cachedTextureCount();
    fileTextures[path] = texture;
  }
  return texture;
}

std::shared_ptr<Texture> SdlRenderer::createTextureFromPixels(int width, int height,
                                                              const std::uint8_t* rgba) {
  if (!rgba || !sizeAcceptable(width, height)) {
    ENGINE_LOG_WARN("SdlRenderer: refused a %dx%d texture", width, height);
    return nullptr;
  }
  return makeTexture(width, height, rgba, width * 4);
}

std::shared_ptr<Texture> SdlRenderer::createRenderTarget(int width, int height) {
  if (!sizeAcceptable(width, height)) {
    ENGINE_LOG_WARN("SdlRenderer: refused a %dx%d render target", width, height);
    return nullptr;
  }
  // The extra column and row of the software renderer stay transparent: drawing covers the image only.
  SDL_Texture* t =
      SDL_CreateTexture(sdl, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, width + pad, height + pad);
  if (!t) {
    ENGINE_LOG_WARN("SdlRenderer: cannot make a %dx%d render target: %s", width, height, SDL_GetError());
    return nullptr;
  }
  SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  auto texture = std::make_shared<SdlTexture>(t, width, height, true, alive, pad);
  SDL_SetRenderTarget(sdl, t);
  SDL_SetRenderDrawColor(sdl, 0, 0, 0, 0);
  SDL_RenderClear(sdl);
  selectSurface();
  return texture;
}

std::size_t SdlRenderer::cachedTextureCount() {
  std::erase_if(fileTextures, [](const auto& entry) { return entry.second.expired(); });
  lastPrunedSize = fileTextures.size();
  return fileTextures.size();
}

bool SdlRenderer::isTextureCached(const std::string& path) const {
  auto it = fileTextures.find(path);
  return it != fileTextures.end() && !it->second.expired();
}

void SdlRenderer::setFrameTarget(std::shared_ptr<Texture> t) {
  SdlTexture* own = ownTexture(t.get());
  if (t && (!own || !own->isRenderTarget())) {
    ENGINE_LOG_WARN("SdlRenderer: a frame target must be a render target of this renderer");
    return;
  }
  frameTarget = std::move(t);
}

SDL_Texture* SdlRenderer::surface() const {
  if (target) return target->handle();
  if (frameTarget) return ownTexture(frameTarget.get())->handle();
  return nullptr;
}

void SdlRenderer::selectSurface() {
  SDL_SetRenderTarget(sdl, surface());
  setClipRect();
}

void SdlRenderer::setSkipUnchangedFrames(bool on) {
  skipUnchanged = on;
  previousValid = false;
  previous.clear();
}

void SdlRenderer::beginFrame(const Viewport& viewport, Color4B clear) {
  if (target) {
    ENGINE_LOG_WARN("SdlRenderer: a render target was left open; closing it");
    target = nullptr;
  }
  resetClips();
  frameViewport = viewport;
  clipped = frameClipped = false;
  // The design area's pixels; a viewport that fills the window needs no bounds.
  const Vec2 low = viewport.designToWindow(Vec2(0, viewport.visibleSize.height));
  const Vec2 high = viewport.designToWindow(Vec2(viewport.visibleSize.width, 0));
  bounds[0] = static_cast<int>(std::lround(low.x)), bounds[1] = static_cast<int>(std::lround(low.y));
  bounds[2] = static_cast<int>(std::lround(high.x)) - bounds[0];
  bounds[3] = static_cast<int>(std::lround(high.y)) - bounds[1];
  bounded = bounds[0] > 0 || bounds[1] > 0 || bounds[0] + bounds[2] < viewport.windowWidth ||
            bounds[1] + bounds[3] < viewport.windowHeight;
  keeping = skipUnchanged && !frameTarget;
  boundsApplied = true;
  skipped = false;
  frameClear = clear;
  if (keeping) {
    commands.clear();
    return;
  }
  selectSurface();
  SDL_SetRenderDrawColor(sdl, clear.r, clear.g, clear.b, clear.a);
  SDL_RenderClear(sdl);
}

void SdlRenderer::endFrame() {
  if (target) endTarget();
  if (keeping) {
    keeping = false;
    if (sameAsPrevious()) {
      skipped = true;
      ++skippedFrames;
      return;
    }
    int damage[4];
    if (damagedArea(damage)) {
      replayFrame(damage);
      ++partlyDrawnFrames;
    } else {
      replayFrame();
    }
    previous.swap(commands);
    commands.clear();
    previousViewport = frameViewport;
    previousClear = frameClear;
    previousValid = true;
  }
  SDL_RenderFlush(sdl);
}

bool SdlRenderer::sameCommand(const FrameCommand& a, const FrameCommand& b) {
  const Quad &p = a.quad, &q = b.quad;
  const AffineTransform &m = p.transform, &n = q.transform;
  const bool samePlace =
      a.onPixels && b.onPixels
          ? std::equal(a.pixelRect, a.pixelRect + 4, b.pixelRect) && a.mirrorX == b.mirrorX && a.mirrorY == b.mirrorY
          : a.onPixels == b.onPixels && m.a == n.a && m.b == n.b && m.c == n.c && m.d == n.d && m.tx == n.tx &&
                m.ty == n.ty && p.size.width == q.size.width && p.size.height == q.size.height;
  return a.textureSerial == b.textureSerial && a.textureVersion == b.textureVersion &&
         a.clipped == b.clipped && std::equal(a.clip, a.clip + 4, b.clip) && samePlace &&
         p.source.origin.x == q.source.origin.x &&
         p.source.origin.y == q.source.origin.y && p.source.size.width == q.source.size.width &&
         p.source.size.height == q.source.size.height && p.sourceRotated == q.sourceRotated &&
         p.flippedX == q.flippedX && p.flippedY == q.flippedY && p.color.r == q.color.r &&
         p.color.g == q.color.g && p.color.b == q.color.b && p.color.a == q.color.a && p.blend == q.blend &&
         p.grey == q.grey;
}

bool SdlRenderer::sameSettingsAsPrevious() const {
  const Viewport &v = frameViewport, &w = previousViewport;
  return v.windowWidth == w.windowWidth && v.windowHeight == w.windowHeight && v.scale == w.scale &&
         v.offset.x == w.offset.x && v.offset.y == w.offset.y && frameClear.r == previousClear.r &&
         frameClear.g == previousClear.g && frameClear.b == previousClear.b &&
         frameClear.a == previousClear.a;
}

bool SdlRenderer::sameAsPrevious() const {
  if (!previousValid || commands.size() != previous.size() || !sameSettingsAsPrevious()) return false;
  for (std::size_t i = 0; i < commands.size(); ++i)
    if (!sameCommand(commands[i], previous[i])) return false;
  return true;
}

bool SdlRenderer::damagedArea(int* damage) const {
  // Only where the window keeps its pixels, and only when the two frames line up quad by quad.
  if (!software || !previousValid || commands.size() != previous.size() || !sameSettingsAsPrevious())
    return false;
  const Viewport& v = frameViewport;
  int left = v.windowWidth, top = v.windowHeight, right = 0, bottom = 0;
  for (std::size_t i = 0; i < commands.size(); ++i) {
    if (sameCommand(commands[i], previous[i])) continue;
    for (const FrameCommand* c : {&commands[i], &previous[i]}) {
      left = std::min(left, c->box[0]), top = std::min(top, c->box[1]);
      right = std::max(right, c->box[2]), bottom = std::max(bottom, c->box[3]);
    }
  }
  // A quad that is not drawn pixel for pixel and is cut by the damaged part joins it whole, until no
  // such quad is left (a scaled background over everything makes it the whole frame).
  auto cut = [&](const FrameCommand& c) {
    const bool touches = c.box[2] > left && c.box[0] < right && c.box[3] > top && c.box[1] < bottom;
    const bool inside = c.box[0] >= left && c.box[2] <= right && c.box[1] >= top && c.box[3] <= bottom;
    return touches && !inside && !c.exact;
  };
  for (bool grown = true; grown;) {
    grown = false;
    for (const FrameCommand& c : commands) {
      if (!cut(c)) continue;
      left = std::min(left, c.box[0]), top = std::min(top, c.box[1]);
      right = std::max(right, c.box[2]), bottom = std::max(bottom, c.box[3]);
      grown = true;
    }
    if (static_cast<long>(std::min(right, v.windowWidth) - std::max(left, 0)) *
            (std::min(bottom, v.windowHeight) - std::max(top, 0)) * 2 >
        static_cast<long>(v.windowWidth) * v.windowHeight)
      return false;
  }
  left = std::max(left, 0), top = std::max(top, 0);
  right = std::min(right, v.windowWidth), bottom = std::min(bottom, v.windowHeight);
  if (right <= left || bottom <= top) return false;
  damage[0] = left, damage[1] = top, damage[2] = right, damage[3] = bottom;
  return true;
}

void SdlRenderer::replayFrame(const int* damage) {
  clipped = false;
  boundsApplied = true;
  const bool wasBounded = bounded;
  int frameBounds[4];
  std::copy(bounds, bounds + 4, frameBounds);
  if (damage) {
    // Everything drawn stays inside the damaged part (and inside the letterbox).
    int left = damage[0], top = damage[1], right = damage[2], bottom = damage[3];
    if (bounded) {
      left = std::max(left, bounds[0]), top = std::max(top, bounds[1]);
      right = std::min(right, bounds[0] + bounds[2]), bottom = std::min(bottom, bounds[1] + bounds[3]);
    }
    bounded = true;
    bounds[0] = left, bounds[1] = top, bounds[2] = std::max(0, right - left), bounds[3] = std::max(0, bottom - top);
  }
  selectSurface();
  SDL_SetRenderDrawColor(sdl, frameClear.r, frameClear.g, frameClear.b, frameClear.a);
  if (damage) {
    // Clearing ignores the clip: only the damaged part is cleared.
    const SDL_Rect area{bounds[0], bounds[1], bounds[2], bounds[3]};
    SDL_SetRenderDrawBlendMode(sdl, SDL_BLENDMODE_NONE);
    SDL_RenderFillRect(sdl, &area);
    SDL_SetRenderDrawBlendMode(sdl, SDL_BLENDMODE_BLEND);
  } else {
    SDL_RenderClear(sdl);
  }
  for (const FrameCommand& c : commands) {
    if (damage && (c.box[2] <= bounds[0] || c.box[0] >= bounds[0] + bounds[2] || c.box[3] <= bounds[1] ||
                   c.box[1] >= bounds[1] + bounds[3]))
      continue;  // wholly outside the damaged part
    if (c.clipped != clipped || (clipped && !std::equal(c.clip, c.clip + 4, frameClip))) {
      clipped = frameClipped = c.clipped;
      clipX = c.clip[0], clipY = c.clip[1], clipW = c.clip[2], clipH = c.clip[3];
      std::copy(c.clip, c.clip + 4, frameClip);
      setClipRect();
    }
    if (!clipIsEmpty()) drawNow(c.quad);
  }
  clipped = frameClipped = false;
  bounded = wasBounded;
  std::copy(frameBounds, frameBounds + 4, bounds);
  setClipRect();
}

Vec2 SdlRenderer::toPixels(Vec2 world) const {
  if (target) return {world.x, static_cast<float>(target->height()) - world.y};
  return frameViewport.designToWindow(world);
}

void SdlRenderer::applyClip(const std::optional<Rect>& worldRect) {
  clipped = worldRect.has_value();
  if (clipped) {
    Vec2 a = toPixels(worldRect->origin);
    Vec2 b = toPixels(Vec2(worldRect->getMaxX(), worldRect->getMaxY()));
    clipX = static_cast<int>(std::lround(std::min(a.x, b.x)));
    clipY = static_cast<int>(std::lround(std::min(a.y, b.y)));
    clipW = static_cast<int>(std::lround(std::max(a.x, b.x))) - clipX;
    clipH = static_cast<int>(std::lround(std::max(a.y, b.y))) - clipY;
  }
  if (!target) {
    frameClipped = clipped;
    frameClip[0] = clipX, frameClip[1] = clipY, frameClip[2] = clipW, frameClip[3] = clipH;
  }
  setClipRect();
}

void SdlRenderer::setClipRect() {
  int x = clipX, y = clipY, w = clipW, h = clipH;
  bool any = clipped;
  if (bounded && !target && boundsApplied) {
    // Inside the letterbox: the clip, if any, within the design area.
    if (any) {
      const int x1 = std::min(x + w, bounds[0] + bounds[2]), y1 = std::min(y + h, bounds[1] + bounds[3]);
      x = std::max(x, bounds[0]), y = std::max(y, bounds[1]);
      w = x1 - x, h = y1 - y;
    } else {
      x = bounds[0], y = bounds[1], w = bounds[2], h = bounds[3];
      any = true;
    }
  }
  if (any && w > 0 && h > 0) {
    SDL_Rect r{x, y, w, h};
    SDL_RenderSetClipRect(sdl, &r);
  } else {
    // An empty clip is honoured in drawQuad: SDL would read a zero-sized rectangle as "no clip".
    SDL_RenderSetClipRect(sdl, nullptr);
  }
}

bool SdlRenderer::clipIsEmpty() const {
  if (clipped && (clipW <= 0 || clipH <= 0)) return true;
  if (!bounded || target) return false;
  if (bounds[2] <= 0 || bounds[3] <= 0) return true;
  return clipped && (std::min(clipX + clipW, bounds[0] + bounds[2]) <= std::max(clipX, bounds[0]) ||
                     std::min(clipY + clipH, bounds[1] + bounds[3]) <= std::max(clipY, bounds[1]));
}

void SdlRenderer::drawQuad(const Quad& quad) {
  if (clipIsEmpty() || !drawable(quad)) return;
  if (quad.color.a == 0 && quad.blend != BlendMode::Replace) return;  // it would change nothing
  if (keeping && !target) {
    FrameCommand c;
    c.quad = quad;
    if (quad.texture) {
      SdlTexture* own = ownTexture(quad.texture);
      if (!own) {
        drawNow(quad);  // warns once and draws nothing
        return;
      }
      c.textureSerial = own->serial();
      c.textureVersion = own->contentVersion();
    }
    c.clipped = clipped;
    if (clipped) c.clip[0] = clipX, c.clip[1] = clipY, c.clip[2] = clipW, c.clip[3] = clipH;
    float pixels[4];
    pixelBox(quad, pixels);
    const float minX = pixels[0], minY = pixels[1], maxX = pixels[2], maxY = pixels[3];
    const AffineTransform& m = quad.transform;
    if (software && m.b == 0 && m.c == 0 && !quad.sourceRotated && wholePixels(quad.source)) {
      // The rectangle submitUpright draws.
      const float left = std::round(minX), top = std::round(minY);
      c.onPixels = true;
      c.pixelRect[0] = static_cast<int>(left), c.pixelRect[1] = static_cast<int>(top);
      c.pixelRect[2] = static_cast<int>(std::round(maxX)), c.pixelRect[3] = static_cast<int>(std::round(maxY));
      c.mirrorX = quad.flippedX != (m.a < 0);
      c.mirrorY = quad.flippedY != (m.d < 0);
    }
    if (m.b == 0 && m.c == 0) {
      const bool wholeCorner = minX == std::floor(minX) && minY == std::floor(minY);
      if (!quad.texture) {
        c.exact = wholeCorner && maxX == std::floor(maxX) && maxY == std::floor(maxY);
      } else if (!quad.sourceRotated && wholePixels(quad.source)) {
        const SDL_Rect src = sourcePixels(quad.source, *quad.texture);
        c.exact = wholeCorner && maxX - minX == static_cast<float>(src.w) && maxY - minY == static_cast<float>(src.h);
      }
    }
    // A pixel more on every side for smoothing and rounding.
    c.box[0] = static_cast<int>(std::floor(minX)) - 1, c.box[1] = static_cast<int>(std::floor(minY)) - 1;
    c.box[2] = static_cast<int>(std::ceil(maxX)) + 1, c.box[3] = static_cast<int>(std::ceil(maxY)) + 1;
    commands.push_back(c);
    return;
  }
  drawNow(quad);
}

void SdlRenderer::pixelBox(const Quad& quad, float* box) const {
  box[0] = box[1] = 1e30f;
  box[2] = box[3] = -1e30f;
  for (Vec2 corner : {Vec2(0, 0), Vec2(quad.size.width, 0), Vec2(quad.size.width, quad.size.height),
                      Vec2(0, quad.size.height)}) {
    const Vec2 p = toPixels(quad.transform.apply(corner));
    box[0] = std::min(box[0], p.x), box[2] = std::max(box[2], p.x);
    box[1] = std::min(box[1], p.y), box[3] = std::max(box[3], p.y);
  }
}

void SdlRenderer::applyBoundsFor(const Quad& quad) {
  if (!bounded || target) return;
  float box[4];
  pixelBox(quad, box);
  const bool inside = box[0] >= static_cast<float>(bounds[0]) && box[1] >= static_cast<float>(bounds[1]) &&
                      box[2] <= static_cast<float>(bounds[0] + bounds[2]) &&
                      box[3] <= static_cast<float>(bounds[1] + bounds[3]);
  if (inside == !boundsApplied) return;
  boundsApplied = !inside;
  setClipRect();
}

void SdlRenderer::drawNow(const Quad& quad) {
  applyBoundsFor(quad);
  SdlTexture* texture = nullptr;
  if (quad.texture) {
    texture = ownTexture(quad.texture);
    if (!texture) {
      static bool warned = false;
      if (!warned) ENGINE_LOG_WARN("SdlRenderer: skipped a texture made by another renderer");
      warned = true;
      return;
    }
    if (quad.grey) texture = greyOf(texture);
    if (!texture) return;
  }
  int mode = SDL_BLENDMODE_BLEND;
  switch (quad.blend) {
    case BlendMode::Normal:
      mode = SDL_BLENDMODE_BLEND;
      break;
    case BlendMode::Additive:
      mode = SDL_BLENDMODE_ADD;
      break;
    case BlendMode::Replace:
      mode = SDL_BLENDMODE_NONE;
      break;
    case BlendMode::Erase:
      if (!eraseMode) {
        eraseOnCpu(quad, texture);
        return;
      }
      mode = eraseMode;
      break;
  }
  submit(quad, texture, mode, Vec2(0, 0));
}

bool SdlRenderer::submitUpright(const Quad& quad, SdlTexture* texture, int mode, Vec2 shift) {
  const AffineTransform& m = quad.transform;
  Vec2 a = toPixels(m.apply(Vec2(0, 0))) - shift;
  Vec2 b = toPixels(m.apply(Vec2(quad.size.width, quad.size.height))) - shift;
  SDL_FRect dst{std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y)};
  if (software) {
    // The software renderer rounds a rectangle's corner and size each on its own, which opens a
    // pixel's gap between the pieces of a nine-slice image at most scales: its edges are rounded instead.
    const float left = std::round(dst.x), top = std::round(dst.y);
    dst = SDL_FRect{left, top, std::round(dst.x + dst.w) - left, std::round(dst.y + dst.h) - top};
    if (dst.w <= 0 || dst.h <= 0) return true;  // less than half a pixel: nothing to see
  }
  if (texture) {
    // A negative scale mirrors the image as a flip does; both together cancel.
    const bool mirrorX = quad.flippedX != (m.a < 0);
    const bool mirrorY = quad.flippedY != (m.d < 0);
    const int flip = (mirrorX ? SDL_FLIP_HORIZONTAL : 0) | (mirrorY ? SDL_FLIP_VERTICAL : 0);
    return copyTexture(quad, texture, mode, sourcePixels(quad.source, *texture), dst, 0, flip);
  }
  SDL_SetRenderDrawBlendMode(sdl, static_cast<SDL_BlendMode>(mode));
  SDL_SetRenderDrawColor(sdl, quad.color.r, quad.color.g, quad.color.b, quad.color.a);
  if (SDL_RenderFillRectF(sdl, &dst) != 0) return false;
  ++drawCalls;
  return true;
}

bool SdlRenderer::submitTurned(const Quad& quad, SdlTexture* texture, int mode, Vec2 shift) {
  const AffineTransform& m = quad.transform;
  const Vec2 origin = toPixels(m.apply(Vec2(0, 0))) - shift;
  const Vec2 right = toPixels(m.apply(Vec2(quad.size.width, 0))) - shift - origin;    // the image's x axis
  const Vec2 down = origin - (toPixels(m.apply(Vec2(0, quad.size.height))) - shift);  // its rows, downwards
  const float w = std::hypot(right.x, right.y), h = std::hypot(down.x, down.y);
  if (w <= 0 || h <= 0) return true;  // nothing to see
  // SDL flips first and then turns clockwise about the centre: a mirrored transform is a flip of the
  // x axis followed by the turn that brings the flipped axis where it belongs.
  const bool mirrored = right.x * down.y - right.y * down.x < 0;
  const double angle =
      (mirrored ? std::atan2(-right.y, -right.x) : std::atan2(right.y, right.x)) * 180.0 / M_PI;
  const Vec2 centre = origin + right * 0.5f + down * -0.5f;
  const SDL_FRect dst{centre.x - w / 2, centre.y - h / 2, w, h};
  const SDL_Rect src = sourcePixels(quad.source, *texture);
  const int flip =
      ((quad.flippedX != mirrored) ? SDL_FLIP_HORIZONTAL : 0) | (quad.flippedY ? SDL_FLIP_VERTICAL : 0);
  return copyTexture(quad, texture, mode, src, dst, angle, flip);
}

bool SdlRenderer::copyTexture(const Quad& quad, SdlTexture* texture, int mode, const SDL_Rect& src,
                              const SDL_FRect& dst, double angle, int flip) {
  SDL_Texture* t = texture->handle();
  SDL_SetTextureBlendMode(t, static_cast<SDL_BlendMode>(mode));
  SDL_SetTextureColorMod(t, quad.color.r, quad.color.g, quad.color.b);
  SDL_SetTextureAlphaMod(t, quad.color.a);
  const int rc = SDL_RenderCopyExF(sdl, t, &src, &dst, angle, nullptr, static_cast<SDL_RendererFlip>(flip));
  SDL_SetTextureColorMod(t, 255, 255, 255);
  SDL_SetTextureAlphaMod(t, 255);
  if (mode != SDL_BLENDMODE_BLEND) SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  if (rc != 0) return false;
  ++drawCalls;
  return true;
}

bool SdlRenderer::submit(const Quad& quad, SdlTexture* texture, int mode, Vec2 shift) {
  // An upright rectangle of whole source pixels goes as one copy: much cheaper than two triangles on
  // the software renderer, and the same picture.
  const AffineTransform& m = quad.transform;
  const bool plainSource = !quad.sourceRotated && wholePixels(quad.source);
  if (m.b == 0 && m.c == 0 && plainSource) return submitUpright(quad, texture, mode, shift);
  // The software renderer's triangles cost more than twice a turned copy; a turn without skew is one.
  const bool skewed = std::fabs(m.a * m.c + m.b * m.d) > 1e-4f * (std::fabs(m.a * m.d - m.b * m.c) + 1e-6f);
  if (software && texture && plainSource && !skewed) return submitTurned(quad, texture, mode, shift);
  const float w = quad.size.width, h = quad.size.height;
  const Vec2 corners[4] = {{0, 0}, {w, 0}, {w, h}, {0, h}};
  // The same corners in the image, 0 to 1 from its top left: bottom left, bottom right, top right, top left.
  float s[4] = {0, 1, 1, 0};
  float t[4] = {1, 1, 0, 0};
  if (quad.flippedX)
    for (float& v : s) v = 1 - v;
  if (quad.flippedY)
    for (float& v : t) v = 1 - v;

  float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
  if (texture) {
    Rect source = quad.source;
    if (source.size.width <= 0 || source.size.height <= 0)
      source = Rect(0, 0, texture->size().width, texture->size().height);
    const float p = static_cast<float>(texture->padding());
    const float tw = texture->size().width + p, th = texture->size().height + p;
    u0 = source.getMinX() / tw;
    u1 = (source.getMaxX() + p) / tw;
    v0 = source.getMinY() / th;
    v1 = (source.getMaxY() + p) / th;
  }
  const SDL_Color color{quad.color.r, quad.color.g, quad.color.b, quad.color.a};
  SDL_Vertex vertices[4];
  for (int i = 0; i < 4; ++i) {
    Vec2 p = toPixels(quad.transform.apply(corners[i])) - shift;
    vertices[i].position = SDL_FPoint{p.x, p.y};
    vertices[i].color = color;
    if (quad.sourceRotated) {
      // Stored turned 90 degrees clockwise: the image's top edge runs down the right side of the rectangle.
      vertices[i].tex_coord = SDL_FPoint{u1 - t[i] * (u1 - u0), v0 + s[i] * (v1 - v0)};
    } else {
      vertices[i].tex_coord = SDL_FPoint{u0 + s[i] * (u1 - u0), v0 + t[i] * (v1 - v0)};
    }
  }
  if (texture)
    SDL_SetTextureBlendMode(texture->handle(), static_cast<SDL_BlendMode>(mode));
  else
    SDL_SetRenderDrawBlendMode(sdl, static_cast<SDL_BlendMode>(mode));
  // The software renderer copies two triangles that make an upright rectangle as one rectangle, and
  // loses a quarter turn on the way; a hundredth of a pixel off keeps it on the triangle path.
  if (software && texture && isQuarterTurn(vertices)) vertices[0].position.x += 0.01f;
  static const int indices[6] = {0, 1, 2, 0, 2, 3};
  int rc = SDL_RenderGeometry(sdl, texture ? texture->handle() : nullptr, vertices, 4, indices, 6);
  if (texture && mode != SDL_BLENDMODE_BLEND) SDL_SetTextureBlendMode(texture->handle(), SDL_BLENDMODE_BLEND);
  if (rc != 0) {
    static bool warned = false;
    if (!warned) ENGINE_LOG_WARN("SdlRenderer: a quad could not be drawn: %s", SDL_GetError());
    warned = true;
    return false;
  }
  ++drawCalls;
  return true;
}

void SdlRenderer::eraseOnCpu(const Quad& quad, SdlTexture* texture) {
  // The window has no alpha worth cutting; holes matter only in render targets.
  if (!target) return;
  const int tw = target->width(), th = target->height();
  float minX = 1e30f, minY = 1e30f, maxX = -1e30f, maxY = -1e30f;
  const Vec2 corners[4] = {
      {0, 0}, {quad.size.width, 0}, {quad.size.width, quad.size.height}, {0, quad.size.height}};
  for (const Vec2& c : corners) {
    Vec2 p = toPixels(quad.transform.apply(c));
    minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
    minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
  }
  int x0 = std::max(0, static_cast<int>(std::floor(minX))),
      y0 = std::max(0, static_cast<int>(std::floor(minY)));
  int x1 = std::min(tw, static_cast<int>(std::ceil(maxX))),
      y1 = std::min(th, static_cast<int>(std::ceil(maxY)));
  if (clipped) {
    x0 = std::max(x0, clipX), y0 = std::max(y0, clipY);
    x1 = std::min(x1, clipX + clipW), y1 = std::min(y1, clipY + clipH);
  }
  const int w = x1 - x0, h = y1 - y0;
  if (w <= 0 || h <= 0) return;

  // The source's coverage: the quad drawn white over transparent, so each pixel's alpha is the
  // amount to take away.
  TextureGuard mask{SDL_CreateTexture(sdl, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, w, h)};
  if (!mask.texture) return;
  SDL_SetRenderTarget(sdl, mask.texture);
  SDL_RenderSetClipRect(sdl, nullptr);
  SDL_SetRenderDrawColor(sdl, 0, 0, 0, 0);
  SDL_RenderClear(sdl);
  Quad cover = quad;
  cover.color = Color4B{255, 255, 255, quad.color.a};
  submit(cover, texture, SDL_BLENDMODE_BLEND, Vec2(static_cast<float>(x0), static_cast<float>(y0)));
  std::vector<std::uint8_t> coverage(static_cast<std::size_t>(w) * h * 4);
  SDL_RenderReadPixels(sdl, nullptr, SDL_PIXELFORMAT_RGBA32, coverage.data(), w * 4);

  SDL_SetRenderTarget(sdl, target->handle());
  std::vector<std::uint8_t> pixels(coverage.size());
  SDL_Rect area{x0, y0, w, h};
  SDL_RenderReadPixels(sdl, &area, SDL_PIXELFORMAT_RGBA32, pixels.data(), w * 4);
  for (std::size_t i = 3; i < pixels.size(); i += 4)
    pixels[i] = static_cast<std::uint8_t>(pixels[i] * (255 - coverage[i]) / 255);
  TextureGuard result{SDL_CreateTexture(sdl, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, w, h)};
  if (result.texture) {
    SDL_UpdateTexture(result.texture, nullptr, pixels.data(), w * 4);
    SDL_SetTextureBlendMode(result.texture, SDL_BLENDMODE_NONE);
    SDL_RenderCopy(sdl, result.texture, nullptr, &area);
    ++drawCalls;
  }
  setClipRect();
}

SdlTexture* SdlRenderer::greyOf(SdlTexture* texture) {
  if (texture->greyCopy()) return texture->greyCopy().get();
  const int w = texture->width(), h = texture->height();
  std::vector<std::uint8_t> pixels = readTexture(texture->handle(), w, h);
  if (pixels.empty()) return texture;  // no grey copy: draw it in colour rather than not at all
  for (std::size_t i = 0; i + 3 < pixels.size(); i += 4) {
    auto luma = static_cast<std::uint8_t>((pixels[i] * 77 + pixels[i + 1] * 150 + pixels[i + 2] * 29) >> 8);
    pixels[i] = pixels[i + 1] = pixels[i + 2] = luma;
  }
  texture->setGreyCopy(makeTexture(w, h, pixels.data(), w * 4));
  return texture->greyCopy() ? texture->greyCopy().get() : texture;
}

std::vector<std::uint8_t> SdlRenderer::readTexture(SDL_Texture* texture, int w, int h) {
  // Textures cannot be read back directly: copy it into a target as it is and read that.
  std::vector<std::uint8_t> pixels;
  TextureGuard copy{SDL_CreateTexture(sdl, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, w, h)};
  if (!copy.texture) return pixels;
  SDL_SetRenderTarget(sdl, copy.texture);
  SDL_RenderSetClipRect(sdl, nullptr);
  SDL_SetRenderDrawColor(sdl, 0, 0, 0, 0);
  SDL_RenderClear(sdl);
  SDL_BlendMode before = SDL_BLENDMODE_BLEND;
  SDL_GetTextureBlendMode(texture, &before);
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
  SDL_Rect image{0, 0, w, h};
  SDL_RenderCopy(sdl, texture, &image, nullptr);
  SDL_SetTextureBlendMode(texture, before);
  pixels.resize(static_cast<std::size_t>(w) * h * 4);
  if (SDL_RenderReadPixels(sdl, nullptr, SDL_PIXELFORMAT_RGBA32, pixels.data(), w * 4) != 0) pixels.clear();
  selectSurface();
  return pixels;
}

std::vector<std::uint8_t> SdlRenderer::readPixels(Texture& texture) {
  SdlTexture* own = ownTexture(&texture);
  std::vector<std::uint8_t> pixels;
  if (!own || !own->isRenderTarget()) {
    ENGINE_LOG_WARN("SdlRenderer: only render targets of this renderer can be read");
    return pixels;
  }
  SDL_SetRenderTarget(sdl, own->handle());
  pixels.resize(static_cast<std::size_t>(own->width()) * own->height() * 4);
  SDL_Rect image{0, 0, own->width(), own->height()};
  if (SDL_RenderReadPixels(sdl, &image, SDL_PIXELFORMAT_RGBA32, pixels.data(), own->width() * 4) != 0) {
    ENGINE_LOG_WARN("SdlRenderer: cannot read pixels: %s", SDL_GetError());
    pixels.clear();
  }
  selectSurface();
  return pixels;
}

bool SdlRenderer::beginTarget(Texture& t, Color4B clear) {
  if (target) return false;
  SdlTexture* own = ownTexture(&t);
  if (!own || !own->isRenderTarget()) {
    ENGINE_LOG_WARN("SdlRenderer: drawing into a texture that is not a render target of this renderer");
    return false;
  }
  own->setGreyCopy(nullptr);  // its content is about to change
  own->contentChanged();
  target = own;
  clipped = false;
  selectSurface();
  SDL_SetRenderDrawColor(sdl, clear.r, clear.g, clear.b, clear.a);
  SDL_RenderClear(sdl);
  return true;
}

void SdlRenderer::endTarget() {
  if (!target) return;
  target = nullptr;
  clipped = frameClipped;
  clipX = frameClip[0], clipY = frameClip[1], clipW = frameClip[2], clipH = frameClip[3];
  selectSurface();
}

}  // namespace engine
