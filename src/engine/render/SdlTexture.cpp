/*
 * Numbers textures as they are constructed and ties each handle's release to its renderer's
 * lifetime.
 */
#include "engine/render/SdlTexture.h"

#include <SDL.h>

namespace engine {

namespace {
// Starts at 1, so a FrameCommand's default serial of 0 matches no texture.
std::uint64_t nextSerial = 1;
}  // namespace

SdlTexture::SdlTexture(SDL_Texture* handle, int width, int height, bool isTarget,
                       std::weak_ptr<void> rendererAlive, int padding)
    : Texture(width, height), sdl(handle), target(isTarget), pad(padding), id(nextSerial++), alive(std::move(rendererAlive)) {}

SdlTexture::~SdlTexture() {
  if (sdl && !alive.expired()) SDL_DestroyTexture(sdl);
}

}  // namespace engine
