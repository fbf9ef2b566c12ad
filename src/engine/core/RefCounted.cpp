#include "engine/core/RefCounted.h"

#include "engine/core/Logger.h"
#include "engine/core/ReleasePool.h"

namespace engine {

RefCounted::RefCounted() {
  ReleasePool::add(this);
}

RefCounted::~RefCounted() {
  if (weak) weak->object = nullptr;
}

void RefCounted::release() {
  if (refs <= 0) {
    ENGINE_LOG_ERROR("RefCounted: released an object that has no references left");
    return;
  }
  if (--refs == 0) {
    // Weak handles see the object as gone before any destructor runs, so code reached from a
    // destructor never finds a half-destroyed object through them.
    if (weak) weak->object = nullptr;
    delete this;
  }
}

std::shared_ptr<RefCounted::WeakBlock> RefCounted::weakBlock() const {
  if (!weak) weak = std::make_shared<WeakBlock>(WeakBlock{const_cast<RefCounted*>(this)});
  return weak;
}

}  // namespace engine
