/*
 * Shows a share of one image's width and keeps the node's size in step with that image. The
 * methods here that can change the size end in adaptSize, which picks between the image's own size
 * and the remembered customSize.
 */
#include "engine/ui/LoadingBar.h"

#include <algorithm>
#include <cmath>

namespace engine {

LoadingBar::LoadingBar() = default;

Ref<LoadingBar> LoadingBar::create(const std::string& name, float percent, TextureResType type) {
  Ref<LoadingBar> b = make<LoadingBar>();
  b->loadTexture(name, type);
  b->setPercent(percent);
  return b;
}

void LoadingBar::loadTexture(const std::string& name, TextureResType type) {
  resType = type;
  bar.load(name);
  adaptSize();
}

void LoadingBar::setPercent(float p) {
  // std::clamp only compares, and a comparison with NaN is false, so without the test NaN would
  // pass through it into draw.
  percent = std::isnan(p) ? 0 : std::clamp(p, 0.0f, 100.0f);
}

void LoadingBar::setScale9Enabled(bool on) {
  bar.setScale9Enabled(on);
  // Must run before adaptSize: the size still in force, say that of a 200x20 image, becomes the
  // box to stretch into. A size set earlier is kept.
  if (on && customSize.width <= 0 && customSize.height <= 0) customSize = getContentSize();
  adaptSize();
}

void LoadingBar::setContentSize(Size s) {
  customSize = s;
  adaptSize();
}

void LoadingBar::ignoreContentAdaptWithSize(bool ignore) {
  Widget::ignoreContentAdaptWithSize(ignore);
  adaptSize();
}

void LoadingBar::adaptSize() {
  bool followImage = !bar.isScale9Enabled() && isIgnoreContentAdaptWithSize() && bar.hasImage();
  Node::setContentSize(followImage ? bar.getImageSize() : customSize);
}

void LoadingBar::draw(Renderer& renderer, const DrawContext& context) {
  Size s = getContentSize();
  bar.drawPart(renderer, context.transform, Rect(0, 0, s.width, s.height),
               Color4B{context.color.r, context.color.g, context.color.b, context.opacity}, percent / 100,
               direction == Direction::RIGHT);
}

void LoadingBar::copySpecialProperties(const Widget& from) {
  const auto& b = static_cast<const LoadingBar&>(from);
  bar = b.bar;
  resType = b.resType;
  percent = b.percent;
  direction = b.direction;
  customSize = b.customSize;
  adaptSize();
}

}  // namespace engine
