/*
 * Draws one of three images with a title centred over it, and keeps the content size in step with
 * them. Changes to the normal image, nine-slicing, the set size or the adapt flag end in
 * adaptSize, which picks between the image's size and customSize. The image and the zoom are
 * chosen afresh in draw from the widget's state, so a change of state needs no swapping of images.
 */
#include "engine/ui/Button.h"

namespace engine {

namespace {
// Scales by `zoom` about `centre`.
AffineTransform zoomAbout(Vec2 centre, float zoom) {
  // The offset keeps the centre still: with centre.x 50 and zoom 1.1 it is -5, so x = 50 maps to
  // 55 - 5 = 50, while x = 0 moves out to -5.
  return AffineTransform{zoom, 0, 0, zoom, centre.x * (1 - zoom), centre.y * (1 - zoom)};
}
}  // namespace

Button::Button() {
  setTouchEnabled(true);
  // A button's tint (pressed, disabled) is its own: it must not darken what sits on the button.
  setCascadeColorEnabled(false);
  title.setFont("", 14);
}

Ref<Button> Button::create(const std::string& n, const std::string& p, const std::string& d,
                           TextureResType type) {
  Ref<Button> b = make<Button>();
  b->loadTextures(n, p, d, type);
  return b;
}

void Button::loadTextures(const std::string& n, const std::string& p, const std::string& d,
                          TextureResType type) {
  loadTextureNormal(n, type);
  loadTexturePressed(p, type);
  loadTextureDisabled(d, type);
}

void Button::loadTextureNormal(const std::string& name, TextureResType type) {
  // One type is kept for all three images, so the last load decides what getTextureType reports.
  resType = type;
  normal.load(name);
  adaptSize();
}

void Button::loadTexturePressed(const std::string& name, TextureResType type) {
  resType = type;
  pressed.load(name);
}

void Button::loadTextureDisabled(const std::string& name, TextureResType type) {
  resType = type;
  disabled.load(name);
}

void Button::setScale9Enabled(bool on) {
  scale9 = on;
  for (NineSlice* s : {&normal, &pressed, &disabled}) s->setScale9Enabled(on);
  // Without a size of its own the button takes over the one it has now, so an 80 x 30 image does
  // not collapse when slicing starts. This must be read before adaptSize switches to customSize.
  if (on && customSize.width <= 0 && customSize.height <= 0) customSize = getContentSize();
  adaptSize();
}

void Button::setCapInsets(const Rect& insets) {
  for (NineSlice* s : {&normal, &pressed, &disabled}) s->setCapInsets(insets);
}

void Button::setContentSize(Size s) {
  // Remembered even while the image's size wins, and used once adaptSize stops following the
  // image.
  customSize = s;
  adaptSize();
}

void Button::ignoreContentAdaptWithSize(bool ignore) {
  Widget::ignoreContentAdaptWithSize(ignore);
  adaptSize();
}

void Button::adaptSize() {
  bool followImage = !scale9 && isIgnoreContentAdaptWithSize() && normal.hasImage();
  // Calls Node's version directly: the override here would overwrite customSize and call adaptSize
  // again without end.
  Node::setContentSize(followImage ? normal.getImageSize() : customSize);
}

void Button::setTitleText(const std::string& text) {
  title.setString(text);
}
void Button::setTitleFontName(const std::string& name) {
  title.setFontName(name);
}
void Button::setTitleFontSize(float size) {
  // Rounds to the nearest whole size: 14.4 gives 14 and 14.5 gives 15.
  title.setFontSize(static_cast<int>(size + 0.5f));
}
void Button::setTitleColor(Color3B c) {
  title.setColor(Color4B{c.r, c.g, c.b, 255});
}
Color3B Button::getTitleColor() const {
  Color4B c = title.getColor();
  return Color3B{c.r, c.g, c.b};
}

float Button::getCurrentZoom() const {
  return pressedAction && isHighlighted() ? 1 + zoomScale : 1;
}

void Button::draw(Renderer& renderer, const DrawContext& context) {
  const NineSlice* shown = &normal;
  // Disabled wins over pressed, and a state without an image of its own falls back to the normal
  // one.
  if (!isEnabled() || !isBright()) {
    if (disabled.hasImage()) shown = &disabled;
  } else if (isHighlighted() && pressed.hasImage()) {
    shown = &pressed;
  }
  float zoom = getCurrentZoom();
  Size s = getContentSize();
  Color4B color{context.color.r, context.color.g, context.color.b, context.opacity};
  shown->draw(renderer, context.transform, Rect(0, 0, s.width, s.height), color, zoom);
  if (!title.getString().empty()) {
    Size t = title.getSize();
    Vec2 centre(s.width / 2, s.height / 2);
    // The title is first centred, then zoomed about the button's centre, then placed with the
    // button. A 60 x 20 title on a 100 x 40 button starts at (20, 10) before the zoom.
    AffineTransform at = context.transform * zoomAbout(centre, zoom) *
                         AffineTransform::translation(centre.x - t.width / 2, centre.y - t.height / 2);
    title.draw(renderer, at, context.opacity, context.color);
  }
}

void Button::copySpecialProperties(const Widget& from) {
  const auto& b = static_cast<const Button&>(from);
  resType = b.resType;
  normal = b.normal;
  pressed = b.pressed;
  disabled = b.disabled;
  scale9 = b.scale9;
  title = b.title;
  pressedAction = b.pressedAction;
  zoomScale = b.zoomScale;
  customSize = b.customSize;
  // Comes last because the size depends on the image, scale9 and customSize copied above.
  adaptSize();
}

}  // namespace engine
