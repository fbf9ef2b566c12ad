// The list of the characters present at the current place, players and NPCs, as buttons three to a
// row; touching one asks the server to look at that character (the dialog card comes with the next
// CMD_POP_WINDOW, which the fight view handles). The fight view opens and closes the list.
#pragma once

#include "app/common/Value.h"
#include "app/common/myLayer.h"

namespace engine {
class ListView;
class Node;
class Widget;
}  // namespace engine

class npcListLayer : public myLayer {
 public:
  static constexpr const char* NAME = "npcListLayer";
  static constexpr const char* LAYOUT = "game_scene/fight/npcList.csb";
  static constexpr int TAG_PANEL = 121;
  static constexpr int TAG_LIST = 122;

  // Where the layout's root stands: this far from the middle of the screen.
  static constexpr float OFFSET_X = -200;
  static constexpr float OFFSET_Y = -240;
  static constexpr int PER_ROW = 3;
  static constexpr float ROW_WIDTH = 650;
  static constexpr float ROW_HEIGHT = 58;
  static constexpr const char* BUTTON_PICTURE = "button/btnNormal.png";
  static constexpr float BUTTON_WIDTH = 210;
  static constexpr float BUTTON_STEP = 220;
  static constexpr const char* BUTTON_FONT = "font/huakang.ttf";
  static constexpr float BUTTON_FONT_SIZE = 24;
  // The corner ribbon of an NPC.
  static constexpr const char* RIBBON = "common/righttip.png";
  static constexpr float RIBBON_X = 140;
  static constexpr const char* RIBBON_TEXT = "NPC";
  static constexpr const char* RIBBON_FONT = "font/numberfont.ttf";
  static constexpr float RIBBON_FONT_SIZE = 20;
  // The ribbon goes by name: a tag could meet one the tutorial or the fight view looks for.
  static constexpr const char* RIBBON_NAME = "ribbon";
  static constexpr float SCROLL_TIME = 0.1f;

  npcListLayer();

  void onMapNpcs(const Value& t);
  // Rebuilds the list from a reply: entries "item1" to "item<n>", n the number of entries.
  void onUpdateNpc(const Value& t);

  engine::Node* getLayout() const { return layout; }
  engine::ListView* getList() const { return list; }

 private:
  engine::Node* layout = nullptr;
  engine::ListView* list = nullptr;
};
