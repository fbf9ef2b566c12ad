#include "engine/ui/RichElement.h"

namespace engine {

std::shared_ptr<RichElement> RichElement::createText(int tag, Color3B color, std::uint8_t opacity,
                                                     const std::string& text, const std::string& fontName,
                                                     float fontSize) {
  auto e = std::make_shared<RichElement>();
  e->type = Type::TEXT;
  e->tag = tag;
  e->color = color;
  e->opacity = opacity;
  e->text = text;
  e->fontName = fontName;
  e->fontSize = fontSize;
  return e;
}

std::shared_ptr<RichElement> RichElement::createImage(int tag, Color3B color, std::uint8_t opacity,
                                                      const std::string& imageName, TextureResType type) {
  auto e = std::make_shared<RichElement>();
  e->type = Type::IMAGE;
  e->tag = tag;
  e->color = color;
  e->opacity = opacity;
  e->imageName = imageName;
  e->resType = type;
  return e;
}

std::shared_ptr<RichElement> RichElement::createNewLine(int tag, Color3B color, std::uint8_t opacity) {
  auto e = std::make_shared<RichElement>();
  e->type = Type::NEWLINE;
  e->tag = tag;
  e->color = color;
  e->opacity = opacity;
  return e;
}

}  // namespace engine
