// Checks on the layout files that the screens' lookups depend on: which node a lookup by tag finds
// first (depth first, a node before its children, children in drawing order), and which layouts use
// a tag that the tutorial or a screen looks for across the whole scene.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/layout/LayoutLoader.h"
#include "engine/scene/Node.h"

namespace layoutlint {

// Whether the first node with `tag` under `root` is a T (a later one of that kind does not count).
template <class T>
bool firstWithTagIs(engine::Node* root, int tag) {
  return engine::findByTag<T>(root, tag) != nullptr;
}

// Every node under `root` (itself included), depth first.
inline void eachNode(engine::Node* root, const std::function<void(engine::Node*)>& visit) {
  visit(root);
  for (const auto& child : root->getChildren()) eachNode(child.get(), visit);
}

// The layouts of the resource folder `res` (their paths inside it, ".csb") that hold a node with
// `tag`, leaving out those for which `exempt` says so.
inline std::vector<std::string> layoutsWithTag(const std::string& res, int tag,
                                               const std::function<bool(const std::string&)>& exempt) {
  std::vector<std::string> found;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(res)) {
    if (!entry.is_regular_file() || entry.path().extension() != ".csb") continue;
    const std::string path = std::filesystem::relative(entry.path(), res).generic_string();
    if (exempt(path)) continue;
    engine::Ref<engine::Node> root = engine::LayoutLoader::createNode(path);
    bool has = false;
    eachNode(root.get(), [&](engine::Node* n) { has = has || n->getTag() == tag; });
    if (has) found.push_back(path);
  }
  return found;
}

}  // namespace layoutlint
