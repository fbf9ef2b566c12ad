/*
 * Draws a single quad of the layer's content size, in the colour and opacity inherited down the
 * tree.
 */
#include "engine/scene/LayerColor.h"

namespace engine {

LayerColor::LayerColor(Color4B c) {
  setColor(Color3B{c.r, c.g, c.b});
  setOpacity(c.a);
}

LayerColor::LayerColor(Color4B c, float width, float height) : LayerColor(c) {
  // Replaces the full-screen size that the delegated constructor has set through Layer.
  setContentSize(Size(width, height));
}

void LayerColor::draw(Renderer& renderer, const DrawContext& context) {
  // Other blend modes are submitted even at opacity 0.
  if (context.opacity == 0 && blend == BlendMode::Normal) return;  // fully transparent: nothing to see
  Quad quad;
  quad.transform = context.transform;
  quad.size = getContentSize();
  quad.color = Color4B{context.color.r, context.color.g, context.color.b, context.opacity};
  quad.blend = blend;
  renderer.drawQuad(quad);
}

}  // namespace engine
