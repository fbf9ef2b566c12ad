/*
 * Shows one image, either at its own size or at a set one. Loading, slicing, resizing and copying
 * all end in adaptSize, which settles the content size that draw fills.
 */
#include "engine/ui/ImageView.h"

namespace engine {

ImageView::ImageView() = default;

Ref<ImageView> ImageView::create(const std::string& name, TextureResType type) {
  Ref<ImageView> v = make<ImageView>();
  v->loadTexture(name, type);
  return v;
}

void ImageView::loadTexture(const std::string& name, TextureResType type) {
  resType = type;
  image.load(name);
  adaptSize();
}

void ImageView::setScale9Enabled(bool on) {
  image.setScale9Enabled(on);
  // Keeps the current size when none was set, so turning slicing on does not shrink the view to
  // nothing.
  if (on && customSize.width <= 0 && customSize.height <= 0) customSize = getContentSize();
  adaptSize();
}

void ImageView::setContentSize(Size s) {
  customSize = s;
  adaptSize();
}

void ImageView::ignoreContentAdaptWithSize(bool ignore) {
  Widget::ignoreContentAdaptWithSize(ignore);
  adaptSize();
}

void ImageView::adaptSize() {
  bool followImage = !image.isScale9Enabled() && isIgnoreContentAdaptWithSize() && image.hasImage();
  // Goes straight to Node, since the override here would store the image's size as customSize and
  // recurse.
  Node::setContentSize(followImage ? image.getImageSize() : customSize);
}

void ImageView::draw(Renderer& renderer, const DrawContext& context) {
  Size s = getContentSize();
  image.draw(renderer, context.transform, Rect(0, 0, s.width, s.height),
             Color4B{context.color.r, context.color.g, context.color.b, context.opacity}, 1, grey);
}

void ImageView::copySpecialProperties(const Widget& from) {
  const auto& v = static_cast<const ImageView&>(from);
  image = v.image;
  resType = v.resType;
  customSize = v.customSize;
  grey = v.grey;
  // Needs the image and customSize copied first.
  adaptSize();
}

}  // namespace engine
