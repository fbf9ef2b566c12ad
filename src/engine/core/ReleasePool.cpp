#include "engine/core/ReleasePool.h"

#include <vector>

#include "engine/core/RefCounted.h"

namespace engine {

namespace {
std::vector<RefCounted*>& pool() {
  static auto* objects = new std::vector<RefCounted*>();  // never destroyed: nodes may go during exit
  return *objects;
}
bool draining = false;
}  // namespace

void ReleasePool::add(RefCounted* object) {
  pool().push_back(object);
}

void ReleasePool::drain() {
  if (draining) return;  // a destructor that drains again must not release twice
  draining = true;
  std::vector<RefCounted*> batch;
  while (!pool().empty()) {
    batch.swap(pool());
    for (RefCounted* object : batch) object->release();
    batch.clear();
  }
  draining = false;
}

std::size_t ReleasePool::pending() {
  return pool().size();
}

}  // namespace engine
