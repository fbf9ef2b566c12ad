// A button: normal, pressed and disabled images (sprite frames or files), optionally nine-sliced to a
// content size, a title, and a zoom while pressed. Its colour tint applies to its images and title but
// does not pass on to its children.
#pragma once

#include <string>

#include "engine/text/TextImage.h"
#include "engine/ui/NineSlice.h"
#include "engine/ui/Widget.h"

namespace engine {

class Button : public Widget {
 public:
  Button();
  static Ref<Button> create() { return make<Button>(); }
  static Ref<Button> create(const std::string& normal, const std::string& pressed = "",
                            const std::string& disabled = "", TextureResType type = TextureResType::LOCAL);

  void loadTextures(const std::string& normal, const std::string& pressed, const std::string& disabled = "",
                    TextureResType type = TextureResType::LOCAL);
  void loadTextureNormal(const std::string& name, TextureResType type = TextureResType::LOCAL);
  void loadTexturePressed(const std::string& name, TextureResType type = TextureResType::LOCAL);
  void loadTextureDisabled(const std::string& name, TextureResType type = TextureResType::LOCAL);
  const std::string& getNormalImage() const { return normal.getName(); }
  const std::string& getPressedImage() const { return pressed.getName(); }
  const std::string& getDisabledImage() const { return disabled.getName(); }
  TextureResType getTextureType() const { return resType; }

  void setScale9Enabled(bool on);
  bool isScale9Enabled() const { return scale9; }
  void setCapInsets(const Rect& insets);
  const Rect& getCapInsets() const { return normal.getCapInsets(); }
  // With nine slices (or ignoreContentAdaptWithSize(false)) the button keeps this size; otherwise the
  // normal image's size wins.
  void setContentSize(Size s) override;

  void setTitleText(const std::string& text);
  const std::string& getTitleText() const { return title.getString(); }
  void setTitleFontName(const std::string& name);
  const std::string& getTitleFontName() const { return title.getFontName(); }
  void setTitleFontSize(float size);
  float getTitleFontSize() const { return static_cast<float>(title.getFontSize()); }
  void setTitleColor(Color3B c);
  Color3B getTitleColor() const;
  const TextImage& getTitleRenderer() const { return title; }

  // Zoom while pressed (the images and the title grow about the centre; placement and touches stay).
  void setPressedActionEnabled(bool on) { pressedAction = on; }
  bool isPressedActionEnabled() const { return pressedAction; }
  void setZoomScale(float scale) { zoomScale = scale; }
  float getZoomScale() const { return zoomScale; }
  // The zoom drawn now (1, or 1 + zoomScale while pressed with the zoom on).
  float getCurrentZoom() const;

  void ignoreContentAdaptWithSize(bool ignore) override;
  void draw(Renderer& renderer, const DrawContext& context) override;

 protected:
  Ref<Widget> createCloneInstance() const override { return make<Button>(); }
  void copySpecialProperties(const Widget& from) override;

 private:
  void adaptSize();

  NineSlice normal, pressed, disabled;
  TextureResType resType = TextureResType::LOCAL;
  bool scale9 = false;
  TextImage title;
  bool pressedAction = false;
  float zoomScale = 0.1f;
  Size customSize;
};

}  // namespace engine
