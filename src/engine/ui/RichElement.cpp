/*
 * Builds the elements of a rich text: makeElement fills the fields shared by the three kinds, and
 * each factory then sets those of its own kind, leaving the rest at their defaults. The result is
 * a shared pointer to a plain value with public fields.
 */
#include "engine/ui/RichElement.h"

namespace engine {

namespace {

// The fields every kind of element has.
std::shared_ptr<RichElement> makeElement(RichElement::Type type, int tag, Color3B color, std::uint8_t opacity) {
  auto e = std::make_shared<RichElement>();
  e->type = type;
  e->tag = tag;
  e->color = color;
  e->opacity = opacity;
  return e;
}

}  // namespace

std::shared_ptr<RichElement> RichElement::createText(int tag, Color3B color, std::uint8_t opacity,
                                                     const std::string& text, const std::string& fontName,
                                                     float fontSize) {
  auto e = makeElement(Type::TEXT, tag, color, opacity);
  e->text = text;
  e->fontName = fontName;
  e->fontSize = fontSize;
  return e;
}

std::shared_ptr<RichElement> RichElement::createImage(int tag, Color3B color, std::uint8_t opacity,
                                                      const std::string& imageName, TextureResType type) {
  auto e = makeElement(Type::IMAGE, tag, color, opacity);
  // The display size is not a parameter: imageSize stays zero unless the caller sets it on the
  // returned element.
  e->imageName = imageName;
  e->resType = type;
  return e;
}

std::shared_ptr<RichElement> RichElement::createNewLine(int tag, Color3B color, std::uint8_t opacity) {
  return makeElement(Type::NEWLINE, tag, color, opacity);
}

}  // namespace engine
