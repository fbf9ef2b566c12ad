// The dialog card the server opens for a character or an NPC: a portrait, lines of marked-up text
// and up to nine action buttons whose captions, command ids and values the server defines. Each
// button sends its command with the card's id and its value; a value of 0 only closes the card, and
// a CMD_FIGHT_OB button also closes the map view and the list of characters. A new page
// (CMD_NPC_DIALOG or CMD_POP_WINDOW) redraws the card, CMD_CLOSE_DIALOG closes it.
//
// However it goes (its exit button, a touch outside it, a message, a button), the card takes itself
// off the connection and clears the fight view's handle of it, so the next CMD_POP_WINDOW opens a
// new card.
#pragma once

#include <optional>
#include <vector>

#include "app/common/Value.h"
#include "app/common/myLayer.h"
#include "engine/core/RefCounted.h"

namespace engine {
class Button;
class ListView;
class Node;
class Sprite;
class Widget;
}  // namespace engine

class npcLookLayer : public myLayer {
 public:
  static constexpr const char* NAME = "npcLookLayer";
  static constexpr const char* LAYOUT = "game_scene/fight/npcNode.csb";
  static constexpr int TAG_PANEL = 121;
  static constexpr int TAG_TEXT = 27;
  static constexpr int TAG_PORTRAIT = 26;
  static constexpr int TAG_CLOSE = 14;

  static constexpr float LINE_WIDTH = 800;
  static constexpr const char* BUTTON_PICTURE = "button/btnNormal.png";
  static constexpr float BUTTON_WIDTH = 130;
  static constexpr float BUTTON_HEIGHT = 58;
  static constexpr float BUTTON_STEP = 140;
  static constexpr const char* BUTTON_FONT = "font/huakang.ttf";
  static constexpr float BUTTON_FONT_SIZE = 30;
  // A second press of an action button within this time does nothing (one server action a press).
  static constexpr double BUTTON_LOCK = 0.5;
  // The ribbon of a finished action.
  static constexpr const char* RIBBON = "common/righttip.png";
  static constexpr float RIBBON_X = 80;
  static constexpr const char* RIBBON_TEXT = "已完成";
  static constexpr const char* RIBBON_FONT = "font/huakang.ttf";
  static constexpr float RIBBON_FONT_SIZE = 20;
  // The ribbon goes by name: a tag could meet one the tutorial or the fight view looks for.
  static constexpr const char* RIBBON_NAME = "ribbon";

  explicit npcLookLayer(const Value& record);

  void onPage(const Value& t);
  void onCloseDialog(const Value& t);
  // Rebuilds the card from a dialog record.
  void onUpdateNpclook(const Value& t);
  // Closes the card: the fight view's handle first, then off the connection and out.
  void close();

  engine::Node* getLayout() const { return layout; }
  engine::Widget* getPanel() const { return panel; }
  engine::ListView* getText() const { return text; }
  engine::Sprite* getPortrait() const { return portrait; }
  const std::vector<engine::Ref<engine::Button>>& getButtons() const { return buttons; }

 protected:
  void onExit() override;

 private:
  // An action button's press: `cmd` is nothing when the server gave a command the client cannot send.
  void onFunction(std::optional<int> cmd, const Value& value, const Value& id);
  void forgetMe();

  engine::Node* layout = nullptr;
  engine::Widget* panel = nullptr;
  engine::ListView* text = nullptr;
  engine::Sprite* portrait = nullptr;
  std::vector<engine::Ref<engine::Button>> buttons;
};
