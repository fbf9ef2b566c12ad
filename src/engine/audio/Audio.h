// Background music and sound effects. Without an audio device (the dummy driver of headless runs, or
// a device that cannot be opened) everything stays silent but behaves the same, and what would have
// been played is recorded, so tests can see it.
#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <vector>

namespace engine {

class Audio {
 public:
  struct Played {
    enum class Kind { Music, Effect } kind;
    std::string path;  // as the caller named it
    bool loop = false;
  };

  static Audio& shared();
  ~Audio();

  // Opens the device on first use. True when sound is really heard.
  bool init();
  bool isSilent();

  // Plays a file found through the search paths, replacing the music that plays. False when the file
  // cannot be found or read (nothing changes then).
  bool playBackgroundMusic(const std::string& path, bool loop = true);
  void stopBackgroundMusic();
  bool isBackgroundMusicPlaying();
  // Plays one effect over whatever plays. False when the file cannot be found or read.
  bool playEffect(const std::string& path);
  void stopAllEffects();

  // What was played, oldest first; the newest kHistoryLimit entries are kept.
  static constexpr std::size_t kHistoryLimit = 256;
  const std::vector<Played>& history() const { return played; }
  void clearHistory() { played.clear(); }

  // Closes the device and frees every loaded sound.
  void shutdown();

 private:
  Audio() = default;
  // The file for `path` through the search paths (opening the device first); empty when missing.
  std::string resolve(const std::string& path);
  void record(Played::Kind kind, const std::string& path, bool loop);

  bool initialised = false;
  bool silent = true;
  bool ownsSubsystem = false;
  void* music = nullptr;                 // the music now loaded
  bool musicPlaying = false;             // for the silent mode, where nothing really plays
  std::map<std::string, void*> effects;  // loaded effects by resolved path
  std::vector<Played> played;
};

}  // namespace engine
