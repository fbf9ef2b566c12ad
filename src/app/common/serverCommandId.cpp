#include "app/common/serverCommandId.h"

#include <limits>

#include "app/data/recordNumbers.h"

std::optional<int> serverCommandId(const Value& v) {
  const std::optional<long long> id = wholeNumberOf(v);
  // The client's command ids are ints; a frame would take more, but nothing above them is a command.
  if (!id || *id <= 0 || *id > std::numeric_limits<int>::max()) return std::nullopt;
  return static_cast<int>(*id);
}
