// The workshop's stone effect: the burst a combined stone or a made drug shows on its cell.
#pragma once

#include "engine/core/Geometry.h"

namespace engine {
class Node;
}

inline constexpr const char* CRAFT_STONE_EFFECT = "particle/stonePlist.plist";

// Plays the effect at `at` on `node` for half a second; it removes itself when done. Nothing without a
// node or when the effect file cannot be used.
void playStoneEffect(engine::Node* node, engine::Vec2 at);
