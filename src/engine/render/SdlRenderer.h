// Drawing through an SDL renderer: textured and solid quads under any affine transform (as two
// triangles, so rotation, skew and flips all work), tint and opacity per vertex, the four blend modes,
// the grey filter, rectangular clips and render targets.
//
// Design space has its origin at the bottom left with y up; SDL's pixels start at the top left with y
// down. A frame maps design units to window pixels through the director's viewport; inside a render
// target one unit is one pixel of the target, origin at its bottom left.
//
// SDL's software renderer stretches a triangle's texture rectangle over one pixel less than it spans,
// so the last column and row of an image would all but vanish and every column in between would
// shift. On that renderer each texture is stored with one extra column and row (copies of the edge),
// and quads address one pixel more; other renderers store images as they are.
//
// Image files are loaded once per path for as long as anything holds the texture: asking again for a
// path whose texture is alive gives the same texture, without reading the file. The renderer does not
// keep textures alive itself (the image resolver decides what stays loaded), so every texture is
// freed with its last reference. Textures made from pixels (text) are made anew on each call; their
// owner keeps them while the text is unchanged.
//
// A still window costs nothing to draw: with `setSkipUnchangedFrames(true)` (the window turns it on) a
// frame drawn on the window is first kept as a list of quads with their clips, and drawn only when it
// differs from the previous frame's list (a node moved, an action or a timer changed something, a text
// or an image changed, a render target was drawn anew) or after `invalidateFrame()`. An unchanged frame
// draws nothing and the window goes on showing the last one. Frames drawn into a frame target
// (screenshots) and render targets are always drawn at once. On the software renderer, whose window
// keeps its pixels between frames, a frame that differs from the previous one only in a few quads is
// drawn only within the rectangle those quads cover, then and now.
//
// When the design area does not fill the window (a letterboxed viewport), nothing is drawn outside it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/Renderer.h"
#include "engine/render/SdlTexture.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Rect;
struct SDL_FRect;

namespace engine {

class SdlRenderer : public Renderer {
 public:
  // Takes ownership of `renderer`.
  explicit SdlRenderer(SDL_Renderer* renderer);
  ~SdlRenderer() override;
  SdlRenderer(const SdlRenderer&) = delete;
  SdlRenderer& operator=(const SdlRenderer&) = delete;

  SDL_Renderer* handle() const { return sdl; }
  bool isSoftware() const { return software; }

  std::shared_ptr<Texture> createTextureFromFile(const std::string& path) override;
  std::shared_ptr<Texture> createTextureFromPixels(int width, int height, const std::uint8_t* rgba) override;
  std::shared_ptr<Texture> createRenderTarget(int width, int height) override;

  void beginFrame(const Viewport& viewport, Color4B clear) override;
  void endFrame() override;
  void drawQuad(const Quad& quad) override;
  bool beginTarget(Texture& target, Color4B clear) override;
  void endTarget() override;

  // File textures alive now, and whether the one of `path` is among them.
  std::size_t cachedTextureCount();
  bool isTextureCached(const std::string& path) const;

  // Frames are drawn into `target` (a render target of this renderer) instead of the window until it
  // is set back to nullptr. Screenshots use it, so a picture goes through exactly the window's path.
  void setFrameTarget(std::shared_ptr<Texture> target);
  // The pixels of a render target, RGBA rows from the top. Empty when it cannot be read.
  std::vector<std::uint8_t> readPixels(Texture& target);

  void setSkipUnchangedFrames(bool on);
  // The last frame was found unchanged and not drawn; the window need not be shown anew.
  bool lastFrameSkipped() const { return skipped; }
  std::size_t skippedFrameCount() const { return skippedFrames; }
  std::size_t partlyDrawnFrameCount() const { return partlyDrawnFrames; }
  // The next frame is drawn whatever it holds (the window was uncovered or resized).
  void invalidateFrame() { previousValid = false; }

  // Quads handed to SDL since construction (quads that were clipped away or invisible not counted).
  std::size_t drawCallCount() const { return drawCalls; }

 protected:
  void applyClip(const std::optional<Rect>& worldRect) override;

 private:
  // One quad of a kept frame, with what decides its look: the texture's identity and content version
  // and the clip in force.
  struct FrameCommand {
    Quad quad;
    std::uint64_t textureSerial = 0;
    std::uint64_t textureVersion = 0;
    bool clipped = false;
    int clip[4] = {0, 0, 0, 0};
    int box[4] = {0, 0, 0, 0};  // the pixels it may touch: left, top, right, bottom
    // Drawn pixel for pixel (a solid rectangle, an unscaled upright image at whole pixels): a clip
    // through it leaves the rest as it would be. SDL's software renderer samples scaled and turned
    // images differently when they are clipped, so those are redrawn whole or not at all.
    bool exact = false;
    // On the software renderer an upright quad lands on whole pixels: it is told apart by the pixels
    // it covers and its mirroring, not by the exact numbers of its transform.
    bool onPixels = false;
    int pixelRect[4] = {0, 0, 0, 0};
    bool mirrorX = false, mirrorY = false;
  };
  // The window pixels a quad covers: left, top, right, bottom (not rounded).
  void pixelBox(const Quad& quad, float* box) const;
  static bool sameCommand(const FrameCommand& a, const FrameCommand& b);
  // Whether this frame has the previous one's viewport and clear colour.
  bool sameSettingsAsPrevious() const;
  bool sameAsPrevious() const;
  void drawNow(const Quad& quad);
  // Draws the kept frame; with `damage` (left, top, right, bottom) only that part of the window,
  // which otherwise still shows the previous frame.
  void replayFrame(const int* damage = nullptr);
  // The part of the window where this frame differs from the previous one; false when that is the
  // whole frame or cannot be told.
  bool damagedArea(int* damage) const;

  SdlTexture* ownTexture(Texture* texture) const;
  Vec2 toPixels(Vec2 world) const;
  // What is drawn on now: the open render target, else the frame target, else the window (nullptr).
  SDL_Texture* surface() const;
  void selectSurface();
  void setClipRect();
  bool clipIsEmpty() const;
  // Hands the quad to SDL; `shift` is taken off every pixel position (drawing into a part of a surface).
  bool submit(const Quad& quad, SdlTexture* texture, int blendMode, Vec2 shift);
  bool submitUpright(const Quad& quad, SdlTexture* texture, int blendMode, Vec2 shift);
  bool submitTurned(const Quad& quad, SdlTexture* texture, int blendMode, Vec2 shift);
  bool copyTexture(const Quad& quad, SdlTexture* texture, int blendMode, const SDL_Rect& src,
                   const SDL_FRect& dst, double angle, int flip);
  void eraseOnCpu(const Quad& quad, SdlTexture* texture);
  SdlTexture* greyOf(SdlTexture* texture);
  std::vector<std::uint8_t> readTexture(SDL_Texture* texture, int width, int height);
  std::shared_ptr<SdlTexture> makeTexture(int width, int height, const std::uint8_t* rgba, int pitch);

  SDL_Renderer* sdl;
  bool software = false;
  int pad = 0;                 // extra columns and rows stored after each image (1 on the software renderer)
  int eraseMode = 0;           // the composed blend mode that erases, or 0 when the renderer cannot do it
  std::shared_ptr<int> alive;  // textures watch it so none is destroyed after the renderer
  std::unordered_map<std::string, std::weak_ptr<Texture>> fileTextures;
  std::size_t lastPrunedSize = 0;

  Viewport frameViewport;
  std::shared_ptr<Texture> frameTarget;
  SdlTexture* target = nullptr;  // the open render target, if any
  // The clip in force, in pixels of the surface drawn on; `clipped` says whether there is one.
  bool clipped = false;
  int clipX = 0, clipY = 0, clipW = 0, clipH = 0;
  // The frame's clip, put back when a render target ends.
  bool frameClipped = false;
  int frameClip[4] = {0, 0, 0, 0};
  std::size_t drawCalls = 0;

  // Letterbox: the frame's visible area in window pixels, outside which nothing is drawn.
  bool bounded = false;
  int bounds[4] = {0, 0, 0, 0};
  // Whether the bounds are applied to the quad being drawn: only to those that cross them, since SDL's
  // software renderer places the parts of a scaled image a pixel differently when it is clipped.
  bool boundsApplied = true;
  void applyBoundsFor(const Quad& quad);

  // Kept frames (see setSkipUnchangedFrames).
  bool skipUnchanged = false;
  bool keeping = false;  // the frame being drawn is kept, not drawn yet
  bool skipped = false;
  bool previousValid = false;
  std::vector<FrameCommand> commands, previous;
  Viewport previousViewport;
  Color4B frameClear, previousClear;
  std::size_t skippedFrames = 0;
  std::size_t partlyDrawnFrames = 0;
};

}  // namespace engine
