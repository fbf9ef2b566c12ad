// A node that draws an image: a texture and the rectangle of it to show (a whole file, or one frame of
// a sprite sheet). Loading is not done here: the resource resolver (installed with setResolver) is
// asked to turn an image name into a texture and rectangle, and anything else may hand a sprite its
// texture directly.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/render/Renderer.h"
#include "engine/scene/Node.h"

namespace engine {

class Sprite : public Node {
 public:
  // Finds the image for `name` and gives it to the sprite (setTexture); returns false when there is
  // none. The resolver decides what a missing image looks like.
  using Resolver = std::function<bool(Sprite& sprite, const std::string& name)>;
  static void setResolver(Resolver resolver);

  Sprite();
  static Ref<Sprite> create() { return make<Sprite>(); }
  // A sprite showing the named image (sprite frame or file, as the resolver finds it).
  static Ref<Sprite> create(const std::string& imageName);
  static Ref<Sprite> createWithTexture(std::shared_ptr<Texture> texture);

  // Asks the resolver for the named image; the name is kept even when nothing was found.
  bool setImageName(const std::string& imageName);
  const std::string& getImageName() const { return imageName; }

  // The whole texture, or a rectangle of it (pixels, origin top left, as stored in the texture; a
  // rotated rectangle is stored turned 90 degrees clockwise). The content size becomes the shown
  // size of the rectangle.
  void setTexture(std::shared_ptr<Texture> texture);
  void setTexture(std::shared_ptr<Texture> texture, const Rect& rect, bool rotated = false);
  const std::shared_ptr<Texture>& getTexture() const { return texture; }
  const Rect& getTextureRect() const { return textureRect; }
  bool isTextureRectRotated() const { return rectRotated; }

  bool isFlippedX() const { return flippedX; }
  void setFlippedX(bool on) { flippedX = on; }
  bool isFlippedY() const { return flippedY; }
  void setFlippedY(bool on) { flippedY = on; }
  BlendMode getBlendMode() const { return blend; }
  void setBlendMode(BlendMode mode) { blend = mode; }
  bool isGrey() const { return grey; }
  void setGrey(bool on) { grey = on; }

  void draw(Renderer& renderer, const DrawContext& context) override;

 private:
  std::string imageName;
  std::shared_ptr<Texture> texture;
  Rect textureRect;
  bool rectRotated = false;
  bool flippedX = false;
  bool flippedY = false;
  BlendMode blend = BlendMode::Normal;
  bool grey = false;
};

}  // namespace engine
