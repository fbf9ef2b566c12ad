/*
 * Renders the content nodes into an offscreen target, then draws that target as a single quad
 * under the node's own transform, colour and opacity. The target is made on the first draw, not in
 * the constructor, and made again when a different renderer draws the node.
 */
#include "engine/scene/RenderTexture.h"

#include <algorithm>

#include "engine/core/Logger.h"

namespace engine {

namespace {
constexpr int kMaxSide = 8192;
}

// A side of 9000 becomes 8192 and a negative one 0, which draw skips. The content size uses the
// clamped values, so the quad matches the target's pixels.
RenderTexture::RenderTexture(int w, int h) : width(std::clamp(w, 0, kMaxSide)), height(std::clamp(h, 0, kMaxSide)) {
  setAnchorPoint(Vec2(0, 0));
  setContentSize(Size(static_cast<float>(width), static_cast<float>(height)));
}

void RenderTexture::addContent(Node* node) {
  // A node listed twice would be drawn twice into the target.
  if (!node || std::find(content.begin(), content.end(), node) != content.end()) return;
  content.emplace_back(node);
}

void RenderTexture::removeContent(Node* node) {
  content.erase(std::remove(content.begin(), content.end(), node), content.end());
}

void RenderTexture::draw(Renderer& renderer, const DrawContext& context) {
  if (width <= 0 || height <= 0) return;
  if (!texture || madeBy != &renderer) {
    // After a failure the same renderer is not asked again, which keeps the error from being
    // logged every frame.
    if (failed && madeBy == &renderer) return;
    madeBy = &renderer;
    texture = renderer.createRenderTarget(width, height);
    failed = !texture;
    if (failed) {
      ENGINE_LOG_ERROR("RenderTexture: no %dx%d target could be made; it is not drawn", width, height);
      return;
    }
  }
  if (!renderer.beginTarget(*texture, clearColor)) {
    // Targets do not nest; a target inside another one's content shows its last picture.
    ENGINE_LOG_WARN("RenderTexture: a target is already open; drawn without redrawing");
  } else {
    DrawContext inside;  // target space: no transform, full opacity, white
    auto drawing = content;  // a content node's draw may change the list
    for (const Ref<Node>& node : drawing) node->visit(renderer, inside);
    renderer.endTarget();
  }
  Quad quad;
  quad.transform = context.transform;
  quad.size = getContentSize();
  quad.texture = texture.get();
  quad.source = Rect(0, 0, static_cast<float>(width), static_cast<float>(height));
  quad.color = Color4B{context.color.r, context.color.g, context.color.b, context.opacity};
  quad.blend = blend;
  renderer.drawQuad(quad);
}

}  // namespace engine
