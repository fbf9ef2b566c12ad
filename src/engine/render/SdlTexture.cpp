#include "engine/render/SdlTexture.h"

#include <SDL.h>

namespace engine {

SdlTexture::SdlTexture(SDL_Texture* handle, int width, int height, bool isTarget, std::weak_ptr<void> rendererAlive)
    : Texture(width, height), sdl(handle), target(isTarget), alive(std::move(rendererAlive)) {}

SdlTexture::~SdlTexture() {
  if (sdl && !alive.expired()) SDL_DestroyTexture(sdl);
}

}  // namespace engine
