// Build-time exporter of layout files: reads a readable JSON layout source, checks it exactly as the
// client will (a source the client would refuse fails the build instead of failing on screen), and
// writes the binary layout file the screens load.
//
//   layout_export <source.layout.json> <output.csb> [resource folder]
//
// The resource folder (the source res/) lets the check find the particle files a layout names.
#include <cstdio>
#include <string>
#include <string_view>

#include "engine/core/Files.h"
#include "engine/core/Logger.h"
#include "engine/core/ReleasePool.h"
#include "engine/layout/LayoutFile.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/scene/Sprite.h"

int main(int argc, char** argv) {
  if (argc < 3 || argc > 4) {
    std::fprintf(stderr, "usage: %s <source.layout.json> <output.csb> [resource folder]\n", argv[0]);
    return 2;
  }
  const std::string source = argv[1];
  const std::string output = argv[2];
  engine::Files& files = engine::Files::shared();
  if (argc == 4) files.setSearchPaths({std::string(argv[3]) + "/"});
  // Images are the client's business at run time; the check is about the document.
  engine::Sprite::setResolver([](engine::Sprite&, const std::string&) { return true; });
  // Only the loader's own remarks matter here (fonts and images are placed later in the build); an
  // unknown kind in a source is a typo, so it fails the export.
  bool unknownKind = false;
  engine::Logger::setSink([&](engine::LogLevel, std::string_view line) {
    if (line.find("LayoutLoader:") == std::string_view::npos) return;
    if (line.find("unknown node kind") != std::string_view::npos) unknownKind = true;
    std::fprintf(stderr, "layout_export: %.*s\n", static_cast<int>(line.size()), line.data());
  });

  std::optional<std::string> text = files.readFile(source);
  if (!text) {
    std::fprintf(stderr, "layout_export: cannot read %s\n", source.c_str());
    return 1;
  }
  std::string error;
  std::optional<nlohmann::json> document = engine::LayoutFile::parseText(*text, &error);
  if (!document) {
    std::fprintf(stderr, "layout_export: %s: %s\n", source.c_str(), error.c_str());
    return 1;
  }
  if (!engine::LayoutLoader::build(*document, &error)) {
    std::fprintf(stderr, "layout_export: %s: %s\n", source.c_str(), error.c_str());
    return 1;
  }
  if (unknownKind) {
    std::fprintf(stderr, "layout_export: %s: uses a node kind the client does not know\n", source.c_str());
    return 1;
  }
  engine::ReleasePool::drain();
  std::string bytes = engine::LayoutFile::encode(*document);
  if (!engine::LayoutFile::decode(bytes, &error)) {
    std::fprintf(stderr, "layout_export: %s: the binary form would be refused: %s\n", source.c_str(), error.c_str());
    return 1;
  }
  std::string folder = output.substr(0, output.find_last_of('/') == std::string::npos ? 0 : output.find_last_of('/'));
  if (!folder.empty()) files.createDirectory(folder);
  if (!files.writeFile(output, bytes, &error)) {
    std::fprintf(stderr, "layout_export: cannot write %s: %s\n", output.c_str(), error.c_str());
    return 1;
  }
  return 0;
}
