// One named image inside a sheet: which image file and which rectangle of it.
#pragma once

#include <string>

#include "engine/core/Geometry.h"

namespace engine {

struct SpriteFrame {
  std::string name;       // "item/12.png"
  std::string imagePath;  // the sheet's image, a resource path relative to the search paths
  Rect rect;              // pixels of the image, origin at its top left, as stored
  bool rotated = false;   // stored turned 90 degrees clockwise: the rect holds the turned size
};

}  // namespace engine
