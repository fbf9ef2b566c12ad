#include "app/ui/damageEffect.h"

#include "engine/core/Logger.h"

damageEffect::damageEffect(const std::string& name, owner* parent) : flashEffect(layoutFile(name)) {
  if (parent) {
    if (auto* node = dynamic_cast<engine::Node*>(parent))
      this->parent = node;
    else
      ENGINE_LOG_WARN("damageEffect: the owner is not a node and is not told when the flash ends");
  }
  // A node timer waits while the flash is off screen, so the half second counts from when it shows.
  scheduleOnce(
      [this](double) {
        if (engine::Node* node = this->parent.get()) {
          if (auto* o = dynamic_cast<owner*>(node)) o->clean();
        }
        removeFromParent();
      },
      DURATION);
}
