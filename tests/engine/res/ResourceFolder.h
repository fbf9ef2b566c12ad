// A throw-away resource folder for tests: made in the temporary folder, put in front of the search
// paths, removed with everything in it afterwards. Images are written as real PNG files.
#pragma once

#include <SDL.h>
#include <SDL_image.h>
#include <stdlib.h>

#include <string>
#include <vector>

#include "engine/core/Files.h"

namespace engine::fixtures {

class ResourceFolder {
 public:
  ResourceFolder() {
    char name[] = "/tmp/widget-res-XXXXXX";
    if (mkdtemp(name)) folder = name;
    saved = Files::shared().searchPaths();
    Files::shared().addSearchPath(folder + "/", true);
  }
  ~ResourceFolder() {
    Files::shared().setSearchPaths(saved);
    if (!folder.empty()) Files::shared().removeDirectory(folder);
  }
  ResourceFolder(const ResourceFolder&) = delete;
  ResourceFolder& operator=(const ResourceFolder&) = delete;

  const std::string& path() const { return folder; }

  bool writeText(const std::string& relative, const std::string& text) const {
    std::string full = folder + "/" + relative;
    Files::shared().createDirectory(full.substr(0, full.find_last_of('/')));
    return Files::shared().writeFile(full, text);
  }

  // A w by h PNG of one colour.
  bool writeImage(const std::string& relative, int w, int h) const {
    std::string full = folder + "/" + relative;
    Files::shared().createDirectory(full.substr(0, full.find_last_of('/')));
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) return false;
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 200, 100, 50, 255));
    bool ok = IMG_SavePNG(s, full.c_str()) == 0;
    SDL_FreeSurface(s);
    return ok;
  }

 private:
  std::string folder;
  std::vector<std::string> saved;
};

}  // namespace engine::fixtures
