// An image drawn into a box, either stretched whole or in nine slices: the corners keep their size,
// the edges stretch along one axis and the centre along both, so a small framed image can make a
// button of any size. Shared by the image-showing widgets; not a node.
#pragma once

#include <string>

#include "engine/core/Geometry.h"
#include "engine/render/Renderer.h"
#include "engine/res/ImageResolver.h"

namespace engine {

class NineSlice {
 public:
  // Resolves the name (frame, file or placeholder); an empty name clears the image.
  void load(const std::string& name);
  const std::string& getName() const { return name; }
  bool hasImage() const { return image.texture != nullptr; }
  const ResolvedImage& getImage() const { return image; }
  Size getImageSize() const { return image.size(); }

  void setScale9Enabled(bool on) { scale9 = on; }
  bool isScale9Enabled() const { return scale9; }
  // Insets of the corners, in pixels of the image: origin = left and top widths, size = the middle.
  // An empty rectangle means a third of the image each way.
  void setCapInsets(const Rect& insets) { capInsets = insets; }
  const Rect& getCapInsets() const { return capInsets; }

  // Draws the image filling `box` (a rectangle in the space of `transform`), scaled by `zoom` about
  // the box's centre.
  void draw(Renderer& renderer, const AffineTransform& transform, const Rect& box, Color4B color,
            float zoom = 1, bool grey = false) const;
  // Draws only a part of the image: `fraction` of the box's width, from the left or the right.
  void drawPart(Renderer& renderer, const AffineTransform& transform, const Rect& box, Color4B color,
                float fraction, bool fromRight) const;

 private:
  std::string name;
  ResolvedImage image;
  bool scale9 = false;
  Rect capInsets;
};

}  // namespace engine
