/*
 * Draws a background with a cross over it while selected, and flips that state when a touch is
 * released inside. The background image alone sets the size, and every image is stretched to that
 * same box. A copy takes over the images and the selected state but not the listener.
 */
#include "engine/ui/CheckBox.h"

namespace engine {

CheckBox::CheckBox() {
  setTouchEnabled(true);
}

Ref<CheckBox> CheckBox::create(const std::string& bg, const std::string& crossName, TextureResType type) {
  Ref<CheckBox> c = make<CheckBox>();
  c->loadTextures(bg, "", crossName, "", "", type);
  return c;
}

void CheckBox::loadTextures(const std::string& bg, const std::string& bgSelected,
                            const std::string& crossName, const std::string& bgDisabled,
                            const std::string& crossDisabledName, TextureResType type) {
  resType = type;
  background.load(bg);
  backgroundSelected.load(bgSelected);
  cross.load(crossName);
  backgroundDisabled.load(bgDisabled);
  crossDisabled.load(crossDisabledName);
  adaptSize();
}

void CheckBox::loadTextureBackGround(const std::string& name, TextureResType type) {
  resType = type;
  background.load(name);
  adaptSize();
}

void CheckBox::loadTextureFrontCross(const std::string& name, TextureResType type) {
  resType = type;
  cross.load(name);
}

void CheckBox::adaptSize() {
  // Without a background image the size is left as it was, not reset to zero.
  if (background.hasImage()) Node::setContentSize(background.getImageSize());
}

void CheckBox::onReleasedInside() {
  // A tap by the player toggles the box and says so; setSelected from code stays silent.
  selected = !selected;
  if (eventCallback) {
    // The call goes through a copy, so the listener may replace itself with addEventListener while
    // it runs. The state is already flipped, so isSelected agrees with the event.
    Callback callback = eventCallback;
    callback(this, selected ? EventType::SELECTED : EventType::UNSELECTED);
  }
}

void CheckBox::draw(Renderer& renderer, const DrawContext& context) {
  Size s = getContentSize();
  Rect box(0, 0, s.width, s.height);
  Color4B color{context.color.r, context.color.g, context.color.b, context.opacity};
  bool off = !isEnabled() || !isBright();
  // The disabled background is tried first, then the pressed one, then the plain one. A disabled
  // box without a disabled image can therefore still show the pressed one while highlighted.
  const NineSlice& bg = off && backgroundDisabled.hasImage()               ? backgroundDisabled
                        : isHighlighted() && backgroundSelected.hasImage() ? backgroundSelected
                                                                           : background;
  bg.draw(renderer, context.transform, box, color);
  // The cross falls back in the same way: without a disabled cross, a disabled box that is
  // selected shows the normal one.
  if (selected)
    (off && crossDisabled.hasImage() ? crossDisabled : cross).draw(renderer, context.transform, box, color);
}

void CheckBox::copySpecialProperties(const Widget& from) {
  // The cast is unchecked, so `from` must be a CheckBox.
  const auto& c = static_cast<const CheckBox&>(from);
  background = c.background;
  backgroundSelected = c.backgroundSelected;
  cross = c.cross;
  backgroundDisabled = c.backgroundDisabled;
  crossDisabled = c.crossDisabled;
  resType = c.resType;
  selected = c.selected;
  adaptSize();
}

}  // namespace engine
