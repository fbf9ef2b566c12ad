// The quests tab of the main scene (tab mainScene::TAG_TASK): the character's current quests as a list,
// and for the selected one its targets with their progress, the character to hand it in to, its
// description and up to four rewards. It shows how many quests remain and offers ten more for gold;
// with no quest at all it points the player to the world map. Quests progress and are handed in on the
// server: the tab only shows them.
//
// Every list reply rebuilds the tab from that reply alone. Until the first one has come the tab's
// controls do nothing (the wait overlay of the request covers the screen meanwhile); the close button
// always leads back.
#pragma once

#include <array>
#include <map>
#include <optional>
#include <string_view>
#include <vector>

#include "app/common/Value.h"
#include "app/common/myLayer.h"
#include "app/scenes/mainPage.h"
#include "engine/core/RefCounted.h"

namespace engine {
class ListView;
class Node;
class Widget;
}  // namespace engine

class taskLayer : public myLayer, public mainPage {
 public:
  static constexpr const char* NAME = "taskLayer";
  static constexpr const char* LAYOUT = "game_scene/fight/missionLayer.csb";
  static constexpr const char* HELP_PAGE = "task";
  static constexpr const char* BUY_TEXT = "是否花费5金锭购买十次任务?";

  static constexpr int TAG_LIST = 2067;
  static constexpr int TAG_ROW = 2068;
  static constexpr int TAG_COUNT = 185;
  static constexpr int TAG_DETAIL = 664;
  static constexpr int TAG_NPC = 667;
  static constexpr int TAG_DESC = 677;
  static constexpr int TAG_HINT = 496;
  static constexpr int TAG_EXPLORE = 97;
  static constexpr int TAG_BUY = 106;
  static constexpr int TAG_HELP_BUTTON = 1199;
  static constexpr int TAG_CLOSE = 1197;
  // Inside a row.
  static constexpr int TAG_ROW_NAME = 2182;
  static constexpr int TAG_ROW_FINISHED = 2478;
  static constexpr int TAG_ROW_BUTTON = 439;
  static constexpr int TAG_ROW_SELECTED = 61;
  // Targets 1 to 3: name text and progress text.
  static constexpr std::array<std::array<int, 2>, 3> TARGETS{{{679, 681}, {680, 761}, {2183, 2185}}};
  // Reward cells 1 to 4 (item cells).
  static constexpr std::array<int, 4> REWARDS{2162, 2177, 2172, 2167};

  // `main`: the main scene (held weakly; its return leads back to the hall or the fight view).
  explicit taskLayer(engine::Node* main);

  // The quests of a list reply by position: keys whose fifth and sixth characters are the number,
  // record values only.
  static std::map<long, Value> questsOf(const Value& reply);
  // A quest's targets (places 1 to 3, the seventh and eighth characters of a key holding "target")
  // and rewards (places 1 to 4, the fifth and sixth characters of a key holding "gift"). Places
  // outside those ranges are no target or reward.
  static std::map<long, Value> targetsOf(const Value& quest);
  static std::map<long, Value> giftsOf(const Value& quest);
  // "<finishcount>/<count>", and whether the target is done (finishcount >= count).
  static std::string progressText(const Value& target);
  static bool targetDone(const Value& target);

  // CMD_QUEST_LIST: the tab built from this reply alone.
  void updateListItem(const Value& reply);
  void onQuestBuy(const Value& reply);
  // Shows the quest at row position `position` (from 1) and moves the highlight to its row.
  void updateDetail(long position);

  engine::Node* getLayout() const { return layout; }
  engine::ListView* getList() const { return list; }
  std::size_t rowCount() const { return rows.size(); }
  // The row at position `position` (from 1), or nullptr.
  engine::Widget* row(long position) const;
  // The position of the row shown, 0 with none.
  long selected() const { return selectedRow; }
  // The reward cell `place` (1 to 4), or nullptr.
  engine::Node* rewardCell(long place) const;

 private:
  struct reward {
    Value itemId;
    Value count;
  };

  void onRewardReleased(std::size_t index);
  void onBuy();
  void onExplore();
  void onClose();
  void onHelp();

  engine::WeakRef<engine::Node> main;
  engine::Node* layout = nullptr;
  engine::ListView* list = nullptr;
  engine::Ref<engine::Widget> rowTemplate;
  std::map<long, Value> quests;
  std::vector<engine::Widget*> rows;
  long selectedRow = 0;
  std::array<std::optional<reward>, 4> rewards;
  bool ready = false;  // the first list reply has come
};
