// Builds node trees from layout files. A screen names its layout by path ("ui/tiplayer/layer.csb",
// looked up through the resource search paths) and gets the root of the tree, with the file's
// timeline attached to the root (Timeline::of(root)). Widgets are then found by tag (findByTag, depth
// first in drawing order) or by name.
//
// Layout files can be replaced by the updater, so they are outside input. A file that is missing,
// unreadable or malformed in any way (wrong header, wrong types, out-of-range values, too many nodes,
// nested too deeply) is refused as a whole with one log line naming the file and the reason; the
// caller then gets an empty plain node (with an empty timeline), never nullptr, so a screen whose
// layout is broken shows nothing instead of crashing. docs/layout-format.md describes the format.
#pragma once

#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/RefCounted.h"
#include "engine/scene/Node.h"

namespace engine {

class LayoutLoader {
 public:
  static constexpr int kMaxDepth = 48;        // nodes inside each other, the root being depth 1
  static constexpr int kMaxNodes = 5000;      // nodes in one file
  static constexpr int kMaxFrames = 60 * 600; // ten minutes of timeline
  static constexpr int kMaxKeys = 100000;     // keyframes in one file

  // The tree of the layout file at `path`; an empty node (logged) when it cannot be used.
  static Ref<Node> createNode(const std::string& path);
  // The same from the bytes of a layout file; `source` names it in the log line.
  static Ref<Node> createNodeFromBytes(std::string_view bytes, const std::string& source);
  // The tree of an already decoded document, or nullptr with the reason in `error`. The exporter
  // uses it to refuse a broken source at build time.
  static Ref<Node> build(const nlohmann::json& document, std::string* error);
};

}  // namespace engine
