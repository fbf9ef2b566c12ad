// An image (sprite frame or file), at its own size or, nine-sliced or stretched, at a content size.
#pragma once

#include <string>

#include "engine/ui/NineSlice.h"
#include "engine/ui/Widget.h"

namespace engine {

class ImageView : public Widget {
 public:
  ImageView();
  static Ref<ImageView> create() { return make<ImageView>(); }
  static Ref<ImageView> create(const std::string& name, TextureResType type = TextureResType::LOCAL);

  void loadTexture(const std::string& name, TextureResType type = TextureResType::LOCAL);
  const std::string& getImageName() const { return image.getName(); }
  TextureResType getTextureType() const { return resType; }
  // Whether the image was found (a frame or a file) rather than drawn as a placeholder.
  bool hasImage() const { return image.getImage().found(); }
  void setScale9Enabled(bool on);
  bool isScale9Enabled() const { return image.isScale9Enabled(); }
  void setCapInsets(const Rect& insets) { image.setCapInsets(insets); }
  const Rect& getCapInsets() const { return image.getCapInsets(); }
  void setContentSize(Size s) override;
  void ignoreContentAdaptWithSize(bool ignore) override;
  void setGrey(bool on) { grey = on; }
  bool isGrey() const { return grey; }

  void draw(Renderer& renderer, const DrawContext& context) override;

 protected:
  Ref<Widget> createCloneInstance() const override { return make<ImageView>(); }
  void copySpecialProperties(const Widget& from) override;

 private:
  void adaptSize();
  NineSlice image;
  TextureResType resType = TextureResType::LOCAL;
  Size customSize;
  bool grey = false;
};

}  // namespace engine
