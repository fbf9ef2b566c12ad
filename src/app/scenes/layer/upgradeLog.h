// The notice board on the way into the world (CMD_NOTIFY_SHOW): two texts in rich-text markup, one
// about activities (tab 1) and one about the update (tab 2), and a close button that tells the server
// (CMD_NOTIFY_CLICK). A plain layer: no mask, no touch-closing, not registered with the connection.
#pragma once

#include <optional>
#include <string>

#include "app/common/Value.h"
#include "app/ui/tabGroup.h"
#include "engine/scene/Layer.h"

namespace engine {
class ListView;
class Node;
}  // namespace engine

class upgradeLog : public engine::Layer {
 public:
  static constexpr const char* LAYOUT = "login_scene/upgradeLayer.csb";
  static constexpr int TAG_LIST = 174;
  static constexpr int TAG_ACTIVITY_TAB = 115;
  static constexpr int TAG_UPDATE_TAB = 113;
  static constexpr int TAG_CLOSE = 380;
  static constexpr float ROW_WIDTH = 760;
  static constexpr float SCROLL_SECONDS = 0.1f;

  // With the reply of CMD_NOTIFY_SHOW; without one the board shows empty texts and tells nobody when
  // it closes.
  explicit upgradeLog(std::optional<Value> reply = std::nullopt);

  // Makes `tab` (1 or 2) current and shows its text from the top.
  void showTab(int tab);
  // What the close button does.
  void onClose();

  int getCurrentTab() const { return tabs.current() + 1; }
  engine::Node* getLayout() const { return layout; }
  engine::ListView* getList() const { return list; }

 private:
  void fillTab(int tab);

  std::optional<Value> reply;
  engine::Node* layout = nullptr;
  engine::ListView* list = nullptr;
  tabGroup tabs;
  bool closed = false;
};
