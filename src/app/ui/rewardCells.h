// The reward cells of the offer screens: one reward record (`ItemID`, `ImageIdx`, `bordercolor`,
// `Count`, optional `level`) per cell, the frame and item pictures from the item sheets, the count by
// setLabelCount, and a touch that asks for the item's detail. A cell without a record is hidden.
//
// Two forms of cell: the activity pages' (a touch area, and the picture inside its frame picture with
// the count label inside the frame) and the item cell of the other offer screens (frame button 4183,
// picture 4184, count 4434).
//
//   std::vector<const Value*> rewards = rewardsOf(line, 3);
//   for (std::size_t k = 0; k < 3; ++k)
//     fillRewardCell(rewardCell::inFrame(row, TOUCH[k], PICTURE[k]), rewards[k]);
#pragma once

#include <cstddef>
#include <vector>

#include "app/common/Value.h"

namespace engine {
class Node;
class Widget;
class ImageView;
}  // namespace engine

struct rewardCell {
  static constexpr int COUNT_IN_FRAME = 124;

  engine::Widget* touch = nullptr;       // the touch that asks for the detail
  engine::Node* frame = nullptr;         // the frame picture (an image or a button)
  engine::ImageView* picture = nullptr;  // the item picture
  engine::Node* count = nullptr;         // the count label
  std::vector<engine::Node*> shown;      // what is hidden when the cell has no record
  engine::Node* effectOn = nullptr;      // the item cell that carries the quality effect, if any

  // The activity form under `root`: the touch area and the picture by tag, the frame the picture's
  // parent, the count label `countTag` inside the frame.
  static rewardCell inFrame(engine::Node* root, int touchTag, int pictureTag, int countTag = COUNT_IN_FRAME);
  // The item-cell form of the node `cell`: frame button 4183 (also the touch), picture 4184, count 4434.
  static rewardCell ofItemCell(engine::Node* cell);
};

// The reward records of a line (or a reply): entry k - 1 is the table at "item<k>" for k = 1 to
// `most`, nullptr where that key is missing or holds no record. Only the keys present count, never
// the number of fields beside them.
std::vector<const Value*> rewardsOf(const Value& line, std::size_t most);

// Shows `record` in the cell, or hides the cell for nullptr. A reward with `level` gets the quality
// effect of that level on the item-cell form. The touch sends CMD_ITEM_DETAIL
// "{ItemID=..,count=..}" with the wait overlay; filling the same cell again only changes what it asks
// for.
void fillRewardCell(const rewardCell& cell, const Value* record);
