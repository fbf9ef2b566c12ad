#include "engine/res/ImageResolver.h"

#include <algorithm>

#include "engine/core/Files.h"
#include "engine/core/Logger.h"
#include "engine/res/SpriteFrameCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Sprite.h"
#include "engine/text/FontCache.h"
#include "engine/text/TextBitmap.h"
#include "engine/text/TextLayout.h"

namespace engine {

ImageResolver& ImageResolver::shared() {
  static ImageResolver resolver;
  return resolver;
}

void ImageResolver::setRenderer(Renderer* renderer) {
  target = renderer;
}

Renderer& ImageResolver::renderer() {
  Renderer* r = target ? target : Director::instance().getRenderer();
  if (!r) r = &headless;
  if (r != cacheOwner) {
    files.clear();
    placeholders.clear();
    cacheOwner = r;
  }
  return *r;
}

void ImageResolver::clear() {
  files.clear();
  placeholders.clear();
  loggedMissing.clear();
}

namespace {
// Image names come from layouts and from server texts; they name resources, so a name that climbs out
// of the resource folders ("..") or is absolute is refused rather than read.
bool isResourceName(const std::string& path) {
  if (path.empty() || path.front() == '/') return false;
  std::size_t start = 0;
  while (start <= path.size()) {
    std::size_t end = path.find('/', start);
    if (end == std::string::npos) end = path.size();
    if (path.compare(start, end - start, "..") == 0) return false;
    start = end + 1;
  }
  return true;
}
}  // namespace

std::shared_ptr<Texture> ImageResolver::textureForFile(const std::string& path) {
  if (!isResourceName(path)) return nullptr;
  std::string full = Files::shared().fullPathFor(path);
  if (full.empty()) return nullptr;
  Renderer& r = renderer();  // first: a change of renderer empties the cache
  if (auto it = files.find(full); it != files.end()) return it->second;
  std::shared_ptr<Texture> texture = r.createTextureFromFile(full);
  if (texture) files.emplace(full, texture);
  return texture;
}

ResolvedImage ImageResolver::resolve(const std::string& name) {
  ResolvedImage out;
  if (name.empty()) return out;
  if (const SpriteFrame* frame = SpriteFrameCache::shared().getSpriteFrame(name)) {
    if (auto texture = textureForFile(frame->imagePath)) {
      out.texture = std::move(texture);
      out.rect = frame->rect;
      out.rotated = frame->rotated;
      out.source = ResolvedImage::Source::Frame;
      return out;
    }
    // The sheet's image itself is gone: fall through to a file of that name, then the placeholder.
  }
  if (auto texture = textureForFile(name)) {
    out.rect = Rect(0, 0, texture->size().width, texture->size().height);
    out.texture = std::move(texture);
    out.source = ResolvedImage::Source::File;
    return out;
  }
  if (loggedMissing.insert(name).second) ENGINE_LOG_WARN("ImageResolver: image %s not found", name.c_str());
  out.texture = placeholderFor(name);
  if (out.texture) out.rect = Rect(0, 0, out.texture->size().width, out.texture->size().height);
  out.source = ResolvedImage::Source::Placeholder;
  return out;
}

std::shared_ptr<Texture> ImageResolver::placeholderFor(const std::string& name) {
  renderer();  // a change of renderer empties the cache
  if (auto it = placeholders.find(name); it != placeholders.end()) return it->second;
  constexpr int kBorder = 2;
  constexpr int kPad = 4;
  TextBitmap label;
  if (auto font = FontCache::shared().get(FontCache::shared().getDefaultFontName(), 14))
    label = TextBitmap::render(*font, {name}, Color4B{255, 255, 255, 255});
  int w = std::max(32, label.width + 2 * (kBorder + kPad));
  int h = std::max(32, label.height + 2 * (kBorder + kPad));
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(w) * h * 4);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      std::uint8_t* p = pixels.data() + (static_cast<std::size_t>(y) * w + x) * 4;
      bool border = x < kBorder || y < kBorder || x >= w - kBorder || y >= h - kBorder;
      if (border) {
        p[0] = 255, p[1] = 0, p[2] = 255, p[3] = 255;  // magenta
      } else {
        p[0] = 40, p[1] = 40, p[2] = 40, p[3] = 200;
      }
    }
  }
  int ox = (w - label.width) / 2, oy = (h - label.height) / 2;
  for (int y = 0; y < label.height; ++y) {
    for (int x = 0; x < label.width; ++x) {
      const std::uint8_t* s = label.rgba.data() + (static_cast<std::size_t>(y) * label.width + x) * 4;
      if (s[3] == 0) continue;
      std::uint8_t* d = pixels.data() + (static_cast<std::size_t>(y + oy) * w + x + ox) * 4;
      for (int k = 0; k < 3; ++k) d[k] = static_cast<std::uint8_t>((s[k] * s[3] + d[k] * (255 - s[3])) / 255);
      d[3] = 255;
    }
  }
  std::shared_ptr<Texture> texture = renderer().createTextureFromPixels(w, h, pixels.data());
  placeholders.emplace(name, texture);
  return texture;
}

void ImageResolver::installForSprites() {
  Sprite::setResolver([this](Sprite& sprite, const std::string& name) {
    ResolvedImage image = resolve(name);
    if (!image.texture) return false;
    sprite.setTexture(image.texture, image.rect, image.rotated);
    return image.found();
  });
}

}  // namespace engine
