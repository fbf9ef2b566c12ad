// A sprite-frame sheet: one image file and the named frames cut from it. Sheets are our own JSON
// format, kept under the "*.plist" names the screens use (docs/widgets.md):
//
//   { "image": "itemPlist1.png",
//     "frames": { "item/1.png": { "x": 0, "y": 0, "w": 64, "h": 64, "rotated": false }, ... } }
//
// "image" is relative to the sheet's folder. Parsing is strict about types and refuses rectangles that
// are negative or empty; one bad frame costs the whole sheet, so a half-read sheet never shows.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/res/SpriteFrame.h"

namespace engine {

struct SpriteSheet {
  std::string imagePath;  // resource path of the image (sheet folder + "image")
  std::vector<SpriteFrame> frames;

  // `sheetPath` is the resource path the sheet was named by; it gives the folder of the image.
  static std::optional<SpriteSheet> parse(std::string_view json, const std::string& sheetPath,
                                          std::string* error = nullptr);
};

}  // namespace engine
