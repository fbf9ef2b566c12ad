/*
 * Wraps a TextImage as a widget and keeps the widget's size in step with it. Setters that can
 * change the measure update the image and then call updateSize; colour and alignment go to the
 * image alone. While the size follows the text, the image's area is textArea; otherwise it is the
 * content size.
 */
#include "engine/ui/Text.h"

#include "engine/text/Utf8.h"

namespace engine {

Text::Text() {
  image.setFont("", 20);
  updateSize();
}

Ref<Text> Text::create(const std::string& text, const std::string& fontName, float fontSize) {
  Ref<Text> t = make<Text>();
  t->setFontName(fontName);
  t->setFontSize(fontSize);
  t->setString(text);
  return t;
}

void Text::setString(const std::string& text) {
  image.setString(text);
  updateSize();
}

std::size_t Text::getStringLength() const {
  return Utf8::length(image.getString());
}

void Text::setFontName(const std::string& name) {
  image.setFontName(name);
  updateSize();
}

void Text::setFontSize(float size) {
  // Rounds to a whole size: 19.5 becomes 20, 20.4 stays 20.
  image.setFontSize(static_cast<int>(size + 0.5f));
  updateSize();
}

void Text::setTextColor(Color4B c) {
  image.setColor(c);
}

void Text::enableOutline(Color4B c, int width) {
  image.setOutline(c, width);
  updateSize();
}

void Text::disableEffect() {
  image.setOutline(image.getOutlineColor(), 0);
  updateSize();
}

// In fixed-size mode the area is only remembered; it takes effect when the size follows the text
// again.
void Text::setTextAreaSize(Size area) {
  textArea = area;
  if (isIgnoreContentAdaptWithSize()) image.setArea(area);
  updateSize();
}

void Text::setTextHorizontalAlignment(TextHAlignment a) {
  image.setAlignment(a, image.getVAlignment());
}
void Text::setTextVerticalAlignment(TextVAlignment a) {
  image.setAlignment(image.getHAlignment(), a);
}

void Text::setContentSize(Size s) {
  if (isIgnoreContentAdaptWithSize()) return;  // the text decides its size
  image.setArea(s);
  Node::setContentSize(s);
}

void Text::ignoreContentAdaptWithSize(bool ignore) {
  if (ignore == isIgnoreContentAdaptWithSize()) return;
  // The flag must change first, because updateSize reads it.
  Widget::ignoreContentAdaptWithSize(ignore);
  image.setArea(ignore ? textArea : getContentSize());
  updateSize();
}

void Text::updateSize() {
  if (isIgnoreContentAdaptWithSize()) Node::setContentSize(image.getSize());
}

void Text::draw(Renderer& renderer, const DrawContext& context) {
  image.draw(renderer, context.transform, context.opacity, context.color);
}

void Text::copySpecialProperties(const Widget& from) {
  const auto& t = static_cast<const Text&>(from);
  // The copied image brings its area along, so a fixed size below goes straight to Node.
  image = t.image;
  textArea = t.textArea;
  if (isIgnoreContentAdaptWithSize())
    updateSize();
  else
    Node::setContentSize(from.getContentSize());
}

}  // namespace engine
