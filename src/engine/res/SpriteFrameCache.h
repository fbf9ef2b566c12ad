// The sprite frames known to the program, by name. Sheets are added by path; a later sheet that
// names a frame again replaces it (the newest sheet wins, so an update can override a frame).
#pragma once

#include <string>
#include <unordered_map>

#include "engine/res/SpriteFrame.h"

namespace engine {

class SpriteFrameCache {
 public:
  static SpriteFrameCache& shared();

  // Reads the sheet at the resource path (through the search paths). False, with a console line,
  // when it cannot be read or parsed; nothing is added then. Adding a sheet twice is harmless.
  bool addSpriteFramesWithFile(const std::string& sheetPath);
  // Adds one frame directly (tests, code-made sheets).
  void addSpriteFrame(SpriteFrame frame);
  bool hasFrame(const std::string& name) const { return frames.count(name) != 0; }
  // The frame, or nullptr. The pointer stays valid until the frame is replaced or removed.
  const SpriteFrame* getSpriteFrame(const std::string& name) const;
  void removeSpriteFrames();
  std::size_t frameCount() const { return frames.size(); }

 private:
  std::unordered_map<std::string, SpriteFrame> frames;
};

}  // namespace engine
