// The two read-only popups of a piece of equipment the player does not own, on one layout
// ("game_scene/common/equipPlayer.csb") and drawn by the one item detail panel:
//   equipDetail, a template item (a reward's, a shop offer's or a recipe's icon): the main scene
//   opens it with the CMD_ITEM_DETAIL_EXT reply that carries `exp`, and it draws at once;
//   equipPlayer, an item another player wears: it asks the server for the slot's detail
//   (CMD_RANK_EQUIP_DETAIL from the ranking and the arena, CMD_PLAYER_EQUIP_DETAIL from chat and the
//   friends page, "{idx=<idx>,part=<part>}" under the wait overlay) and draws each reply.
//
//   openScreen("equipDetail", mainScene, reply);
//   card->addChild(make<equipPlayer>(FLAG_FRIEND, idx, 4).get());   // a friend's helmet
//
// Both are modal; the close button (775) or a touch that no widget takes closes them. Against the own-
// item popup the panel hides the cell's lock mark, puts the quality figure at 2094 and leaves the
// score caption (229) as the layout has it; no lock, luck or price is shown.
#pragma once

#include "app/common/Value.h"
#include "app/common/myLayer.h"

namespace engine {
class Node;
}

struct othersItemTags {
  static constexpr int QUALITY = 2094;
  static constexpr int SCORE_CAPTION = 229;
  static constexpr int CLOSE = 775;
};

inline constexpr const char* OTHERS_ITEM_LAYOUT = "game_scene/common/equipPlayer.csb";

// Loads the layout under `popup` when it is not there yet, draws `detail` into it and gives it.
engine::Node* drawOthersItem(myLayer* popup, engine::Node*& layout, const Value& detail);

class equipDetail : public myLayer {
 public:
  static constexpr const char* NAME = "equipDetail";
  // `detail`: the reply as the main scene received it. The popup answers no message.
  explicit equipDetail(const Value& detail);
  engine::Node* getLayout() const { return layout; }

 private:
  engine::Node* layout = nullptr;
};

class equipPlayer : public myLayer {
 public:
  static constexpr const char* NAME = "equipPlayer";
  // `flag` FLAG_RANK or FLAG_FRIEND (any other sends nothing); `idx` the other player's id exactly
  // as received; `part` the slot's part number (2 Weapon ... 9 Boots).
  equipPlayer(int flag, Value idx, int part);
  // The opener's request {flag=, idx=, part=} as a screen of the registry hands it.
  explicit equipPlayer(const Value& request);

  // Draws a reply; each one replaces what was shown.
  void onUpdate(const Value& detail);
  void onDetail(const Value& reply);

  engine::Node* getLayout() const { return layout; }

 private:
  engine::Node* layout = nullptr;
};
