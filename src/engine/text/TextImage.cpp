/*
 * Splits its work in two: setters that can change the measurements call relayout() at once, while
 * the others just mark the texture dirty. draw() rebuilds the texture when it is dirty or belongs
 * to another renderer, then places it in the box as one quad. Setters return early on an unchanged
 * value, so setting the same thing each frame costs no rebuild.
 */
#include "engine/text/TextImage.h"

#include "engine/text/FontCache.h"
#include "engine/text/TextBitmap.h"
#include "engine/text/TextLayout.h"
#include "engine/text/Utf8.h"

namespace engine {

void TextImage::setString(const std::string& t) {
  // Clipped before comparing, so an overlong text set again still counts as unchanged.
  const std::string_view shown = Utf8::clip(t, MAX_TEXT_BYTES);
  if (shown == text) return;
  text = shown;
  relayout();
}

void TextImage::setFont(const std::string& name, int sizePx) {
  if (sizePx <= 0) sizePx = 1;
  if (name == fontName && sizePx == fontSize) return;
  fontName = name;
  fontSize = sizePx;
  relayout();
}

void TextImage::setColor(Color4B c) {
  if (c == color) return;
  color = c;
  // Colour is baked into the bitmap but leaves the size alone, so no new layout is needed.
  textureDirty = true;
}

void TextImage::setOutline(Color4B c, int width) {
  if (width < 0) width = 0;
  if (c == outlineColor && width == outlineWidth) return;
  outlineColor = c;
  outlineWidth = width;
  relayout();
}

void TextImage::setArea(Size a) {
  if (a == area) return;
  area = a;
  relayout();
}

void TextImage::setAlignment(TextHAlignment h, TextVAlignment v) {
  if (h == hAlign && v == vAlign) return;
  hAlign = h;
  vAlign = v;
  textureDirty = true;
}

std::shared_ptr<Font> TextImage::font(int outline) const {
  return FontCache::shared().get(fontName, fontSize, outline);
}

void TextImage::relayout() {
  textureDirty = true;
  std::shared_ptr<Font> f = font();
  // Without a font the text stays one unwrapped line of zero size; a fixed area still gives the
  // node its size.
  if (!f) {
    lines = {text};
    textSize = Size();
  } else {
    lines = TextLayout::wrap(*f, text, area.width);
    // An empty text keeps one line's height but no width.
    textSize = text.empty() ? Size(0, f->lineHeight()) : TextLayout::measureLines(*f, lines);
    if (text.empty()) textSize.width = 0;
    float extra = static_cast<float>(2 * outlineWidth);
    // Matches the margin the bitmap adds: 80 by 20 with an outline of 2 becomes 84 by 24.
    if (outlineWidth > 0 && !text.empty()) textSize = Size(textSize.width + extra, textSize.height + extra);
  }
  size = Size(area.width > 0 ? area.width : textSize.width, area.height > 0 ? area.height : textSize.height);
}

void TextImage::draw(Renderer& renderer, const AffineTransform& transform, std::uint8_t opacity,
                     Color3B tint) {
  if (text.empty()) return;
  if (textureDirty || textureOwner != &renderer) {
    texture.reset();
    textureOwner = &renderer;
    // Cleared before building, so a failed build is not tried again on each draw, only after the
    // next change.
    textureDirty = false;
    std::shared_ptr<Font> f = font();
    if (f) {
      std::shared_ptr<Font> outlined = outlineWidth > 0 ? font(outlineWidth) : nullptr;
      TextBitmap bitmap =
          TextBitmap::render(*f, lines, color, hAlign, area.width, outlined.get(), outlineColor);
      if (bitmap.width > 0 && bitmap.height > 0) {
        texture = renderer.createTextureFromPixels(bitmap.width, bitmap.height, bitmap.rgba.data());
        ++builds;
      }
    }
  }
  if (!texture) return;
  Size tex = texture->size();
  // y grows upwards from the bottom edge: a box 100 high with a texture 30 high gives 70 for top,
  // 35 for centre and 0 for bottom.
  float y = 0;
  if (vAlign == TextVAlignment::TOP)
    y = size.height - tex.height;
  else if (vAlign == TextVAlignment::CENTER)
    y = (size.height - tex.height) / 2;
  float x = 0;
  if (area.width <= 0 && size.width > tex.width) {
    // Without a wrap box the bitmap is as wide as the text; align it in a wider node.
    if (hAlign == TextHAlignment::CENTER)
      x = (size.width - tex.width) / 2;
    else if (hAlign == TextHAlignment::RIGHT)
      x = size.width - tex.width;
  }
  Quad quad;
  quad.transform = transform * AffineTransform::translation(x, y);
  quad.size = tex;
  quad.texture = texture.get();
  quad.source = Rect(0, 0, tex.width, tex.height);
  // The text's own colour is already in the pixels; the quad carries the tint and opacity, so
  // changing those needs no new texture.
  quad.color = Color4B{tint.r, tint.g, tint.b, opacity};
  renderer.drawQuad(quad);
}

}  // namespace engine
