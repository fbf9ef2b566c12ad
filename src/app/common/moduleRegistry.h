// Screen classes by module path. Screens that other screens open by short name ("chatLayer",
// "fightLayer") register their class here once, and reloadModule finds it by any part of its path.
// A "class" is whatever the screen hands out to build itself, usually a factory function; the caller
// names the type it expects.
//
// Code is compiled in, so nothing is loaded again at run time: the lookup always gives the class that
// was registered.
#pragma once

#include <any>
#include <string>
#include <string_view>
#include <vector>

class moduleRegistry {
 public:
  static moduleRegistry& getInstance();

  // Registers (or replaces) the class of the module at `path`, such as "app/scenes/layer/chatLayer".
  void registerModule(std::string path, std::any moduleClass);
  void unregisterModule(std::string_view path);

  // The class of the module whose last path part is `name`, else of the first registered module whose
  // path contains `name`; nullptr when none does.
  const std::any* find(std::string_view name) const;

  std::size_t size() const { return modules.size(); }
  void clear() { modules.clear(); }

  struct Entry {
    std::string path;
    std::any moduleClass;
  };
  // Test programs only: the registrations as they stand, and putting them back (tests that stand in
  // for a screen take the real one out and restore it afterwards).
  std::vector<Entry> snapshotForTesting() const { return modules; }
  void restoreForTesting(std::vector<Entry> saved) { modules = std::move(saved); }

 private:
  moduleRegistry() = default;
  std::vector<Entry> modules;  // in registration order
};
