/*
 * Detaches the target when updated, and does nothing without one.
 */
#include "engine/scene/actions/RemoveSelf.h"

#include "engine/scene/Node.h"

namespace engine {

void RemoveSelf::update(double) {
  if (target) target->removeFromParent(true);
}

}  // namespace engine
