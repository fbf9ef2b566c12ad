// The server selection: up to five recently used areas from the login reply, the full area list on
// request, and the choice sent to the login server. An accepted choice names the area server and a
// session id: the one connection moves there, and once it is up the session login is sent and the
// world-entry scene follows.
#pragma once

#include <array>
#include <optional>
#include <string>

#include "app/common/Value.h"
#include "app/common/baseScene.h"
#include "engine/ui/Button.h"

class selectScene : public baseScene {
 public:
  static constexpr const char* LAYOUT = "select_server/selectScene.csb";
  static constexpr const char* AREA_LAYOUT = "select_server/selectArea.csb";
  static constexpr const char* LIST_LAYOUT = "select_server/areaList.csb";
  static constexpr const char* AREA_NORMAL = "button/areaNormal.png";
  static constexpr const char* AREA_PRESS = "button/areaPress.png";
  // The recent-area slots 1 to 5, in this order.
  static constexpr int TAG_SLOTS[5] = {74, 80, 82, 77, 78};
  static constexpr int TAG_AREA_LIST = 67;
  static constexpr int TAG_ENTER = 83;
  static constexpr int TAG_LAST_AREA = 57;
  static constexpr int TAG_LIST = 60;

  // loginReply: the parsed reply of the accepted login.
  explicit selectScene(const Value& loginReply);

  void onStatus(const engine::Event& event) override;

  // The recent-area slot buttons, 1 to 5 (nullptr where the layout lacks one).
  engine::Button* slot(int number) const;
  engine::Node* getLayout() const { return layout.get(); }
  engine::Node* getAreaLayout() const { return areaLayout.get(); }
  // The area list on top, or nullptr.
  engine::Node* getAreaList() const { return areaList.get(); }

  Value data;                              // the last CMD_SELECT_AREA reply (nil at first)
  std::optional<Value> selectedid;         // area id of the highlighted recent area
  engine::WeakRef<engine::Button> prebtn;  // the highlighted recent-area button

 private:
  void highlight(engine::Button* button, const Value& areaId);
  void showAreaList(const Value& reply);
  void onSelectArea(const Value& reply);
  void onReconnect(const Value& reply);

  engine::Ref<engine::Node> layout;
  engine::Ref<engine::Node> areaLayout;
  // The slot buttons as the layout had them: their tags become area ids.
  engine::WeakRef<engine::Button> slots[5];
  engine::WeakRef<engine::Node> areaList;
  bool moving = false;  // the connection is on its way to the area server of an accepted reply
};
