// A bar filled to a percentage (0 to 100, clamped), from the left or from the right.
#pragma once

#include <string>

#include "engine/ui/NineSlice.h"
#include "engine/ui/Widget.h"

namespace engine {

class LoadingBar : public Widget {
 public:
  enum class Direction { LEFT, RIGHT };  // LEFT fills from the left edge

  LoadingBar();
  static Ref<LoadingBar> create() { return make<LoadingBar>(); }
  static Ref<LoadingBar> create(const std::string& name, float percent = 0,
                                TextureResType type = TextureResType::LOCAL);

  void loadTexture(const std::string& name, TextureResType type = TextureResType::LOCAL);
  const std::string& getImageName() const { return bar.getName(); }
  // Values outside 0..100 are clamped; NaN reads as 0.
  void setPercent(float percent);
  float getPercent() const { return percent; }
  void setDirection(Direction d) { direction = d; }
  Direction getDirection() const { return direction; }
  void setScale9Enabled(bool on);
  bool isScale9Enabled() const { return bar.isScale9Enabled(); }
  void setCapInsets(const Rect& insets) { bar.setCapInsets(insets); }
  void setContentSize(Size s) override;
  void ignoreContentAdaptWithSize(bool ignore) override;

  void draw(Renderer& renderer, const DrawContext& context) override;

 protected:
  Ref<Widget> createCloneInstance() const override { return make<LoadingBar>(); }
  void copySpecialProperties(const Widget& from) override;

 private:
  void adaptSize();
  NineSlice bar;
  TextureResType resType = TextureResType::LOCAL;
  float percent = 0;
  Direction direction = Direction::LEFT;
  Size customSize;
};

}  // namespace engine
