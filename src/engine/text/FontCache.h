// The fonts of the program, opened once per (file, size, outline) and shared. Font names are resource
// paths ("font/huakang.ttf") looked up through the search paths. An empty name is the default font.
// A name that names no readable font file (a system font name such as "Arial", a missing file) falls
// back to the default font, with one console line per name, so a text is always measured and drawn
// with a real font.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <tuple>

#include "engine/text/Font.h"

namespace engine {

class FontCache {
 public:
  static FontCache& shared();

  // nullptr only when neither the named font nor the default font can be opened.
  std::shared_ptr<Font> get(const std::string& name, int size, int outline = 0);
  void setDefaultFontName(std::string name) { defaultName = std::move(name); }
  const std::string& getDefaultFontName() const { return defaultName; }
  // Closes every font (fonts still held by someone stay open until they are dropped).
  void clear();
  std::size_t size() const { return fonts.size(); }

 private:
  FontCache();
  std::shared_ptr<Font> openResolved(const std::string& name, int size, int outline);

  std::string defaultName = "font/huakang.ttf";
  std::map<std::tuple<std::string, int, int>, std::shared_ptr<Font>> fonts;
  std::map<std::string, std::string> resolved;  // font name -> full path ("" when not found)
  bool ttfReady = false;
};

}  // namespace engine
