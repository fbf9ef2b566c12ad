/*
 * Image names become textures by trying the sprite frame cache, then the disk, then drawing a
 * labelled box. Each lookup in the two maps comes after a call to renderer(), which empties them
 * when a different renderer answers. New textures enter through keep() and hits are stamped by
 * use(); both draw on one counter, which trim() sorts by to find the oldest. keptBytes has to
 * follow each insertion and removal, because the byte limit is tested against it.
 */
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

// Only stores the pointer. The old textures go at the next renderer() call that yields a different
// renderer, and until then cachedCount() still includes them.
void ImageResolver::setRenderer(Renderer* renderer) {
  target = renderer;
}

Renderer& ImageResolver::renderer() {
  Renderer* r = target ? target : Director::instance().getRenderer();
  if (!r) r = &headless;
  if (r != cacheOwner) {
    dropAll();
    cacheOwner = r;
  }
  return *r;
}

void ImageResolver::clear() {
  dropAll();
  loggedMissing.clear();
}

// Each limit falls back on its own: (0, 10) means 64 MiB and ten textures. A lower limit takes
// effect at once through trim().
void ImageResolver::setCacheLimits(std::size_t bytes, std::size_t entries) {
  limitBytes = bytes ? bytes : CACHE_BYTES;
  limitEntries = entries ? entries : CACHE_ENTRIES;
  trim();
}

namespace {
std::size_t bytesOf(const std::shared_ptr<Texture>& texture) {
  if (!texture) return 0;
  const Size s = texture->size();
  // Four bytes per pixel: a 1024 x 1024 texture counts as 4 MiB, so sixteen of them exactly fill
  // the default limit and still pass the <= test in trim().
  return static_cast<std::size_t>(s.width) * static_cast<std::size_t>(s.height) * 4;
}
}  // namespace

void ImageResolver::dropAll() {
  files.clear();
  placeholders.clear();
  keptBytes = 0;
}

std::shared_ptr<Texture> ImageResolver::use(Kept& kept) {
  kept.lastUse = ++uses;
  return kept.texture;
}

// The key must not be in the map yet, or the bytes of the overwritten entry would stay counted;
// both callers look it up first. They also still hold their own pointer, so the use count is 2
// here and trim() cannot evict the texture just added.
void ImageResolver::keep(KeptMap& map, const std::string& key, std::shared_ptr<Texture> texture) {
  keptBytes += bytesOf(texture);
  map[key] = Kept{std::move(texture), ++uses};
  trim();
}

void ImageResolver::trim() {
  if (keptBytes <= limitBytes && cachedCount() <= limitEntries) return;
  // Only textures nothing else holds can go; the oldest asked for go first.
  std::vector<std::pair<std::uint64_t, std::pair<KeptMap*, KeptMap::iterator>>> idle;
  for (KeptMap* map : {&files, &placeholders})
    for (auto it = map->begin(); it != map->end(); ++it)
      if (it->second.texture.use_count() <= 1) idle.push_back({it->second.lastUse, {map, it}});
  std::sort(idle.begin(), idle.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  // Erasing from a std::map leaves the iterators of other entries valid, so the collected list can
  // be worked through while the maps shrink. If too few textures are idle, the cache stays above
  // its limits.
  for (auto& [lastUse, where] : idle) {
    if (keptBytes <= limitBytes && cachedCount() <= limitEntries) break;
    keptBytes -= bytesOf(where.second->second.texture);
    where.first->erase(where.second);
  }
}

namespace {
// Image names come from layouts and from server texts; they name resources, so a name that climbs out
// of the resource folders ("..") or is absolute is refused rather than read.
bool isResourceName(const std::string& path) {
  if (path.empty() || path.front() == '/') return false;
  std::size_t start = 0;
  // Compares whole segments: "ui/../a.png" is refused at its second segment, while "a..b.png"
  // passes. After a trailing slash, start equals the size and the last segment is empty, which
  // compare() still accepts.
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
  if (auto it = files.find(full); it != files.end()) return use(it->second);
  std::shared_ptr<Texture> texture = r.createTextureFromFile(full);
  // A failed load is not remembered, so the next request for the path tries the disk again.
  if (texture) keep(files, full, texture);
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
    // The size must be read before the next line moves the pointer away.
    out.rect = Rect(0, 0, texture->size().width, texture->size().height);
    out.texture = std::move(texture);
    out.source = ResolvedImage::Source::File;
    return out;
  }
  if (loggedMissing.insert(name).second) ENGINE_LOG_WARN("ImageResolver: image %s not found", name.c_str());
  out.texture = placeholderFor(name);
  if (out.texture) out.rect = Rect(0, 0, out.texture->size().width, out.texture->size().height);
  // Set even when no placeholder texture could be made, so callers have to test the texture as
  // well as the source.
  out.source = ResolvedImage::Source::Placeholder;
  return out;
}

std::shared_ptr<Texture> ImageResolver::placeholderFor(const std::string& name) {
  renderer();  // a change of renderer empties the cache
  if (auto it = placeholders.find(name); it != placeholders.end()) return use(it->second);
  constexpr int kBorder = 2;
  constexpr int kPad = 4;
  TextBitmap label;
  if (auto font = FontCache::shared().get(FontCache::shared().getDefaultFontName(), 14))
    label = TextBitmap::render(*font, {name}, Color4B{255, 255, 255, 255});
  // A 100 x 16 label needs 112 x 28 with 6 pixels on each side, and the minimum raises that to 112
  // x 32. The label then starts at (6, 8), so it stays inside the buffer and clear of the border.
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
      // Blends the label over the fill by its alpha: white at alpha 128 over 40 gives (255 * 128 +
      // 40 * 127) / 255 = 147. The weights add up to 255, so the result always fits a byte.
      for (int k = 0; k < 3; ++k) d[k] = static_cast<std::uint8_t>((s[k] * s[3] + d[k] * (255 - s[3])) / 255);
      d[3] = 255;
    }
  }
  std::shared_ptr<Texture> texture = renderer().createTextureFromPixels(w, h, pixels.data());
  if (texture) keep(placeholders, name, texture);
  return texture;
}

void ImageResolver::installForSprites() {
  // The callback keeps `this`, so the resolver must outlive its use by sprites. For a placeholder
  // the sprite does get the texture, yet the result is false, which tells the caller that the real
  // image was not found.
  Sprite::setResolver([this](Sprite& sprite, const std::string& name) {
    ResolvedImage image = resolve(name);
    if (!image.texture) return false;
    sprite.setTexture(image.texture, image.rect, image.rotated);
    return image.found();
  });
}

}  // namespace engine
