/*
 * Loads its layout through the base and schedules its own removal.
 */
#include "app/ui/vipEffect.h"

vipEffect::vipEffect() : flashEffect(LAYOUT) {
  scheduleOnce([this](double) { removeFromParent(); }, DURATION);
}
