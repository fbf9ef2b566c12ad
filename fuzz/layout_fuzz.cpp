// Layout files come from the update server: any bytes must give a tree or a refusal, never a crash,
// a hang or unbounded memory. A tree that was built also gets its timeline played a little.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/core/Logger.h"
#include "engine/core/ReleasePool.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/layout/Timeline.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static bool quiet = [] {
    engine::Logger::setSink([](engine::LogLevel, std::string_view) {});
    return true;
  }();
  (void)quiet;
  {
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    engine::Ref<engine::Node> root = engine::LayoutLoader::createNodeFromBytes(bytes, "fuzz.csb");
    if (engine::Timeline* timeline = engine::Timeline::of(root.get())) {
      timeline->gotoFrameAndPlay(0, true);
      for (int i = 0; i < 8; ++i) timeline->step(0.25);
      for (const auto& animation : timeline->getAnimations()) timeline->play(animation.name, false);
    }
  }
  engine::ReleasePool::drain();
  return 0;
}
