/*
 * Keeps a texture, the rectangle of it to show and some drawing flags, and hands them to the
 * renderer as one quad. Named images go through one resolver shared by all sprites, which supplies
 * the texture by calling back into the sprite; without a texture nothing is drawn.
 */
#include "engine/scene/Sprite.h"

#include "engine/core/Logger.h"

namespace engine {

namespace {
Sprite::Resolver& resolver() {
  // Built on first use, so a resolver can be installed even during static initialisation.
  static Sprite::Resolver r;
  return r;
}
}  // namespace

void Sprite::setResolver(Resolver r) {
  resolver() = std::move(r);
}

Sprite::Sprite() {
  setAnchorPoint(Vec2(0.5f, 0.5f));
}

Ref<Sprite> Sprite::create(const std::string& name) {
  Ref<Sprite> sprite = make<Sprite>();
  sprite->setImageName(name);
  return sprite;
}

Ref<Sprite> Sprite::createWithTexture(std::shared_ptr<Texture> texture) {
  Ref<Sprite> sprite = make<Sprite>();
  sprite->setTexture(std::move(texture));
  return sprite;
}

bool Sprite::setImageName(const std::string& name) {
  imageName = name;
  if (!resolver()) {
    ENGINE_LOG_WARN("Sprite: no image resolver installed for %s", name.c_str());
    return false;
  }
  return resolver()(*this, name);
}

void Sprite::setTexture(std::shared_ptr<Texture> t) {
  // Measured before the move below, which leaves t null.
  Rect whole = t ? Rect(0, 0, t->size().width, t->size().height) : Rect();
  setTexture(std::move(t), whole, false);
}

void Sprite::setTexture(std::shared_ptr<Texture> t, const Rect& rect, bool rotated) {
  texture = std::move(t);
  textureRect = rect;
  rectRotated = rotated;
  // Width and height swap for a rotated rectangle: one stored as 30 by 50 shows as 50 by 30.
  setContentSize(rotated ? Size(rect.size.height, rect.size.width) : rect.size);
}

void Sprite::draw(Renderer& renderer, const DrawContext& context) {
  if (!texture) return;
  Quad quad;
  quad.transform = context.transform;
  quad.size = getContentSize();
  quad.texture = texture.get();
  quad.source = textureRect;
  quad.sourceRotated = rectRotated;
  quad.flippedX = flippedX;
  quad.flippedY = flippedY;
  quad.color = Color4B{context.color.r, context.color.g, context.color.b, context.opacity};
  quad.blend = blend;
  quad.grey = grey;
  renderer.drawQuad(quad);
}

}  // namespace engine
