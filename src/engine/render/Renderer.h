// The drawing interface of the engine. Nodes draw through it and never touch a window or a graphics
// library themselves; the window backend and the headless backend implement it.
//
// Coordinates given to a renderer are world (design) units, origin bottom left, y up. The frame's
// viewport tells the backend how design units map to window pixels; while drawing into a render
// target, one design unit is one pixel of the target, origin at its bottom left.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Geometry.h"

namespace engine {

// An image the backend can draw. Backends derive their own kind; width and height are in pixels.
class Texture {
 public:
  Texture(int w, int h) : widthPx(w), heightPx(h) {}
  virtual ~Texture() = default;
  int width() const { return widthPx; }
  int height() const { return heightPx; }
  Size size() const { return {static_cast<float>(widthPx), static_cast<float>(heightPx)}; }

 private:
  int widthPx;
  int heightPx;
};

enum class BlendMode {
  Normal,    // source over destination, by source alpha
  Additive,  // adds the source colour scaled by its alpha (glows, particles)
  Erase,     // keeps the destination's colour and lowers its alpha by the source's alpha: cuts holes
             // into a render target (the tutorial mask is a dark target with the target widget cut out)
  Replace,   // writes colour and alpha as they are, without blending
};

// One quad: the rectangle (0,0)-(size) in the node's own space, placed by `transform`.
//
// Texture mapping: the quad's bottom-left corner shows the bottom-left pixel of `source` (whose
// coordinates count from the texture's top left, so that is (source.x, source.y + source.height)).
// With `sourceRotated` the image is stored turned 90 degrees clockwise: the quad's bottom-left corner
// shows the stored rectangle's top-left pixel and the quad's top-left corner its top-right one.
// Flips mirror the image as shown, after that.
struct Quad {
  AffineTransform transform;
  Size size;
  Texture* texture = nullptr;  // nullptr draws a solid quad of `color`
  Rect source;                 // pixels of the texture, origin at the texture's top left
  bool sourceRotated = false;  // the source is stored turned 90 degrees clockwise in the sheet
  bool flippedX = false;
  bool flippedY = false;
  Color4B color;  // tint (multiplied with the texture) and opacity
  BlendMode blend = BlendMode::Normal;
  bool grey = false;  // draw in shades of grey (a greyed-out, locked look)
};

// How the design space lands in the window for one frame.
struct Viewport {
  int windowWidth = 0;
  int windowHeight = 0;
  float scale = 1;                     // window pixels per design unit
  Vec2 offset;                         // window pixels left free at the left and bottom
  Size visibleSize;                    // the design area shown
  Vec2 designToWindow(Vec2 p) const {  // window pixels, origin top left
    return {offset.x + p.x * scale, windowHeight - (offset.y + p.y * scale)};
  }
  Vec2 windowToDesign(Vec2 w) const {
    return {(w.x - offset.x) / scale, (windowHeight - w.y - offset.y) / scale};
  }
};

class Renderer {
 public:
  virtual ~Renderer() = default;

  // Textures. Both give nullptr (and log) when the image cannot be made. Pixels are RGBA, 8 bits per
  // channel, rows from the top.
  virtual std::shared_ptr<Texture> createTextureFromFile(const std::string& path) = 0;
  virtual std::shared_ptr<Texture> createTextureFromPixels(int width, int height,
                                                           const std::uint8_t* rgba) = 0;
  // A texture that can be drawn into, cleared to transparent.
  virtual std::shared_ptr<Texture> createRenderTarget(int width, int height) = 0;

  virtual void beginFrame(const Viewport& viewport, Color4B clear) = 0;
  virtual void endFrame() = 0;

  virtual void drawQuad(const Quad& quad) = 0;

  // Clipping to a rectangle in world space. Nested clips intersect; each push needs its pop.
  void pushClip(const Rect& worldRect) {
    Rect r = clips.empty() ? worldRect : clips.back().intersection(worldRect);
    clips.push_back(r);
    applyClip(r);
  }
  void popClip() {
    if (clips.empty()) return;
    clips.pop_back();
    applyClip(clips.empty() ? std::nullopt : std::optional<Rect>(clips.back()));
  }
  std::size_t clipDepth() const { return clips.size(); }

  // Drawing into a render target instead of the frame. Targets do not nest: begin while a target is
  // open returns false. Clips of the frame do not apply inside a target.
  virtual bool beginTarget(Texture& target, Color4B clear) = 0;
  virtual void endTarget() = 0;

 protected:
  // The clip in force from now on, or none.
  virtual void applyClip(const std::optional<Rect>& worldRect) = 0;
  // Backends call this at the start of a frame so a clip left open by a failed draw cannot leak.
  void resetClips() { clips.clear(); }

 private:
  std::vector<Rect> clips;
};

}  // namespace engine
