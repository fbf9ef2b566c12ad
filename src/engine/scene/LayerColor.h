// A layer filled with one colour: dark masks behind popups, touch blockers, fades.
#pragma once

#include "engine/render/Renderer.h"
#include "engine/scene/Layer.h"

namespace engine {

class LayerColor : public Layer {
 public:
  // The colour's alpha becomes the layer's opacity. Without a size the layer covers the screen.
  explicit LayerColor(Color4B color = Color4B{0, 0, 0, 0});
  LayerColor(Color4B color, float width, float height);
  static Ref<LayerColor> create(Color4B color = Color4B{0, 0, 0, 0}) { return make<LayerColor>(color); }
  static Ref<LayerColor> create(Color4B color, float width, float height) {
    return make<LayerColor>(color, width, height);
  }

  BlendMode getBlendMode() const { return blend; }
  void setBlendMode(BlendMode mode) { blend = mode; }

  void draw(Renderer& renderer, const DrawContext& context) override;

 private:
  BlendMode blend = BlendMode::Normal;
};

}  // namespace engine
