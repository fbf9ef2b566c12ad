// The skills page of the bottom menu (tab mainScene::TAG_SKILL): the character's skills as a row of
// cards (name, level, proficiency, type, icon, the special move), the selected card pulsing. A touch
// on another card moves the selection; a touch on the selected card turns it over to its description
// and back. For a skill the server lets upgrade, the page shows the upgrade button with its silver
// cost; the server decides both, the page only sends the request.
//
// The page draws from the player data's `skillList`, the one list of the character's skills: it
// empties it at construction and fills it from its CMD_SKILL_LIST reply, and the main scene merges,
// appends and removes skills in it before the page hears the same message.
//
// The cards are made from the layout's card template, which is taken out of the layout, so the only
// nodes carrying the card tag are the cards. Each card turns on an inner node of its own (the list
// lays the cards out by their size, which a turn must not change); the back face is laid out mirrored,
// so it reads the right way round once the card has turned half a circle.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/common/Value.h"
#include "app/common/myLayer.h"
#include "app/scenes/mainPage.h"
#include "app/ui/pressGuard.h"
#include "engine/core/RefCounted.h"

namespace engine {
class ListView;
class Node;
class Widget;
}  // namespace engine

class skillLayer : public myLayer, public mainPage {
 public:
  static constexpr const char* LAYOUT = "game_scene/skill/skillScene.csb";
  static constexpr const char* NAME = "skillLayer";
  static constexpr const char* HELP_PAGE = "skill";
  static constexpr const char* COST_PREFIX = "升级消耗:";
  static constexpr const char* COST_SUFFIX = "银两";

  static constexpr int TAG_LIST = 1088;
  static constexpr int TAG_CARD = 1491;
  static constexpr int TAG_UPGRADE = 902;
  static constexpr int TAG_COST = 1914;
  static constexpr int TAG_ACTIVATE = 4394;
  static constexpr int TAG_LEFT = 2250;
  static constexpr int TAG_RIGHT = 2519;
  // Inside a card.
  static constexpr int TAG_FRONT = 65;
  static constexpr int TAG_NAME = 2909;
  static constexpr int TAG_LEVEL = 3664;
  static constexpr int TAG_PROFICIENCY = 3513;
  static constexpr int TAG_TYPE = 2308;
  static constexpr int TAG_ICON = 2306;
  static constexpr int TAG_PERFORM = 3665;
  static constexpr int TAG_PERFORM_CAPTION = 3212;
  static constexpr int TAG_FRONT_MARKER = 735;
  static constexpr int TAG_HIGHLIGHT = 269;
  static constexpr int TAG_BACK = 117;
  static constexpr int TAG_BACK_NAME = 302;
  static constexpr int TAG_DESC = 118;
  static constexpr int TAG_BACK_MARKER = 262;
  // The node of a card that turns (the faces and the highlight are on it).
  static constexpr const char* TURNER = "turner";

  // The arrows show with more skills than this.
  static constexpr std::size_t CARDS_IN_VIEW = 4;
  // An arrow scrolls by this share of the scrollable range.
  static constexpr float SCROLL_STEP_PERCENT = 25;
  static constexpr double SCROLL_SECONDS = 0.2;
  static constexpr double TURN_HALF_SECONDS = 0.2;
  static constexpr float PULSE_SCALE = 0.97f;
  static constexpr double PULSE_SECONDS = 0.6;
  static constexpr int ACTION_TURN = 4120;
  static constexpr int ACTION_PULSE = 4121;

  // `parent`: the main scene (held weakly; its return leads back to the hall or the fight view).
  explicit skillLayer(engine::Node* parent);

  // The skills of a CMD_SKILL_LIST reply in list order: entries whose key is four characters and a
  // number from 1 to 99, from 1 up to the first number missing.
  static std::vector<Value> skillsOf(const Value& reply);
  // The icon of a skill: "common/<image>.png" for a plain file name, else nothing.
  static std::optional<std::string> iconPath(const Value& skill);

  void onSkillList(const Value& reply);
  void onCleanSkills(const Value& reply);
  void onSkillChg(const Value& reply);
  void onSkillAdd(const Value& reply);
  void onSkillDel(const Value& reply);

  engine::Node* getLayout() const { return layout; }
  engine::ListView* getList() const { return list; }
  // The card at `index` (from 0), or nullptr.
  engine::Widget* card(std::size_t index) const;
  std::size_t cardCount() const { return cards.size(); }
  // The selected card's index, -1 with no card selected.
  long selected() const { return selectitem; }
  bool cardTurning(std::size_t index) const;
  // The template the cards are copied from (out of the layout).
  engine::Widget* cardTemplate() const { return templ.get(); }

 private:
  struct cardRecord {
    engine::Ref<engine::Widget> root;
    engine::Node* turner = nullptr;
  };

  // Makes the cards again from the player data's list, keeping the selection by `long`.
  void buildCards();
  void drawCards();
  void showSelected();
  void onCardTouched(long index);
  void turnCard(std::size_t index);
  void highlight(std::size_t index, bool on);
  void scrollBy(float percent);
  void onUpgrade();
  void onExitPressed();
  void onHelp();
  void setArrows(bool shown);

  engine::WeakRef<engine::Node> parent;
  engine::Node* layout = nullptr;
  engine::ListView* list = nullptr;
  engine::Ref<engine::Widget> templ;
  std::vector<cardRecord> cards;
  long selectitem = -1;
  // The `long` of the selected skill: the selection stays with it when the cards are made again.
  Value selectedName;
  bool firstSelection = true;
  pressGuard upgradeGuard{this};
};
