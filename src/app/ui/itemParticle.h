// The quality effect of an item cell: from enhancement step 2 a glow of the step's particle file, as
// dense as the item's quality fraction (5 particles at 0, 35 at 1); from step 5 also a spark that runs
// round the cell's border for ever, orange, yellow or red by step.
//
// The glow is the cell's child GLOW_TAG and the spark its child SPARK_TAG: those children are the
// cell's marks of what it carries, so drawing one cell again and again replaces its effect instead of
// stacking it.
//
//   itemParticle(cell, item["level"].asInt(), true, itemCell::qualityFraction(item));
//   itemParticle(cell, 0, false);                    // removes the effect
//   itemParticle(cell, level, true, fraction, false); // an existing spark keeps running
#pragma once

#include <optional>

namespace engine {
class Node;
}

inline constexpr int ITEM_PARTICLE_GLOW_TAG = 88;
inline constexpr int ITEM_PARTICLE_SPARK_TAG = 89;

// `node` must be the cell itself, a plain node; anything else is left alone (a console line says so).
// `level` 0 to 47 (beyond is held there); `percent` the quality fraction 0 to 1 (held there; NaN is 1);
// `isFreshEmitter` absent or true lets an existing spark be rebuilt, false leaves it untouched.
void itemParticle(engine::Node* node, int level, bool isVisible, double percent = 1,
                  std::optional<bool> isFreshEmitter = std::nullopt);

// The number of glow particles for a quality fraction.
int itemParticleCount(double percent);
