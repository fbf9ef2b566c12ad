// A text as it is shown: font, size, colour, outline, a box to wrap in and its alignment, measured
// at once when anything changes, and drawn through a texture that is made on the first draw and made
// again only when the text, font, size, colour or outline changed (or the renderer is another one).
// Text widgets, button titles, text fields and rich-text runs all draw through it.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Geometry.h"
#include "engine/render/Renderer.h"
#include "engine/text/Font.h"
#include "engine/text/TextAlignment.h"

namespace engine {

class TextImage {
 public:
  // The most of a text that is shown: a longer text (a server's or another player's) is cut there, at
  // a character boundary. Far more than any screen shows, and it keeps one label's bitmap bounded.
  static constexpr std::size_t MAX_TEXT_BYTES = 8 * 1024;

  void setString(const std::string& text);
  const std::string& getString() const { return text; }
  void setFont(const std::string& name, int size);
  void setFontName(const std::string& name) { setFont(name, fontSize); }
  void setFontSize(int size) { setFont(fontName, size); }
  const std::string& getFontName() const { return fontName; }
  int getFontSize() const { return fontSize; }
  void setColor(Color4B c);
  Color4B getColor() const { return color; }
  // Outline of `width` pixels (0 switches it off).
  void setOutline(Color4B c, int width);
  int getOutlineWidth() const { return outlineWidth; }
  Color4B getOutlineColor() const { return outlineColor; }
  // The box: width > 0 wraps at that width; height > 0 fixes the height. Zero means "as measured".
  void setArea(Size area);
  Size getArea() const { return area; }
  void setAlignment(TextHAlignment h, TextVAlignment v);
  TextHAlignment getHAlignment() const { return hAlign; }
  TextVAlignment getVAlignment() const { return vAlign; }

  // The size the text takes: the box where it is fixed, the measured text elsewhere.
  Size getSize() const { return size; }
  // The measured text alone (widest line, all lines).
  Size getTextSize() const { return textSize; }
  const std::vector<std::string>& getLines() const { return lines; }
  std::size_t getLineCount() const { return lines.size(); }
  // How many times the texture was made (for tests of the cache).
  std::size_t getTextureBuilds() const { return builds; }

  // Draws the text with its box's bottom-left corner at the origin of `transform`.
  void draw(Renderer& renderer, const AffineTransform& transform, std::uint8_t opacity, Color3B tint);

 private:
  void relayout();
  std::shared_ptr<Font> font(int outline = 0) const;

  std::string text;
  std::string fontName;
  int fontSize = 20;
  Color4B color;
  Color4B outlineColor{0, 0, 0, 255};
  int outlineWidth = 0;
  Size area;
  TextHAlignment hAlign = TextHAlignment::LEFT;
  TextVAlignment vAlign = TextVAlignment::TOP;

  std::vector<std::string> lines;
  Size textSize;
  Size size;

  std::shared_ptr<Texture> texture;
  Renderer* textureOwner = nullptr;
  bool textureDirty = true;
  std::size_t builds = 0;
};

}  // namespace engine
