// Deferred release. Objects dropped during an event (a node removed from its parent, a scene that was
// replaced, a new object nobody took) are kept here and released when the main loop drains the pool
// after the event, the timer firing or the frame, never in the middle of a callback.
#pragma once

#include <cstddef>

namespace engine {

class RefCounted;

class ReleasePool {
 public:
  // Takes over one reference of the object; it is released at the next drain.
  static void add(RefCounted* object);
  // Releases everything pooled, including what the releases themselves pool, until empty.
  static void drain();
  static std::size_t pending();
};

}  // namespace engine
