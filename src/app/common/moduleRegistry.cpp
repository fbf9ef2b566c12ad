/*
 * Keeps one entry per path and finds modules by the last part of the path or by any piece of it.
 */
#include "app/common/moduleRegistry.h"

#include <algorithm>

moduleRegistry& moduleRegistry::getInstance() {
  static moduleRegistry instance;
  return instance;
}

// Replacing in place keeps the entry's position, which decides ties in find().
void moduleRegistry::registerModule(std::string path, std::any moduleClass) {
  for (Entry& e : modules) {
    if (e.path == path) {
      e.moduleClass = std::move(moduleClass);
      return;
    }
  }
  modules.push_back(Entry{std::move(path), std::move(moduleClass)});
}

void moduleRegistry::unregisterModule(std::string_view path) {
  std::erase_if(modules, [&](const Entry& e) { return e.path == path; });
}

// An exact last part wins over any partial match: "shop" picks "ui/shop" even if "ui/shopList" was
// registered earlier. The result points into the registry's entry, so don't keep it across
// registry changes.
const std::any* moduleRegistry::find(std::string_view name) const {
  if (name.empty()) return nullptr;
  for (const Entry& e : modules) {
    const size_t slash = e.path.find_last_of("/.");
    const std::string_view last = slash == std::string::npos ? std::string_view(e.path)
                                                             : std::string_view(e.path).substr(slash + 1);
    if (last == name) return &e.moduleClass;
  }
  for (const Entry& e : modules) {
    if (e.path.find(name) != std::string::npos) return &e.moduleClass;
  }
  return nullptr;
}
