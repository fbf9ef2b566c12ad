// A node that shows a picture drawn into a texture of its own: each frame the target is cleared to
// the clear colour, its content nodes are drawn into it in order (one design unit is one pixel, the
// origin at the target's bottom left), and then the target is drawn as the node's image.
//
// With blend modes this makes cut-outs: the tutorial's mask is a target cleared to a dark colour
// with a sprite drawn into it in the Erase mode where the hole goes, so the screen shows through the
// hole and nowhere else.
//
// Content nodes are kept alive by the target but are not its children: they are not drawn on screen
// by themselves, take no touches, and their timers and actions wait. The node's anchor is its bottom
// left corner, so a target at (0, 0) of the size of the screen covers the screen.
#pragma once

#include <memory>
#include <vector>

#include "engine/render/Renderer.h"
#include "engine/scene/Node.h"

namespace engine {

class RenderTexture : public Node {
 public:
  RenderTexture(int width, int height);
  static Ref<RenderTexture> create(int width, int height) { return make<RenderTexture>(width, height); }

  void setClearColor(Color4B c) { clearColor = c; }
  Color4B getClearColor() const { return clearColor; }
  // How the finished picture is laid over what lies beneath.
  void setBlendMode(BlendMode mode) { blend = mode; }
  BlendMode getBlendMode() const { return blend; }

  void addContent(Node* node);
  void removeContent(Node* node);
  void removeAllContent() { content.clear(); }
  const std::vector<Ref<Node>>& getContent() const { return content; }

  int getPixelWidth() const { return width; }
  int getPixelHeight() const { return height; }
  // The target, once it has been drawn (nullptr before, or when the backend could not make one).
  const std::shared_ptr<Texture>& getTexture() const { return texture; }

  void draw(Renderer& renderer, const DrawContext& context) override;

 private:
  int width;
  int height;
  Color4B clearColor{0, 0, 0, 0};
  BlendMode blend = BlendMode::Normal;
  std::vector<Ref<Node>> content;
  std::shared_ptr<Texture> texture;
  Renderer* madeBy = nullptr;  // a texture belongs to the backend that made it
  bool failed = false;
};

}  // namespace engine
