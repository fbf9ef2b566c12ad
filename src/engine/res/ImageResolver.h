// The one place an image name becomes something to draw: a sprite frame of a loaded sheet first, then
// an image file through the search paths. A name found in neither gives a placeholder (the missing
// name written on a box with a magenta border) so the screen still shows where the image belongs, and
// one console line per missing name.
//
// Textures are made by the renderer given with setRenderer, else by the running application's
// renderer (Director::getRenderer), else by a headless renderer of its own, which still reads image
// files for their real sizes. Textures of files are shared by path and belong to the renderer that
// made them: when the renderer in use changes, the shared textures are dropped and made anew.
//
// The cache is bounded: once the textures it keeps (files and placeholders together) pass
// CACHE_BYTES or CACHE_ENTRIES, those nothing else holds any more are dropped, least recently asked
// for first. Textures still in use stay (dropping them would free nothing).
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "engine/core/Geometry.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/Renderer.h"

namespace engine {

struct ResolvedImage {
  enum class Source { None, Frame, File, Placeholder };
  std::shared_ptr<Texture> texture;
  Rect rect;             // pixels of the texture, origin top left
  bool rotated = false;  // the rect is stored turned 90 degrees clockwise
  Source source = Source::None;

  bool found() const { return source == Source::Frame || source == Source::File; }
  // The size the image shows at (the rect, turned back when rotated).
  Size size() const { return rotated ? Size(rect.size.height, rect.size.width) : rect.size; }
};

class ImageResolver {
 public:
  static ImageResolver& shared();

  void setRenderer(Renderer* renderer);
  Renderer& renderer();

  // Frame, then file, then placeholder. An empty name gives Source::None (nothing to draw, no log).
  ResolvedImage resolve(const std::string& name);
  // The texture of an image file by resource path, shared; nullptr when it cannot be read.
  std::shared_ptr<Texture> textureForFile(const std::string& path);
  // Makes Sprite::setImageName go through this resolver.
  void installForSprites();

  // Forgets textures and which names were logged missing.
  void clear();
  std::size_t missingCount() const { return loggedMissing.size(); }

  static constexpr std::size_t CACHE_BYTES = 64u << 20;
  static constexpr std::size_t CACHE_ENTRIES = 512;
  // Another bound (tests); zero restores the defaults.
  void setCacheLimits(std::size_t bytes, std::size_t entries);
  // Textures kept now, and the bytes of their pixels.
  std::size_t cachedCount() const { return files.size() + placeholders.size(); }
  std::size_t cachedBytes() const { return keptBytes; }

 private:
  struct Kept {
    std::shared_ptr<Texture> texture;
    std::uint64_t lastUse = 0;
  };
  using KeptMap = std::map<std::string, Kept>;

  std::shared_ptr<Texture> placeholderFor(const std::string& name);
  std::shared_ptr<Texture> use(Kept& kept);
  void keep(KeptMap& map, const std::string& key, std::shared_ptr<Texture> texture);
  void dropAll();
  void trim();

  NullRenderer headless;
  Renderer* target = nullptr;
  Renderer* cacheOwner = nullptr;                         // the renderer the shared textures were made by
  KeptMap files;         // by full path
  KeptMap placeholders;  // by missing name
  std::set<std::string> loggedMissing;
  std::size_t keptBytes = 0;
  std::uint64_t uses = 0;
  std::size_t limitBytes = CACHE_BYTES;
  std::size_t limitEntries = CACHE_ENTRIES;
};

}  // namespace engine
