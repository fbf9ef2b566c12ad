#include "engine/core/Ids.h"

namespace engine {

std::uint64_t nextHandleValue() {
  static std::uint64_t counter = 0;  // the engine runs on one thread
  return ++counter;
}

}  // namespace engine
