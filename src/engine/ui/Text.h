// A TrueType text: font by resource path and size, colour, outline, an optional text area to wrap in
// with its alignment. The content size is the measured text (or the area), updated at once when the
// text or the font changes, so screens can place things after a label by its width.
#pragma once

#include <string>

#include "engine/text/TextImage.h"
#include "engine/ui/Widget.h"

namespace engine {

class Text : public Widget {
 public:
  Text();
  static Ref<Text> create() { return make<Text>(); }
  static Ref<Text> create(const std::string& text, const std::string& fontName, float fontSize);

  virtual void setString(const std::string& text);
  const std::string& getString() const { return image.getString(); }
  // Characters (not bytes).
  std::size_t getStringLength() const;
  void setFontName(const std::string& name);
  const std::string& getFontName() const { return image.getFontName(); }
  void setFontSize(float size);
  float getFontSize() const { return static_cast<float>(image.getFontSize()); }
  void setTextColor(Color4B c);
  Color4B getTextColor() const { return image.getColor(); }
  void enableOutline(Color4B c, int width = 1);
  void disableEffect();
  // Wraps at the area's width when it is not 0; a fixed height when the area's height is not 0.
  void setTextAreaSize(Size area);
  Size getTextAreaSize() const { return image.getArea(); }
  void setTextHorizontalAlignment(TextHAlignment a);
  TextHAlignment getTextHorizontalAlignment() const { return image.getHAlignment(); }
  void setTextVerticalAlignment(TextVAlignment a);
  TextVAlignment getTextVerticalAlignment() const { return image.getVAlignment(); }
  std::size_t getLineCount() const { return image.getLineCount(); }
  // The measured text (widest line, all lines), whatever the area.
  Size getTextSize() const { return image.getTextSize(); }
  const TextImage& getRenderer() const { return image; }

  // ignoreContentAdaptWithSize(false) with a content size makes that size the text area.
  void setContentSize(Size s) override;
  void ignoreContentAdaptWithSize(bool ignore) override;
  void draw(Renderer& renderer, const DrawContext& context) override;

 protected:
  Ref<Widget> createCloneInstance() const override { return make<Text>(); }
  void copySpecialProperties(const Widget& from) override;
  void updateSize();
  TextImage image;
  Size textArea;  // the area given with setTextAreaSize, used while the size follows the text
};

}  // namespace engine
