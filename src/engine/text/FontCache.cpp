#include "engine/text/FontCache.h"

#include <SDL_ttf.h>

#include "engine/core/Files.h"
#include "engine/core/Logger.h"

namespace engine {

FontCache& FontCache::shared() {
  static FontCache cache;
  return cache;
}

FontCache::FontCache() {
  // The text library runs without a window; it only needs its own start.
  if (TTF_WasInit() || TTF_Init() == 0)
    ttfReady = true;
  else
    ENGINE_LOG_ERROR("FontCache: the text library did not start: %s", TTF_GetError());
}

void FontCache::clear() {
  fonts.clear();
  resolved.clear();
}

std::shared_ptr<Font> FontCache::openResolved(const std::string& name, int size, int outline) {
  auto key = std::make_tuple(name, size, outline);
  if (auto it = fonts.find(key); it != fonts.end()) return it->second;
  auto path = resolved.find(name);
  if (path == resolved.end()) {
    std::string full = name.empty() ? std::string() : Files::shared().fullPathFor(name);
    path = resolved.emplace(name, full).first;
  }
  if (path->second.empty()) return nullptr;
  std::shared_ptr<Font> font = Font::open(path->second, size, outline);
  if (!font) {
    ENGINE_LOG_WARN("FontCache: cannot open font %s: %s", name.c_str(), TTF_GetError());
    path->second.clear();  // do not try (and log) again
    return nullptr;
  }
  fonts.emplace(key, font);
  return font;
}

std::shared_ptr<Font> FontCache::get(const std::string& name, int size, int outline) {
  if (!ttfReady) return nullptr;
  if (size <= 0) size = 1;
  if (outline < 0) outline = 0;
  // No name at all is the usual way of asking for the default font: nothing to report.
  if (name.empty()) return openResolved(defaultName, size, outline);
  bool known = resolved.count(name) != 0;
  if (auto font = openResolved(name, size, outline)) return font;
  if (!known && name != defaultName)
    ENGINE_LOG_INFO("FontCache: font '%s' not found, using %s", name.c_str(), defaultName.c_str());
  if (name == defaultName) return nullptr;
  return openResolved(defaultName, size, outline);
}

}  // namespace engine
