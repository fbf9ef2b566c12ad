// Marked-up texts come from the server and from other players: the list renderer's line reader, the
// intro dialogue's run reader and wrap, and the colour values must take any bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "app/common/RichLabel.h"
#include "app/common/richColor.h"
#include "app/common/richText.h"
#include "engine/core/Logger.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool quiet = [] {
    engine::Logger::setLevel(engine::LogLevel::Error);
    return true;
  }();
  (void)quiet;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  for (std::string_view line : richText::splitLines(text)) {
    for (const richText::block& b : richText::parseLine(line)) {
      if (b.name == "color") richColor(b.value);
      if (b.name == "image" && b.value == "png") richText::resourceImagePath(b.text);
    }
  }
  const auto runs = RichLabel::parse(text);
  const auto pieces =
      RichLabel::wrap(runs, 10, [](std::string_view ch) { return 0.5 + static_cast<double>(ch.size()); });
  std::size_t total = 0;
  for (const auto& p : pieces) total += p.text.size();
  std::size_t inRuns = 0;
  for (const auto& r : runs) inRuns += r.text.size();
  // The wrap neither loses nor invents text.
  if (total != inRuns) std::abort();
  return 0;
}
