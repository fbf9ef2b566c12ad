// One element of a rich text: a run of text (colour, opacity, font, size), an image (a file or a
// sprite frame, through the image resolver) or a line break. Elements are shared values: a rich text
// keeps them, and a clone of it shares them.
#pragma once

#include <memory>
#include <string>

#include "engine/core/Geometry.h"
#include "engine/ui/Widget.h"

namespace engine {

class RichElement {
 public:
  enum class Type { TEXT, IMAGE, NEWLINE };

  static std::shared_ptr<RichElement> createText(int tag, Color3B color, std::uint8_t opacity,
                                                 const std::string& text, const std::string& fontName,
                                                 float fontSize);
  static std::shared_ptr<RichElement> createImage(int tag, Color3B color, std::uint8_t opacity,
                                                  const std::string& imageName,
                                                  TextureResType type = TextureResType::LOCAL);
  static std::shared_ptr<RichElement> createNewLine(int tag, Color3B color = Color3B{},
                                                    std::uint8_t opacity = 255);

  Type type = Type::TEXT;
  int tag = 0;
  Color3B color;
  std::uint8_t opacity = 255;
  std::string text;       // TEXT
  std::string fontName;   // TEXT
  float fontSize = 20;    // TEXT
  std::string imageName;  // IMAGE
  TextureResType resType = TextureResType::LOCAL;
  // IMAGE: the size to show the image at; zero keeps the image's own size.
  Size imageSize;
};

}  // namespace engine
