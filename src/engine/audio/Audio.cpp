/*
 * Plays music and effects through SDL_mixer, or only keeps the books when there is no usable
 * device. Both play calls first resolve the path, which also opens the device, then load and start
 * the sound unless silent, and finally record it. The silent flag steers every later step, and
 * loaded effects stay cached until shutdown.
 */
#include "engine/audio/Audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cstdlib>
#include <cstring>

#include "engine/core/Files.h"
#include "engine/core/Logger.h"

namespace engine {

Audio& Audio::shared() {
  static Audio instance;
  return instance;
}

Audio::~Audio() {
  shutdown();
}

bool Audio::init() {
  // One attempt counts even if it failed: a missing device is not tried again until shutdown
  // clears the flag.
  if (initialised) return !silent;
  initialised = true;
  // Silent until the device is open, so every early return below leaves the silent mode in force.
  silent = true;
  const char* driver = std::getenv("SDL_AUDIODRIVER");
  if (driver && std::strcmp(driver, "dummy") == 0) {
    ENGINE_LOG_INFO("audio: no device (dummy driver), silent");
    return false;
  }
  if (!SDL_WasInit(SDL_INIT_AUDIO)) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      ENGINE_LOG_WARN("audio: no device (%s), silent", SDL_GetError());
      return false;
    }
    // Remembered so that only a subsystem started here is shut down here; one that was already
    // running is left alone.
    ownsSubsystem = true;
  }
  Mix_Init(MIX_INIT_OGG | MIX_INIT_MP3);
  if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 2048) != 0) {
    ENGINE_LOG_WARN("audio: device cannot be opened (%s), silent", Mix_GetError());
    Mix_Quit();
    if (ownsSubsystem) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    ownsSubsystem = false;
    return false;
  }
  Mix_AllocateChannels(16);
  silent = false;
  return true;
}

bool Audio::isSilent() {
  init();
  return silent;
}

std::string Audio::resolve(const std::string& path) {
  // Callers read silent right after this call, so it must be settled here.
  init();
  std::string full = Files::shared().fullPathFor(path);
  if (full.empty()) ENGINE_LOG_WARN("audio: can't find file: %s", path.c_str());
  return full;
}

void Audio::record(Played::Kind kind, const std::string& path, bool loop) {
  if (played.size() >= kHistoryLimit) played.erase(played.begin());
  played.push_back({kind, path, loop});
}

bool Audio::playBackgroundMusic(const std::string& path, bool loop) {
  std::string full = resolve(path);
  if (full.empty()) return false;
  if (!silent) {
    // The new file is loaded before the old music stops, so a failed load leaves the current music
    // playing.
    Mix_Music* next = Mix_LoadMUS(full.c_str());
    if (!next) {
      ENGINE_LOG_WARN("audio: cannot load %s: %s", path.c_str(), Mix_GetError());
      return false;
    }
    stopBackgroundMusic();
    music = next;
    // For SDL_mixer -1 repeats without end and 1 plays once.
    Mix_PlayMusic(next, loop ? -1 : 1);
  }
  musicPlaying = true;
  record(Played::Kind::Music, path, loop);
  return true;
}

void Audio::stopBackgroundMusic() {
  musicPlaying = false;
  if (silent) return;
  Mix_HaltMusic();
  if (music) Mix_FreeMusic(static_cast<Mix_Music*>(music));
  music = nullptr;
}

bool Audio::isBackgroundMusicPlaying() {
  if (!initialised || silent) return musicPlaying;
  return Mix_PlayingMusic() != 0;
}

bool Audio::playEffect(const std::string& path) {
  std::string full = resolve(path);
  if (full.empty()) return false;
  if (!silent) {
    // The key is the resolved path, so two names for the same resolved file share one chunk.
    auto it = effects.find(full);
    if (it == effects.end()) {
      Mix_Chunk* chunk = Mix_LoadWAV(full.c_str());
      if (!chunk) {
        ENGINE_LOG_WARN("audio: cannot load %s: %s", path.c_str(), Mix_GetError());
        return false;
      }
      it = effects.emplace(full, chunk).first;
    }
    // Every channel busy: the effect is skipped, which is no failure of the caller's.
    Mix_PlayChannel(-1, static_cast<Mix_Chunk*>(it->second), 0);
  }
  record(Played::Kind::Effect, path, false);
  return true;
}

void Audio::stopAllEffects() {
  if (!silent) Mix_HaltChannel(-1);
}

void Audio::shutdown() {
  if (!initialised) return;
  if (!silent) {
    stopBackgroundMusic();
    // Channels must stop before their chunks are freed, and the chunks go before the device
    // closes.
    Mix_HaltChannel(-1);
    for (auto& [path, chunk] : effects) Mix_FreeChunk(static_cast<Mix_Chunk*>(chunk));
    effects.clear();
    Mix_CloseAudio();
    Mix_Quit();
    if (ownsSubsystem) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
  ownsSubsystem = false;
  initialised = false;
  silent = true;
  musicPlaying = false;
}

}  // namespace engine
