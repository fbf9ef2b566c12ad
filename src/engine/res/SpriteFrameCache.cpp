/*
 * Sheet files are located, read and parsed here, and their frames stored in one map by name.
 * Parsing finishes before the first frame is stored, so a refused sheet leaves earlier frames as
 * they were.
 */
#include "engine/res/SpriteFrameCache.h"

#include "engine/core/Files.h"
#include "engine/core/Logger.h"
#include "engine/res/SpriteSheet.h"

namespace engine {

SpriteFrameCache& SpriteFrameCache::shared() {
  static SpriteFrameCache cache;
  return cache;
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& sheetPath) {
  Files& files = Files::shared();
  std::string full = files.fullPathFor(sheetPath);
  if (full.empty()) {
    ENGINE_LOG_WARN("SpriteFrameCache: sheet %s not found", sheetPath.c_str());
    return false;
  }
  Files::ReadOptions options;
  options.maxBytes = 16u << 20;  // a sheet is an index of names, never this large
  std::optional<std::string> text = files.readFile(full, options);
  if (!text) {
    ENGINE_LOG_WARN("SpriteFrameCache: cannot read sheet %s", sheetPath.c_str());
    return false;
  }
  std::string error;
  std::optional<SpriteSheet> sheet = SpriteSheet::parse(*text, sheetPath, &error);
  if (!sheet) {
    ENGINE_LOG_WARN("SpriteFrameCache: sheet %s refused: %s", sheetPath.c_str(), error.c_str());
    return false;
  }
  for (auto& frame : sheet->frames) addSpriteFrame(std::move(frame));
  return true;
}

void SpriteFrameCache::addSpriteFrame(SpriteFrame frame) {
  std::string name = frame.name;
  // A repeated name is assigned over in place, so a pointer from getSpriteFrame() then shows the
  // new frame. Frames under other names keep their addresses even when the table grows.
  frames[name] = std::move(frame);
}

const SpriteFrame* SpriteFrameCache::getSpriteFrame(const std::string& name) const {
  auto it = frames.find(name);
  return it == frames.end() ? nullptr : &it->second;
}

// Every pointer handed out by getSpriteFrame() dangles after this.
void SpriteFrameCache::removeSpriteFrames() {
  frames.clear();
}

}  // namespace engine
