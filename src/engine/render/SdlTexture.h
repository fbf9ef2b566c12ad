// A texture that lives on an SDL renderer. It is destroyed with its last owner; a texture that
// outlives its renderer only forgets its handle, because destroying the renderer already freed it.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/render/Renderer.h"

struct SDL_Texture;

namespace engine {

class SdlTexture : public Texture {
 public:
  // Takes ownership of `handle`. `rendererAlive` expires when the renderer that made it is gone.
  // `padding` extra columns and rows may follow the image in the SDL texture (see SdlRenderer).
  SdlTexture(SDL_Texture* handle, int width, int height, bool isTarget, std::weak_ptr<void> rendererAlive,
             int padding = 0);
  ~SdlTexture() override;
  SdlTexture(const SdlTexture&) = delete;
  SdlTexture& operator=(const SdlTexture&) = delete;

  SDL_Texture* handle() const { return sdl; }
  bool isRenderTarget() const { return target; }
  int padding() const { return pad; }
  // A number no other texture of this run has, and how often the content was drawn anew (render
  // targets only): together they tell whether a frame would show the same picture.
  std::uint64_t serial() const { return id; }
  std::uint64_t contentVersion() const { return version; }
  void contentChanged() { ++version; }

  // The grey copy used by the grey filter, made on first use. A render target's content changes, so
  // its copy is dropped whenever something is drawn into it.
  const std::shared_ptr<SdlTexture>& greyCopy() const { return grey; }
  void setGreyCopy(std::shared_ptr<SdlTexture> copy) { grey = std::move(copy); }

 private:
  SDL_Texture* sdl;
  bool target;
  int pad;
  std::uint64_t id;
  std::uint64_t version = 0;
  std::weak_ptr<void> alive;
  std::shared_ptr<SdlTexture> grey;
};

}  // namespace engine
