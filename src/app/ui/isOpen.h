// Whether a screen remembered by a weak handle is still open: alive and attached to a parent. A
// screen closed by its own touch rule or its close button is detached at once but lives until the
// current event is over, so being alive alone would still count it as open.
#pragma once

#include "engine/core/RefCounted.h"
#include "engine/scene/Node.h"

inline bool isOpen(const engine::WeakRef<engine::Node>& screen) {
  const engine::Node* node = screen.get();
  return node && node->getParent();
}
