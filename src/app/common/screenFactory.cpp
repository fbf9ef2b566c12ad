/*
 * Finds a factory by module name, makes the screen with the reply and adds it to the parent.
 */
#include "app/common/screenFactory.h"

#include "app/common/functions.h"
#include "engine/core/Logger.h"

engine::Node* openScreen(std::string_view module, engine::Node* parent, const Value& reply, int z) {
  const screenFactory* make = reloadModule<screenFactory>(module);
  // Covers both a module that is not found and one registered with an empty function.
  if (!make || !*make) {
    ENGINE_LOG_WARN("the screen %.*s is not part of this build yet", static_cast<int>(module.size()),
                    module.data());
    return nullptr;
  }
  engine::Ref<engine::Node> screen = (*make)(reply);
  if (!screen || !parent) return nullptr;
  parent->addChild(screen.get(), z);
  // The caller gets a plain pointer without ownership; the parent holds the screen from here on.
  return screen.get();
}
