// The tunes the screens play are among the resources and are sound the audio layer can decode.
#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/core/Files.h"

namespace {

TEST(Tunes, EveryTuneTheScreensPlayIsThereAndDecodes) {
  for (const char* name : {"music/loginmusic.mp3", "music/bjmusic.mp3", "music/button.mp3"}) {
    const std::string path = engine::Files::shared().fullPathFor(name);
    ASSERT_FALSE(path.empty()) << name;
    SDL_AudioSpec spec;
    Uint8* samples = nullptr;
    Uint32 bytes = 0;
    ASSERT_NE(SDL_LoadWAV(path.c_str(), &spec, &samples, &bytes), nullptr) << name << ": " << SDL_GetError();
    EXPECT_GT(bytes, 0u) << name;
    EXPECT_GT(spec.freq, 0) << name;
    SDL_FreeWAV(samples);
  }
}

}  // namespace
