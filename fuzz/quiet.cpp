// Linked into every fuzz target: console lines go nowhere, so a run writes no log of its inputs.
#include "engine/core/Logger.h"

namespace {

const bool quiet = [] {
  engine::Logger::setLevel(engine::LogLevel::Error);
  engine::Logger::setSink([](engine::LogLevel, std::string_view) {});
  return true;
}();

}  // namespace
