// Sprite sheets arrive with resource updates; their reader must refuse anything malformed without
// crashing or reading out of bounds.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/res/SpriteSheet.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  std::string error;
  auto sheet = engine::SpriteSheet::parse(text, "png_resource/fuzz.plist", &error);
  if (sheet)
    for (const auto& frame : sheet->frames)
      if (frame.rect.size.width <= 0 || frame.rect.size.height <= 0) __builtin_trap();
  return 0;
}
